/*
 * Offers two language popups, one for the server and one for this user, and keeps them in step
 * with the prefs tool. The constructor fills them from two separate name lists and then registers
 * them with Listen. Update selects the entry for the index that the tool reports, and
 * ListenToMessage hands a newly selected index back to the tool. An index has meaning only within
 * the list of its own popup.
 */
#include "monitor/config/GQXMUPrefsPaneLanguages.h"

#include "base/container/GTable.h"
#include "base/string/GString.h"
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

GQXMUPrefsPaneLanguages::GQXMUPrefsPaneLanguages(const std::u16string& title, NimUIPane* parent, uint32_t id,
                                                 const NimUIDescriptionEntry* description)
    : GQXMUPrefsPane(title, parent, id, description) {
  auto* group = new NimUIPaneLabelledGroup(this, 0, title);
  auto* defaultLabel = new NimUIPaneStaticText(group, 0, GQXMUText(41003176), 0);
  mDefaultLanguage = new GauSecurePopup(group, 0);
  auto* empty = new NimUIPaneStaticText(group, 0, std::u16string(), 0);
  auto* viewingLabel = new NimUIPaneStaticText(group, 0, GQXMUText(41003175), 0);
  mViewingLanguage = new NimUIPanePopup(group, 0);
  NimUIBoxLayout* column = GQXMUMakeColumn(5, 5);
  column->AddPane(defaultLabel, 0, 0, 1);
  column->AddPane(mDefaultLanguage, 0, 0, 1);
  column->AddPane(empty, 0, 0, 1);
  column->AddPane(viewingLabel, 0, 0, 1);
  column->AddPane(mViewingLanguage, 0, 0, 1);
  GQXMUAddStretch(column);
  group->SetLayout(column);
  Fill(group);

  // Each popup has its own list, so equal indices in the two need not mean the same language. The
  // order of the names must stay as the tool gives it, since the getters and setters used below
  // work with positions in these lists.
  if (Tool() != nullptr) {
    GTable<GString> names;
    Tool()->GetLanguageNames(names);
    GQXMUFillPopup(mDefaultLanguage, names);
    Tool()->GetUserLanguageNames(names);
    GQXMUFillPopup(mViewingLanguage, names);
  }
  Listen(mDefaultLanguage, 41003606);
  Listen(mViewingLanguage, 41003607);
}

GQXMUPrefsPaneLanguages::~GQXMUPrefsPaneLanguages() = default;

void GQXMUPrefsPaneLanguages::Update(GSubject* subject, int event) {
  GQXMTPrefsMgrTool* tool = PrefsTool(subject);
  if (tool == nullptr) return;
  const bool all = event == GQXMTPrefsMgrTool::eAll;
  // The user's and the server's language have separate events, so a change to one leaves the other
  // popup's selection untouched; eAll refreshes both.
  if (all || event == GQXMTPrefsMgrTool::eUserLanguage)
    mViewingLanguage->SetSelectedIndex(tool->GetUserLanguageIndex());
  if (all || event == GQXMTPrefsMgrTool::eServerLanguage)
    mDefaultLanguage->SetSelectedIndex(tool->GetServerLanguageIndex());
}

bool GQXMUPrefsPaneLanguages::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                              NimSys::BroadcastParameter* parameter) {
  GQXMTPrefsMgrTool* tool = Tool();
  NimUIPane* pane = NimUIPane::AsPane(sender);
  // Both controls are popups, so the value message "pvlu" is the only one handled here; the rest
  // goes straight to the base class.
  if (tool != nullptr && message == FourCharCode("pvlu")) {
    if (pane == mViewingLanguage) {
      tool->SetUserLanguageIndex(mViewingLanguage->GetSelectedIndex());
    } else if (pane == mDefaultLanguage) {
      tool->SetServerLanguageByIndex(mDefaultLanguage->GetSelectedIndex());
    }
  }
  return GQXMUPrefsPane::ListenToMessage(sender, message, parameter);
}
