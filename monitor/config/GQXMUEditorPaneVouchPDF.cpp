/*
 * Builds a settings page from a group of action buttons and a second group whose options depend on
 * the chosen action. Values travel through the editor: a click or a finished text reaches
 * ListenToMessage, which stores it in mEditor, and Update reads a changed property back and sets
 * the controls from it. The profile box needs care, because its meaning turns round with the
 * action, so reading and storing must apply the same inversion. Help texts registered in the
 * constructor are removed in the destructor.
 */
#include "monitor/config/GQXMUEditorPaneVouchPDF.h"

#include <vector>

#include "base/container/GTable.h"
#include "base/string/GString.h"
#include "gui/control/NimUIPaneCheckBox.h"
#include "gui/control/NimUIPaneEditText.h"
#include "gui/control/NimUIPaneLabelledGroup.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/layout/NimUIBorderLayout.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "monitor/config/GQXMUEditorStrings.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"
#include "monitor/widgets/GauHelpHandlerListener.h"
#include "monitor/widgets/GauRadioButtonGroup.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;
using Editor = GQXMTHotFolderEditor;

GQXMUEditorPaneVouchPDF::GQXMUEditorPaneVouchPDF(GQXMUEditorWindow* window, GQXMTHotFolderEditor* editor,
                                                 NimUIPane* containingPane)
    : GQXMUEditorPane(window, editor, containingPane) {
  SetTitle(WStringToGString(GQXMUEditorText(41001400)));
  SetHelpTextId(41002559);

  auto* incoming = new NimUIPaneLabelledGroup(this, 0, GQXMUEditorText(41001401));
  mActions = new GauRadioButtonGroup(incoming, 1, std::u16string());
  // The position of a choice in this table is the action number: Update passes the stored action
  // to SelectIndex and ListenToMessage stores GetSelectedIndex. The buttons must therefore be
  // added in the table's order, with none left out.
  GTable<GString> choices;
  Editor::GetVouchedPDFChoices(choices);
  for (const GString& choice : choices) mActions->AddButton(GStringToWString(choice));
  auto* border = new NimUIBorderLayout(5, 5);
  border->SetCenterPane(mActions, 0, 0);
  incoming->SetLayout(border);

  mVouchedGroup = new NimUIPaneLabelledGroup(this, 0, GQXMUEditorText(41001402));
  mExplanation = new NimUIPaneStaticText(mVouchedGroup, 0, std::u16string(), 0);
  mProfile = new NimUIPaneCheckBox(mVouchedGroup, 0, GQXMUEditorText(41001403));
  mFullSave = new NimUIPaneCheckBox(mVouchedGroup, 0, GQXMUEditorText(41001404));
  mCommentLabel = new NimUIPaneStaticText(mVouchedGroup, 0, GQXMUEditorText(41001405), 0);
  mComment = new NimUIPaneEditText(mVouchedGroup, 0, true);
  auto* column = new NimUIBoxLayout(1, 5, 5);
  column->AddPane(mExplanation, 0, 0, 0);
  column->AddPane(mProfile, 0, 0, 0);
  column->AddPane(mFullSave, 0, 0, 0);
  column->AddPane(mCommentLabel, 0, 0, 0);
  column->AddPane(mComment, 1, 0, 0);
  mVouchedGroup->SetLayout(column);

  auto* page = new NimUIBoxLayout(1, 0, 5);
  page->AddPane(incoming, 0, 0, 0);
  page->AddPane(mVouchedGroup, 1, 0, 0);
  SetLayout(page);

  const std::vector<NimUIPane*> buttons = mActions->GetButtons();
  // Button 1 gets 41002560 and button 3 gets 41002562. The limit of 3 keeps a longer list of
  // choices from running into 41002563, which belongs to the profile box.
  for (size_t i = 1; i < buttons.size() && i <= 3; ++i) GauSetHelpText(buttons[i], 41002560 + static_cast<int>(i) - 1);
  GauSetHelpText(mProfile, 41002563);
  GauSetHelpText(mFullSave, 41002564);
  GauSetHelpText(mComment, 41002565);
  for (NimUIPane* control : {static_cast<NimUIPane*>(mActions), static_cast<NimUIPane*>(mProfile),
                             static_cast<NimUIPane*>(mFullSave), static_cast<NimUIPane*>(mComment)}) {
    control->AddListener(this);
  }
  mBuilt = true;
}

GQXMUEditorPaneVouchPDF::~GQXMUEditorPaneVouchPDF() {
  // The help entries are removed while the controls they refer to still exist.
  const std::vector<NimUIPane*> buttons = mActions->GetButtons();
  for (size_t i = 1; i < buttons.size(); ++i) GauRemoveHelpPane(buttons[i]);
  GauRemoveHelpPane(mProfile);
  GauRemoveHelpPane(mFullSave);
  GauRemoveHelpPane(mComment);
}

void GQXMUEditorPaneVouchPDF::ShowProfileBox() {
  // Under action 0 the box means "replace the embedded profile", under the others "keep it", so
  // the stored flag is the box state under action 0 and its negation otherwise.
  const bool inverted = mEditor->GetVouchedPDFSettings() != 0;
  // With a stored flag of false, action 0 gives false != false and an empty box, while action 1
  // gives false != true and a checked one.
  mProfile->SetChecked(mEditor->GetChangePdfProfileToHotFolderPdfProfile() != inverted ? 1 : 0);
}

void GQXMUEditorPaneVouchPDF::Update(GSubject* subject, int property) {
  if (!IsOwnEditor(subject)) return;
  const bool all = property == Editor::eHFE_All;
  if (all || property == Editor::eHFE_VouchedPDFSettings) {
    const int action = mEditor->GetVouchedPDFSettings();
    // Any other value selects no button and leaves the second group as it was.
    if (action >= 0 && action <= 2) {
      mActions->SelectIndex(action);
      // Action 2 has no options, so below only the explanation stays visible in the group.
      const bool options = action != 2;
      if (action == 0) {
        mExplanation->SetText(GQXMUEditorText(41001410));
        mProfile->SetText(GQXMUEditorText(41001403));
      } else if (action == 1) {
        mExplanation->SetText(std::u16string());
        mProfile->SetText(GQXMUEditorText(41001411));
      } else {
        mExplanation->SetText(GQXMUEditorText(41001409));
      }
      for (NimUIPane* control : {static_cast<NimUIPane*>(mProfile), static_cast<NimUIPane*>(mFullSave),
                                 static_cast<NimUIPane*>(mCommentLabel), static_cast<NimUIPane*>(mComment)}) {
        control->SetVisible(options);
      }
      mVouchedGroup->SetText(GQXMUEditorText(41001402));
      // The same stored flag can need the opposite check mark under the new action, so the box is
      // set again even though the flag did not change.
      ShowProfileBox();
      // Texts and visibility have changed above, so the page is arranged anew.
      Layout();
    } else {
      mActions->SelectIndex(-1);
    }
  }
  if (all || property == Editor::eHFE_ChangePdfProfile) ShowProfileBox();
  if (all || property == Editor::eHFE_AllowRollback) {
    // The box stands for the opposite of the stored flag: rollback allowed means unchecked.
    // ListenToMessage negates it again when storing.
    mFullSave->SetChecked(mEditor->GetAllowRollbackToPreviousSession() ? 0 : 1);
  }
  if (all || property == Editor::eHFE_SessionComment) mComment->SetText(GStringToWString(mEditor->GetSessionComment()));
}

bool GQXMUEditorPaneVouchPDF::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                              NimSys::BroadcastParameter* parameter) {
  NimUIPane* pane = mBuilt ? NimUIPane::AsPane(sender) : nullptr;
  const bool hit = message == FourCharCode("phit");
  if (pane == mActions && hit) {
    mEditor->SetVouchedPDFSettings(mActions->GetSelectedIndex());
  } else if (pane == mProfile && hit) {
    // Undoes the inversion of ShowProfileBox: under action 1 a checked box gives true != true and
    // stores false, which that method shows as checked again.
    mEditor->SetChangePdfProfileToHotFolderPdfProfile(mProfile->IsChecked() != (mEditor->GetVouchedPDFSettings() != 0));
  } else if (pane == mFullSave && hit) {
    mEditor->SetAllowRollbackToPreviousSession(!mFullSave->IsChecked());
  } else if (pane == mComment && message == FourCharCode("plfo")) {
    // The comment is stored on this message and not at each keystroke, so the editor lacks text
    // still being typed.
    mEditor->SetSessionComment(WStringToGString(mComment->GetText()));
  }
  return GQXMUEditorPane::ListenToMessage(sender, message, parameter);
}
