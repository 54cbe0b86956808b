/*
 * Lets the user pick the default and viewing units and switch or reset the warning messages. The
 * constructor lays out two groups, fills both popups from the prefs tool and registers the four
 * controls with Listen. From then on data runs in two directions: Update copies the tool's values
 * into the controls named by the event, and ListenToMessage writes a changed control back to the
 * tool. Both directions use plain popup indices, and the check box holds the opposite of the
 * tool's flag.
 */
#include "monitor/config/GQXMUPrefsPaneGeneral.h"

#include "base/container/GTable.h"
#include "base/string/GString.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneCheckBox.h"
#include "gui/control/NimUIPaneLabelledGroup.h"
#include "gui/control/NimUIPanePopup.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "monitor/config/GQXMUConfigHelpers.h"
#include "monitor/config/GQXMUConfigStringTableInit.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "monitor/widgets/GauSecurePopup.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

GQXMUPrefsPaneGeneral::GQXMUPrefsPaneGeneral(const std::u16string& title, NimUIPane* parent, uint32_t id,
                                             const NimUIDescriptionEntry* description)
    : GQXMUPrefsPane(title, parent, id, description) {
  auto* units = new NimUIPaneLabelledGroup(this, 0, GQXMUText(41003002));
  auto* defaultLabel = new NimUIPaneStaticText(units, 0, GQXMUText(41003151), 0);
  mDefaultUnits = new GauSecurePopup(units, 0);
  auto* empty = new NimUIPaneStaticText(units, 0, std::u16string(), 0);
  auto* viewingLabel = new NimUIPaneStaticText(units, 0, GQXMUText(41003150), 0);
  mViewingUnits = new NimUIPanePopup(units, 0);
  NimUIBoxLayout* unitsColumn = GQXMUMakeColumn(5, 5);
  unitsColumn->AddPane(defaultLabel, 0, 0, 1);
  unitsColumn->AddPane(mDefaultUnits, 0, 0, 1);
  unitsColumn->AddPane(empty, 0, 0, 1);
  unitsColumn->AddPane(viewingLabel, 0, 0, 1);
  unitsColumn->AddPane(mViewingUnits, 0, 0, 1);
  units->SetLayout(unitsColumn);

  auto* messages = new NimUIPaneLabelledGroup(this, 0, GQXMUText(41003013));
  mWarnings = new NimUIPaneCheckBox(messages, 0, GQXMUText(41003500));
  mReset = new NimUIPaneButton(messages, 0, GQXMUText(41003501));
  NimUIBoxLayout* messagesColumn = GQXMUMakeColumn(5, 5);
  messagesColumn->AddPane(mWarnings, 0, 0, 1);
  GQXMUAddGap(messages, messagesColumn, 20, 20);
  NimUIBoxLayout* resetRow = GQXMUMakeRow();
  resetRow->AddPane(mReset, 0, 0, 1);
  GQXMUAddStretch(resetRow);
  messagesColumn->AddLayout(resetRow, 0);
  messages->SetLayout(messagesColumn);

  NimUIBoxLayout* page = GQXMUMakeColumn(5, 5);
  page->AddPane(units, 0, 0, 1);
  page->AddPane(messages, 0, 0, 1);
  GQXMUAddStretch(page);
  SetLayout(page);

  // The names are loaded once, here, and Update sets just the selection. The entries must keep the
  // tool's order, because the selected index itself is what is read from and written to the tool.
  // Without a tool both popups stay unfilled.
  if (Tool() != nullptr) {
    GTable<GString> names;
    Tool()->GetViewingUnitNames(names);
    GQXMUFillPopup(mViewingUnits, names);
    Tool()->GetMeasurementUnitNames(names);
    GQXMUFillPopup(mDefaultUnits, names);
  }
  Listen(mViewingUnits, 41003602);
  Listen(mDefaultUnits, 41003601);
  Listen(mWarnings, 41003603);
  Listen(mReset, 41003604);
}

GQXMUPrefsPaneGeneral::~GQXMUPrefsPaneGeneral() = default;

void GQXMUPrefsPaneGeneral::Update(GSubject* subject, int event) {
  GQXMTPrefsMgrTool* tool = PrefsTool(subject);
  if (tool == nullptr) return;
  const bool all = event == GQXMTPrefsMgrTool::eAll;
  if (all || event == GQXMTPrefsMgrTool::eViewingUnit) mViewingUnits->SetSelectedIndex(tool->GetViewingUnit());
  if (all || event == GQXMTPrefsMgrTool::eMeasurementUnit)
    mDefaultUnits->SetSelectedIndex(tool->GetMeasurementUnitIndex());
  if (all || event == GQXMTPrefsMgrTool::eWarnings) {
    // The box is the inverse of the tool's flag: when GetShowAllWarnings is true it is unchecked.
    // ListenToMessage negates it again on the way back, so the two places must change together.
    mWarnings->SetChecked(tool->GetShowAllWarnings() ? 0 : 1);
    // Reset can be clicked just while the tool reports hidden warnings, so this state is refreshed
    // along with the box.
    mReset->SetEnabled(tool->HasHiddenWarnings());
  }
}

bool GQXMUPrefsPaneGeneral::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                            NimSys::BroadcastParameter* parameter) {
  GQXMTPrefsMgrTool* tool = Tool();
  NimUIPane* pane = NimUIPane::AsPane(sender);
  if (tool != nullptr) {
    // The popups report a new value with "pvlu", while the check box and the button report a click
    // with "phit"; the message and the sender must both match.
    if (message == FourCharCode("pvlu") && pane == mViewingUnits) {
      tool->SetViewingUnit(mViewingUnits->GetSelectedIndex());
    } else if (message == FourCharCode("pvlu") && pane == mDefaultUnits) {
      tool->SetMeasurementUnitIndex(mDefaultUnits->GetSelectedIndex());
    } else if (message == FourCharCode("phit") && pane == mWarnings) {
      tool->SetShowAllWarnings(!mWarnings->IsChecked());
    } else if (message == FourCharCode("phit") && pane == mReset) {
      tool->ResetWarnings();
    }
  }
  return GQXMUPrefsPane::ListenToMessage(sender, message, parameter);
}
