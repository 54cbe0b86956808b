/*
 * Asks about missing folders and turns the answer into a result code. AskCreateMissingFolders
 * consults the stored tri-state preference first and builds the modal window just when that gives
 * no answer. The constructor registers the window as listener of the three buttons;
 * ListenToMessage records the answer, may store it as the preference and closes. The result is
 * read from the window after the modal loop has returned.
 */
#include "monitor/config/GQXMUEditorCreateWindow.h"

#include "base/string/GString.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneCheckBox.h"
#include "gui/control/NimUIPaneEditText.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/control/NimUIPaneYesNo.h"
#include "gui/core/NimUIApplicationModalLoop.h"
#include "gui/layout/NimUIAreaLayout.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "monitor/config/GQXMUDialogFrame.h"
#include "monitor/config/GQXMUEditorStrings.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "monitor/widgets/GauWidgetHelpers.h"

using NimSys::FourCharCode;

namespace {
// Gives null when the monitor tools do not exist or hold no tool of this type, so callers test the
// result before use.
GQXMTPrefsMgrTool* PrefsTool() {
  GQXMTTools* tools = GetMonitorTools();
  return tools != nullptr ? dynamic_cast<GQXMTPrefsMgrTool*>(tools->mPrefsMgrTool) : nullptr;
}
}  // namespace

// The result starts as eCancel, so a window closed without one of its buttons counts as cancelled.
GQXMUEditorCreateWindow::GQXMUEditorCreateWindow(const NimUIWindow* parent, const GTable<GString>& folders)
    : GauWindow(kAttributes, kWindowID), mResult(eCancel) {
  GQXMUEditorStringsInit();
  SetTitle(GQXMUEditorText(41001030));
  NimUIPane* root = GetRootPane();
  mButtons = new NimUIPaneYesNo(root, 0);
  mButtons->SetYesText(GQXMUEditorText(15));
  mButtons->SetNoText(GQXMUEditorText(16));
  mButtons->SetCancelText(GQXMUEditorText(12));
  SetDefaultButton(mButtons->GetYesButton()->GetPaneID());
  SetCancelButton(mButtons->GetCancelButton()->GetPaneID());
  for (NimUIPane* button : {mButtons->GetYesButton(), mButtons->GetNoButton(), mButtons->GetCancelButton()}) {
    button->AddListener(this);
  }
  mRemember = new NimUIPaneCheckBox(root, 0, GQXMUEditorText(41000080));
  mList = new NimUIPaneEditText(root, 0, false);
  std::u16string text;
  // The line break goes before each folder but the first, so two folders give one break and none
  // trails at the end.
  for (int i = 0; i < folders.Count(); ++i) {
    if (i > 0) text += u'\n';
    text += GStringToWString(folders[i]);
  }
  mList->SetText(text);
  mList->SetReadOnly(true);

  auto* buttonRow = new NimUIBoxLayout(0, 0, 5);
  buttonRow->AddLayout(new NimUIAreaLayout(0, 0), 1);
  buttonRow->AddPane(mButtons, 0, 1, 1);
  buttonRow->AddLayout(new NimUIAreaLayout(0, 0), 1);
  auto* column = new NimUIBoxLayout(1, 5, 5);
  column->AddPane(new NimUIPaneStaticText(root, 0, GQXMUEditorText(41001031), 0), 0, 0, 0);
  column->AddPane(mList, 1, 0, 0);
  column->AddPane(new NimUIPaneStaticText(root, 0, GQXMUEditorText(41001032), 0), 0, 0, 0);
  column->AddPane(mRemember, 0, 0, 0);
  column->AddLayout(buttonRow, 0);
  root->SetLayout(column);
  GQXMUFitAndCenterDialog(this, parent);
}

bool GQXMUEditorCreateWindow::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                              NimSys::BroadcastParameter* parameter) {
  NimUIPane* pane = NimUIPane::AsPane(sender);
  if (message == FourCharCode("phit") && pane != nullptr) {
    if (pane == mButtons->GetYesButton() || pane == mButtons->GetNoButton()) {
      const bool create = pane == mButtons->GetYesButton();
      mResult = create ? eCreate : eDontCreate;
      // Cancel does not pass through here, so a ticked box stores a yes or a no but never a
      // cancellation.
      if (mRemember->IsChecked()) {
        if (GQXMTPrefsMgrTool* prefs = PrefsTool()) prefs->SetRememberToMakeHotFolders(create);
      }
      AttemptClose();
      return true;
    }
    if (pane == mButtons->GetCancelButton()) {
      mResult = eCancel;
      AttemptClose();
      return true;
    }
  }
  return GauWindow::ListenToMessage(sender, message, parameter);
}

int32_t AskCreateMissingFolders(const NimUIWindow* parent, const GTable<GString>& folders) {
  GQXMTPrefsMgrTool* prefs = PrefsTool();
  // Without a preferences tool the answer counts as not set and the question is asked.
  const int remembered = prefs != nullptr ? prefs->GetRememberToMakeHotFolders() : GQXMTPrefsMgrTool::eTriNotSet;
  if (remembered == GQXMTPrefsMgrTool::eTriTrue) return GQXMUEditorCreateWindow::eCreate;
  // Whatever is neither true nor unset is taken as a remembered no.
  if (remembered != GQXMTPrefsMgrTool::eTriNotSet) return GQXMUEditorCreateWindow::eDontCreate;
  GQXMUEditorCreateWindow dialog(parent, folders);
  // Closing has to hide the window, not destroy it: it lives on the stack and is still asked for
  // its result below.
  dialog.SetHideOnClose(true);
  NimUIApplicationModalLoop::RunModal(&dialog);
  return dialog.GetResult();
}
