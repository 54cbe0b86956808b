/*
 * Shows the update preferences as controls and writes the user's choices back to the preferences
 * tool. ListenToMessage carries a click or a popup choice into the tool, and Update carries the
 * tool's values into the controls. Which controls are enabled and which warnings appear is worked
 * out from the tool, not from the controls, so both follow a change made elsewhere too. Popup
 * positions go to and from the tool unchanged, so the order of the names it supplies is also the
 * meaning of the stored indexes.
 */
#include "monitor/config/GQXMUPrefsPaneUpdates.h"

#include "base/container/GTable.h"
#include "base/string/GString.h"
#include "gui/control/NimUIPaneCheckBox.h"
#include "gui/control/NimUIPaneLabelledGroup.h"
#include "gui/control/NimUIPanePopup.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/image/NimUIPaneImage.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "monitor/config/GQXMUConfigHelpers.h"
#include "monitor/config/GQXMUConfigStringTableInit.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "monitor/widgets/GauSecureCheckBox.h"
#include "monitor/widgets/GauSecurePopup.h"
#include "sysframework/core/NimSysFourCharCode.h"

namespace {
using NimSys::FourCharCode;
using Prefs = GQXMTPrefsMgrTool;
// The "Manually" choice of the check frequency.
constexpr int kManually = 3;
}  // namespace

// Builds the controls first, then the layouts around them, then fills the popups. The Listen calls
// come last, so that a selection set while filling is not taken for a choice by the user.
GQXMUPrefsPaneUpdates::GQXMUPrefsPaneUpdates(const std::u16string& title, NimUIPane* parent, uint32_t id,
                                             const NimUIDescriptionEntry* description)
    : GQXMUPrefsPane(title, parent, id, description) {
  auto* group = new NimUIPaneLabelledGroup(this, 0, title);
  auto* checkLabel = new NimUIPaneStaticText(group, 0, GQXMUText(41003450), 0);
  mCheckFrequency = new GauSecurePopup(group, 0);
  auto* foundLabel = new NimUIPaneStaticText(group, 0, GQXMUText(41003454), 0);
  mMail = new GauSecureCheckBox(group, 0, GQXMUText(41003455));
  mMailFrequency = new GauSecurePopup(group, 0);
  mNotice = new NimUIPaneCheckBox(group, 0, GQXMUText(41003456));
  mReminder = new NimUIPanePopup(group, 0);

  NimUIBoxLayout* column = GQXMUMakeColumn(5, 5);
  column->AddPane(checkLabel, 0, 0, 1);
  column->AddPane(mCheckFrequency, 0, 0, 1);
  column->AddPane(foundLabel, 0, 0, 1);
  // Puts a pane in a row of its own behind a gap; the stretch after it takes up the spare width.
  // The popups at 40 sit deeper than the check boxes at 20 because each depends on the box above
  // it.
  auto indented = [&](int32_t indent, NimUIPane* pane) {
    NimUIBoxLayout* row = GQXMUMakeRow(0, 0);
    GQXMUAddGap(group, row, indent, 0);
    row->AddPane(pane, 0, 0, 1);
    GQXMUAddStretch(row);
    column->AddLayout(row, 0);
  };
  indented(20, mMail);
  indented(40, mMailFrequency);
  indented(20, mNotice);
  indented(40, mReminder);
  group->SetLayout(column);

  // The warning row belongs to the page, outside the group. It starts hidden and empty until
  // ApplyWarnings has values to judge.
  mWarningImage = new NimUIPaneImage(this, 0);
  mWarningImage->SetImageByName("nOK", "QXMP");
  mWarningImage->Hide();
  mWarning1 = new NimUIPaneStaticText(this, 0, std::u16string(), 0);
  mWarning2 = new NimUIPaneStaticText(this, 0, std::u16string(), 0);
  NimUIBoxLayout* warningRow = GQXMUMakeRow(0, 5);
  warningRow->AddPane(mWarningImage, 0, 0, 1);
  NimUIBoxLayout* lines = GQXMUMakeColumn(0, 5);
  lines->AddPane(mWarning1, 0, 0, 1);
  lines->AddPane(mWarning2, 0, 0, 1);
  warningRow->AddLayout(lines, 1);

  NimUIBoxLayout* page = GQXMUMakeColumn(5, 5);
  page->AddPane(group, 0, 0, 1);
  page->AddLayout(warningRow, 0);
  GQXMUAddStretch(page);
  SetLayout(page);

  // Without a tool the page is still built, but its popups stay empty.
  if (Tool() != nullptr) {
    GTable<GString> names;
    Tool()->GetApplicationUpdateNames(names);
    GQXMUFillPopup(mCheckFrequency, names);
    Tool()->GetSendEmailUpdateNames(names);
    GQXMUFillPopup(mMailFrequency, names);
    Tool()->GetNotifyFrequencyNames(names);
    GQXMUFillPopup(mReminder, names);
  }
  Listen(mCheckFrequency, 41003655);
  Listen(mMail);
  Listen(mMailFrequency, 41003664);
  Listen(mNotice);
  Listen(mReminder, 41003656);
}

GQXMUPrefsPaneUpdates::~GQXMUPrefsPaneUpdates() = default;

// Needs a tool: Tool() is used here without a null check. Index 3 disables all four controls. With
// index 0, mail checked and notice unchecked, both boxes and the mail popup are enabled while the
// reminder popup is disabled.
void GQXMUPrefsPaneUpdates::ApplyEnabling() {
  const Prefs* tool = Tool();
  const bool manual = tool->GetApplicationUpdateIndex() == kManually;
  mMail->SetEnabled(!manual);
  mNotice->SetEnabled(!manual);
  mMailFrequency->SetEnabled(!manual && tool->GetSendEmailChecked());
  mReminder->SetEnabled(!manual && tool->GetNotifyChecked());
}

void GQXMUPrefsPaneUpdates::ApplyWarnings() {
  const Prefs* tool = Tool();
  const bool noServer = tool->GetSmtpServerName().IsEmpty();
  const bool noAddress = tool->GetAdminEmailAddress().IsEmpty();
  std::u16string first;
  std::u16string second;
  if (noServer) {
    first = GQXMUText(41003452);
    if (noAddress) second = GQXMUText(41003453);
  } else if (noAddress) {
    // A missing address alone moves up to the first line, so no blank line stands above it; the
    // second line is used when both values are missing.
    first = GQXMUText(41003453);
  }
  mWarningImage->SetVisible(noServer || noAddress);
  mWarning1->SetText(first);
  mWarning2->SetText(second);
}

// eAll refreshes the whole page, while another event touches just the controls that depend on it.
// Subjects that PrefsTool does not recognise are ignored.
void GQXMUPrefsPaneUpdates::Update(GSubject* subject, int event) {
  Prefs* tool = PrefsTool(subject);
  if (tool == nullptr) return;
  const bool all = event == Prefs::eAll;
  if (all || event == Prefs::eApplicationUpdate) mCheckFrequency->SetSelectedIndex(tool->GetApplicationUpdateIndex());
  if (all || event == Prefs::eNotifyFrequency) mReminder->SetSelectedIndex(tool->GetNotifyFrequencyIndex());
  if (all || event == Prefs::eSendEmailUpdate) mMailFrequency->SetSelectedIndex(tool->GetSendEmailUpdateIndex());
  if (all || event == Prefs::eNotifyChecked) mNotice->SetChecked(tool->GetNotifyChecked() ? 1 : 0);
  if (all || event == Prefs::eSendEmailChecked) mMail->SetChecked(tool->GetSendEmailChecked() ? 1 : 0);
  // These three events cover the values ApplyEnabling reads; a new condition there needs its event
  // here.
  if (all || event == Prefs::eApplicationUpdate || event == Prefs::eNotifyChecked || event == Prefs::eSendEmailChecked)
    ApplyEnabling();
  if (all || event == Prefs::eSmtpServerName || event == Prefs::eAdminEmailAddress) ApplyWarnings();
}

// Check boxes report "phit" and popups "pvlu", so the message is tested together with the sender.
// Whether or not it was handled here, the message goes on to the base class.
bool GQXMUPrefsPaneUpdates::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                            NimSys::BroadcastParameter* parameter) {
  Prefs* tool = Tool();
  NimUIPane* pane = NimUIPane::AsPane(sender);
  if (tool != nullptr) {
    if (message == FourCharCode("phit") && pane == mMail) {
      tool->SetSendEmailChecked(mMail->IsChecked());
    } else if (message == FourCharCode("phit") && pane == mNotice) {
      tool->SetNotifyChecked(mNotice->IsChecked());
    } else if (message == FourCharCode("pvlu") && pane == mCheckFrequency) {
      tool->SetApplicationUpdateIndex(mCheckFrequency->GetSelectedIndex());
    } else if (message == FourCharCode("pvlu") && pane == mReminder) {
      tool->SetNotifyFrequencyIndex(mReminder->GetSelectedIndex());
    } else if (message == FourCharCode("pvlu") && pane == mMailFrequency) {
      tool->SetSendEmailUpdateIndex(mMailFrequency->GetSelectedIndex());
    }
  }
  return GQXMUPrefsPane::ListenToMessage(sender, message, parameter);
}
