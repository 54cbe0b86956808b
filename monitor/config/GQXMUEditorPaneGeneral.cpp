/*
 * Binds five controls to the properties of one hot folder in both directions. Update copies the
 * editor's values into the controls, either all of them or the one that the property names, and
 * ListenToMessage writes a changed control back to the editor. The editor holds the values and the
 * page keeps no copy of its own. There is no refresh flag, so a message that a control sends while
 * Update sets it is handled like one from the user.
 */
#include "monitor/config/GQXMUEditorPaneGeneral.h"

#include "gui/control/NimUIPaneCheckBox.h"
#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/control/NimUIPaneEditText.h"
#include "gui/control/NimUIPaneLabelledGroup.h"
#include "gui/control/NimUIPanePopup.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/layout/NimUIAreaLayout.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "monitor/config/GQXMUEditorStrings.h"
#include "monitor/config/GauLimiterLayout.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"
#include "monitor/widgets/GauHelpHandlerListener.h"
#include "monitor/widgets/GauRadioButtonGroup.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
constexpr int32_t kTitle = 41001100;
constexpr int32_t kDescription = 41002500;
}  // namespace

GQXMUEditorPaneGeneral::GQXMUEditorPaneGeneral(GQXMUEditorWindow* window, GQXMTHotFolderEditor* editor,
                                               NimUIPane* containingPane)
    : GQXMUEditorPane(window, editor, containingPane) {
  SetTitle(WStringToGString(GQXMUEditorText(kTitle)));
  SetHelpTextId(kDescription);

  mName = new NimUIPaneDataEntry(this, 0);
  mDescription = new NimUIPaneEditText(this, 0, true);
  auto* group = new NimUIPaneLabelledGroup(this, 0, GQXMUEditorText(41001103));
  mEnable = new NimUIPaneCheckBox(group, 0, GQXMUEditorText(41001104));
  mPriority = new GauRadioButtonGroup(group, 1, std::u16string());
  // The button index is the editor's priority index: low, medium, high.
  for (int32_t level : {41000117, 41000116, 41000115}) {
    mPriority->AddButton(GQXMUEditorFormat(41001105, GQXMUEditorText(level)));
  }
  mHistory = new NimUIPanePopup(group, 0);
  // The values are not in the order of the entries: value 1 is at index 0, value 2 at index 1 and
  // value 0 at index 2. Index and value must therefore not be interchanged; Update and
  // ListenToMessage both convert between them.
  mHistory->AppendItem(GQXMUEditorText(41001107), 1);
  mHistory->AppendItem(GQXMUEditorText(41001108), 2);
  mHistory->AppendItem(GQXMUEditorText(41001106), 0);
  // The page starts listening after the buttons and popup entries have been added, so filling the
  // controls does not write to the editor.
  for (NimUIPane* control :
       {static_cast<NimUIPane*>(mName), static_cast<NimUIPane*>(mDescription), static_cast<NimUIPane*>(mEnable),
        static_cast<NimUIPane*>(mPriority), static_cast<NimUIPane*>(mHistory)}) {
    control->AddListener(this);
  }

  auto* enabling = new NimUIBoxLayout(0, 0, 5);
  enabling->AddPane(mEnable, 0, 0, 1);
  enabling->AddLayout(new NimUIAreaLayout(5, 5), 0);
  enabling->AddPane(mPriority, 1, 0, 0);
  auto* inGroup = new NimUIBoxLayout(1, 5, 5);
  inGroup->AddPane(new NimUIPaneStaticText(group, 0, GQXMUEditorText(41001109), 0), 0, 0, 0);
  inGroup->AddLayout(enabling, 0);
  inGroup->AddPane(new NimUIPaneStaticText(group, 0, GQXMUEditorText(41001110), 0), 0, 0, 0);
  inGroup->AddPane(mHistory, 0, 1, 0);
  group->SetLayout(inGroup);

  auto* page = new NimUIBoxLayout(1, 5, 5);
  page->AddPane(new NimUIPaneStaticText(this, 0, GQXMUEditorText(41001101), 0), 0, 0, 0);
  page->AddLayout(new GauLimiterLayout(mName, 0, 0), 0);
  page->AddPane(new NimUIPaneStaticText(this, 0, GQXMUEditorText(41001102), 0), 0, 0, 0);
  page->AddPane(mDescription, 1, 0, 0);
  page->AddPane(group, 0, 0, 0);
  SetLayout(page);

  GauSetHelpText(mName, 41002501);
  GauSetHelpText(mDescription, 41002502);
  GauSetHelpText(mEnable, 41002503);
  GauSetHelpText(mPriority, 41002504);
  GauSetHelpText(mHistory, 41002505);
}

GQXMUEditorPaneGeneral::~GQXMUEditorPaneGeneral() {
  // The same five controls that were given a help text in the constructor; a control added there
  // belongs here too.
  for (NimUIPane* control :
       {static_cast<NimUIPane*>(mName), static_cast<NimUIPane*>(mDescription), static_cast<NimUIPane*>(mEnable),
        static_cast<NimUIPane*>(mPriority), static_cast<NimUIPane*>(mHistory)}) {
    GauRemoveHelpPane(control);
  }
}

void GQXMUEditorPaneGeneral::Update(GSubject* subject, int property) {
  if (!IsOwnEditor(subject)) return;
  const bool all = property == GQXMTHotFolderEditor::eHFE_All;
  if (all || property == GQXMTHotFolderEditor::eHFE_Name) {
    // The name follows every key; setting the same text again would move the caret under the user.
    const std::u16string name = GStringToWString(mEditor->GetName());
    if (mName->GetText() != name) mName->SetText(name);
  }
  if (all || property == GQXMTHotFolderEditor::eHFE_Description) {
    mDescription->SetText(GStringToWString(mEditor->GetDescription()));
  }
  if (all || property == GQXMTHotFolderEditor::eHFE_Active) {
    const bool active = mEditor->IsActive();
    mEnable->SetChecked(active ? 1 : 0);
    // Only the usability of the buttons follows the active flag. Which button is selected is left
    // to eHFE_Priority, so the priority stays visible while the hot folder is switched off.
    mPriority->SetEnabled(active);
  }
  if (all || property == GQXMTHotFolderEditor::eHFE_Priority) mPriority->SelectIndex(mEditor->GetPriority());
  if (all || property == GQXMTHotFolderEditor::eHFE_HistoryLogging) {
    const int logging = mEditor->GetHistoryLogging();
    // The entry is looked up by its value. For logging 0 the loop passes the values 1 and 2 and
    // stops with found at 2. A value that no entry carries leaves -1, which goes to the popup as
    // the index.
    int32_t found = -1;
    for (int32_t i = 0; i < mHistory->GetItemCount() && found < 0; ++i) {
      if (mHistory->GetItemValue(i) == logging) found = i;
    }
    mHistory->SetSelectedIndex(found);
  }
}

bool GQXMUEditorPaneGeneral::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                             NimSys::BroadcastParameter* parameter) {
  NimUIPane* pane = NimUIPane::AsPane(sender);
  if (pane == mEnable && message == FourCharCode("phit")) {
    mEditor->SetActive(mEnable->IsChecked());
  } else if (pane == mPriority && message == FourCharCode("phit")) {
    const int32_t index = mPriority->GetSelectedIndex();
    // Without a selected button the editor keeps its priority.
    if (index >= 0) mEditor->SetPriority(index);
  } else if (pane == mDescription && message == FourCharCode("plfo")) {
    // Unlike the name, the description is not handed over on "pvlu" or "vale"; until this message
    // arrives the editor holds the previous text.
    mEditor->SetDescription(WStringToGString(mDescription->GetText()));
  } else if (pane == mName && (message == FourCharCode("pvlu") || message == FourCharCode("vale"))) {
    // The name follows every keystroke, so the window title and the status line keep up.
    mEditor->SetName(WStringToGString(mName->GetText()));
  } else if (pane == mHistory && message == FourCharCode("pvlu")) {
    const int32_t index = mHistory->GetSelectedIndex();
    // The entry's value is stored, not its index: the third entry has index 2 and stores 0.
    if (index >= 0) mEditor->SetHistoryLogging(mHistory->GetItemValue(index));
  }
  return GQXMUEditorPane::ListenToMessage(sender, message, parameter);
}
