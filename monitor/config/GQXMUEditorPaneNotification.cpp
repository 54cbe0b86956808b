/*
 * Builds the notification page and keeps it in step with the hot folder editor, which holds the
 * settings. Changes in the editor arrive through Update and set the check boxes and the address
 * field; clicks and edits arrive through ListenToMessage and are written back at once. Recipients
 * are separated by semicolons in the field and by commas in the editor, so Update and
 * StoreAddresses convert in opposite directions. Nothing is acted on until the constructor has set
 * mBuilt.
 */
#include "monitor/config/GQXMUEditorPaneNotification.h"

#include <vector>

#include "base/locale/GLocalization.h"
#include "base/string/GString.h"
#include "common/settings/GQXCEmailConfig.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneCheckBox.h"
#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/control/NimUIPaneLabelledGroup.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/layout/NimUIAreaLayout.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/layout/NimUIGridLayout.h"
#include "monitor/config/GQXMUEditorEmailConfig.h"
#include "monitor/config/GQXMUEditorStrings.h"
#include "monitor/config/GQXMUPreferencesOpener.h"
#include "monitor/config/GauLimiterLayout.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"
#include "monitor/widgets/GauAlerts.h"
#include "monitor/widgets/GauHelpHandlerListener.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;
using Editor = GQXMTHotFolderEditor;

namespace {
constexpr int32_t kEmailPage = 8;
constexpr int32_t kPersonalInfoPage = 9;

// One row of the outcome table: the string id of the box's label, the editor's notify flag and the
// string id of the box's help text.
struct Outcome {
  int32_t text;
  int32_t flag;
  int32_t help;
};
// A row's position is also the box's index in mOutcomes and its row in the grid, so moving a row
// moves label, flag and help together. If kOutcomeCount grows without a new row here, the table
// still compiles and its last row is filled with zeros.
const Outcome kOutcomes[GQXMUEditorPaneNotification::kOutcomeCount] = {
    {41001602, Editor::eNotifySuccess, 41002582}, {41001603, Editor::eNotifyWarning, 41002584},
    {41001613, Editor::eNotifyFixes, 41002597},   {41001614, Editor::eNotifyNonCriticalFailure, 41002599},
    {41001604, Editor::eNotifyError, 41002585},   {41001615, Editor::eNotifyCriticalFailure, 41002598},
    {41001616, Editor::eNotifyNonPDF, 41002600}};

bool IsTrimmed(char16_t unit) {
  return unit == u'\b' || unit == u'\t' || unit == u'\n' || unit == u'\v' || unit == u'\r' || unit == u' ';
}

// Moves first and last inwards past the blanks at both ends. The comparisons of first and last
// keep blank text in range: for three blanks first reaches 3, the second loop stops at once and
// the result is empty.
std::u16string Trim(const std::u16string& text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && IsTrimmed(text[first])) ++first;
  while (last > first && IsTrimmed(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// Drops empty parts: "a;;b" gives "a" and "b", and empty text gives no parts. After the last part
// no separator is found, so end becomes the text's size and start one more than that, which ends
// the loop.
std::vector<std::u16string> Split(const std::u16string& text, char16_t separator) {
  std::vector<std::u16string> parts;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(separator, start);
    if (end == std::u16string::npos) end = text.size();
    if (end > start) parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}
}  // namespace

// Empty text fails at the npos test, before the size is reduced by one. With three characters and
// the at sign in the middle, at is 1 and the last index 2, so the part passes.
bool GQXMUEditorPaneNotification::IsValidAddress(const std::u16string& part) {
  const size_t at = part.find(u'@');
  if (at == std::u16string::npos || at == 0 || at == part.size() - 1) return false;
  return part.find(u' ') == std::u16string::npos;
}

void GQXMUEditorPaneNotification::FillDefaultMessage(GQXMTHotFolderEditor* editor) {
  GQXCEmailConfig config(editor->GetEmailConfig());
  // A mail that has both texts is not written back, so the editor sees a change just when a
  // default was filled in.
  if (!config.GetSubject().IsEmpty() && !config.GetMessage().IsEmpty()) return;
  if (config.GetMessage().IsEmpty()) config.SetMessage(GGetString(40720610));
  if (config.GetSubject().IsEmpty()) config.SetSubject(GGetString(40720611));
  editor->SetEmailConfig(config);
}

GQXMUEditorPaneNotification::GQXMUEditorPaneNotification(GQXMUEditorWindow* window, GQXMTHotFolderEditor* editor,
                                                         NimUIPane* containingPane)
    : GQXMUEditorPane(window, editor, containingPane) {
  SetTitle(WStringToGString(GQXMUEditorText(41001600)));
  SetHelpTextId(41002580);

  auto* when = new NimUIPaneLabelledGroup(this, 0, GQXMUEditorText(41001601));
  auto* whenGrid = new NimUIGridLayout(1, 9, 5, 5);
  for (int32_t i = 0; i < kOutcomeCount; ++i) {
    mOutcomes[i] = new NimUIPaneCheckBox(when, 0, GQXMUEditorText(kOutcomes[i].text));
    whenGrid->AddPane(0, i, mOutcomes[i], 0, 0);
    GauSetHelpText(mOutcomes[i], kOutcomes[i].help);
  }
  // The blank row parts the boxes from the button below. Boxes take rows 0 to 6; an eighth outcome
  // would land on this row, so the grid's size and the two fixed rows must then move too.
  whenGrid->SetCell(0, 7, new NimUIAreaLayout(15, 15));
  mConfigure = new NimUIPaneButton(when, 0, GQXMUEditorText(41001612));
  whenGrid->AddPane(0, 8, mConfigure, 1, 0);
  when->SetLayout(whenGrid);

  auto* to = new NimUIPaneLabelledGroup(this, 0, GQXMUEditorText(41001605));
  mAddress = new NimUIPaneDataEntry(to, 0);
  mTest = new NimUIPaneButton(to, 0, GQXMUEditorText(41001609));
  mEmailPrefs = new NimUIPaneButton(to, 0, GQXMUEditorText(41001610));
  mPersonalInfo = new NimUIPaneButton(to, 0, GQXMUEditorText(41001611));
  auto* prefsButtons = new NimUIBoxLayout(1, 0, 5);
  prefsButtons->AddPane(mEmailPrefs, 0, 0, 0);
  prefsButtons->AddPane(mPersonalInfo, 0, 0, 0);
  auto* buttonRow = new NimUIBoxLayout(0, 0, 5);
  buttonRow->AddPane(mTest, 0, 1, 0);
  buttonRow->AddLayout(new NimUIAreaLayout(0, 0), 1);
  buttonRow->AddLayout(prefsButtons, 0);
  // The label shares the field's row, so that it stands on the field's line.
  auto* toGrid = new NimUIGridLayout(2, 3, 5, 5);
  toGrid->SetColumnWeight(0, 0);
  toGrid->AddPane(0, 0, new NimUIPaneStaticText(to, 0, GQXMUEditorText(41001607), 0), 0, 0);
  toGrid->SetCell(1, 0, new GauLimiterLayout(mAddress, 0, 0));
  toGrid->AddPane(1, 1, new NimUIPaneStaticText(to, 0, GQXMUEditorText(41001608), 0), 0, 0);
  toGrid->SetCell(1, 2, buttonRow);
  to->SetLayout(toGrid);

  auto* page = new NimUIBoxLayout(1, 5, 5);
  page->AddPane(when, 0, 0, 0);
  page->AddPane(to, 1, 0, 0);
  SetLayout(page);

  GauSetHelpText(mConfigure, 41002583);
  GauSetHelpText(mAddress, 41002587);
  GauSetHelpText(mTest, 41002588);
  GauSetHelpText(mEmailPrefs, 41002589);
  GauSetHelpText(mPersonalInfo, 41002590);
  // The casts give the list one element type; a braced list of different pointer types does not
  // compile in a range-based for.
  for (NimUIPane* control :
       {static_cast<NimUIPane*>(mConfigure), static_cast<NimUIPane*>(mAddress), static_cast<NimUIPane*>(mTest),
        static_cast<NimUIPane*>(mEmailPrefs), static_cast<NimUIPane*>(mPersonalInfo)}) {
    control->AddListener(this);
  }
  for (NimUIPaneCheckBox* box : mOutcomes) box->AddListener(this);
  mBuilt = true;
}

// Takes back the help registration of the controls that got a help text in the constructor. A
// control that gains one there belongs in these loops too.
GQXMUEditorPaneNotification::~GQXMUEditorPaneNotification() {
  for (NimUIPaneCheckBox* box : mOutcomes) GauRemoveHelpPane(box);
  for (NimUIPane* control :
       {static_cast<NimUIPane*>(mConfigure), static_cast<NimUIPane*>(mAddress), static_cast<NimUIPane*>(mTest),
        static_cast<NimUIPane*>(mEmailPrefs), static_cast<NimUIPane*>(mPersonalInfo)}) {
    GauRemoveHelpPane(control);
  }
}

void GQXMUEditorPaneNotification::Update(GSubject* subject, int property) {
  if (!IsOwnEditor(subject)) return;
  const bool all = property == Editor::eHFE_All;
  if (all || property == Editor::eHFE_NotifyFlags) {
    for (int32_t i = 0; i < kOutcomeCount; ++i) {
      mOutcomes[i]->SetChecked(mEditor->GetNotifyFlag(kOutcomes[i].flag) ? 1 : 0);
    }
  }
  if (all || property == Editor::eHFE_NotificationAddress) {
    // The editor's "a,b" is shown as "a;b". A separator goes in just when something precedes the
    // part, so none stands at the start.
    std::u16string shown;
    for (const std::u16string& part : Split(GStringToWString(mEditor->GetNotificationEmailAddress()), u',')) {
      if (!shown.empty()) shown += u';';
      shown += part;
    }
    mAddress->SetText(shown);
  }
}

// Rebuilds the editor's list from the field. With "x ; y" the parts are trimmed to "x" and "y", an
// alert is shown for both because they lack an at sign, and "x,y" is stored.
void GQXMUEditorPaneNotification::StoreAddresses() {
  std::u16string stored;
  for (const std::u16string& piece : Split(mAddress->GetText(), u';')) {
    const std::u16string part = Trim(piece);
    if (!IsValidAddress(part)) {
      GauShowAlert(GQXMUEditorFormat(41000084, GQXMUEditorText(41004114)), GQXMUEditorFormat(41000085, part), 0,
                   GQXMUEditorText(11), std::u16string(), std::u16string(), std::u16string());
    }
    // An address the check doubts is kept all the same: the user may know better.
    if (!stored.empty()) stored += u',';
    stored += part;
  }
  mEditor->SetNotificationEmailAddress(WStringToGString(stored));
}

bool GQXMUEditorPaneNotification::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                                  NimSys::BroadcastParameter* parameter) {
  // While the page is being built pane stays null, so the message falls through to the base class.
  NimUIPane* pane = mBuilt ? NimUIPane::AsPane(sender) : nullptr;
  const bool hit = message == FourCharCode("phit");
  if (pane == nullptr) {
    // Not one of the page's controls.
  } else if (pane == mTest && hit) {
    GString error;
    if (mEditor->SendTestMail(error)) {
      GauShowAlert(GQXMUEditorText(41001617), GQXMUEditorText(41001618), 0, GQXMUEditorText(11), std::u16string(),
                   std::u16string(), std::u16string());
    } else {
      GauShowAlert(GQXMUEditorText(41001619), GQXMUEditorFormat(41001620, GStringToWString(error)), 0,
                   GQXMUEditorText(11), std::u16string(), std::u16string(), std::u16string());
    }
  } else if (pane == mEmailPrefs && hit) {
    GQXMUOpenPreferences(kEmailPage);
  } else if (pane == mPersonalInfo && hit) {
    GQXMUOpenPreferences(kPersonalInfoPage);
  } else if (pane == mConfigure && hit) {
    // The defaults must be in the editor before the window opens on the editor's mail settings.
    FillDefaultMessage(mEditor);
    ShowEmailConfigWindow(GetWindow(), mEditor);
  } else if (pane == mAddress && message == FourCharCode("pvlu")) {
    StoreAddresses();
  } else if (hit) {
    // A click on none of the buttons above may come from an outcome box; the box's new state goes
    // to the flag in the same table row.
    for (int32_t i = 0; i < kOutcomeCount; ++i) {
      if (pane == mOutcomes[i]) mEditor->SetNotifyFlag(kOutcomes[i].flag, mOutcomes[i]->IsChecked());
    }
  }
  return GQXMUEditorPane::ListenToMessage(sender, message, parameter);
}
