/*
 * Confirms the switch to simple mode and reports a yes or no. AskSwitchToSimpleMode skips the
 * window when the preferences say the question is suppressed, and otherwise runs it modally and
 * reads its result. ListenToMessage sets that result from the button pressed and, on a yes with
 * the box ticked, suppresses the question for later calls.
 */
#include "monitor/config/GQXMUEditorFolderLessWindow.h"

#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneCheckBox.h"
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

using NimSys::FourCharCode;

namespace {
// The confirmation bit of this question among the monitor's suppressed confirmations.
constexpr int kSimpleModeConfirmation = 1;

// The null case covers missing tools as well as a tool of another type; both callers test for it.
GQXMTPrefsMgrTool* PrefsTool() {
  GQXMTTools* tools = GetMonitorTools();
  return tools != nullptr ? dynamic_cast<GQXMTPrefsMgrTool*>(tools->mPrefsMgrTool) : nullptr;
}
}  // namespace

// The result starts as no, so closing the window without the Yes button does not switch modes.
GQXMUEditorFolderLessWindow::GQXMUEditorFolderLessWindow(const NimUIWindow* parent)
    : GauWindow(kAttributes, kWindowID), mResult(0) {
  GQXMUEditorStringsInit();
  SetTitle(GQXMUEditorText(41001835));
  NimUIPane* root = GetRootPane();
  auto* message = new NimUIPaneStaticText(root, 0, GQXMUEditorText(41001836), 0);
  mDontAsk = new NimUIPaneCheckBox(root, 0, GQXMUEditorText(41000081));
  mButtons = new NimUIPaneYesNo(root, 0);
  mButtons->SetYesText(GQXMUEditorText(15));
  mButtons->SetNoText(GQXMUEditorText(16));
  SetDefaultButton(mButtons->GetYesButton()->GetPaneID());
  // No also serves as the cancel button, so cancelling the window and declining give the same
  // result.
  SetCancelButton(mButtons->GetNoButton()->GetPaneID());
  mButtons->GetYesButton()->AddListener(this);
  mButtons->GetNoButton()->AddListener(this);

  auto* buttonRow = new NimUIBoxLayout(0, 0, 5);
  buttonRow->AddLayout(new NimUIAreaLayout(0, 0), 1);
  buttonRow->AddPane(mButtons, 0, 1, 1);
  buttonRow->AddLayout(new NimUIAreaLayout(0, 0), 1);
  auto* column = new NimUIBoxLayout(1, 5, 5);
  column->AddPane(message, 0, 0, 0);
  column->AddLayout(new NimUIAreaLayout(0, 0), 1);
  column->AddPane(mDontAsk, 0, 0, 0);
  column->AddLayout(buttonRow, 0);
  root->SetLayout(column);
  GQXMUFitAndCenterDialog(this, parent);
}

bool GQXMUEditorFolderLessWindow::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                                  NimSys::BroadcastParameter* parameter) {
  NimUIPane* pane = NimUIPane::AsPane(sender);
  if (message == FourCharCode("phit") && pane != nullptr) {
    if (pane == mButtons->GetYesButton()) {
      mResult = 1;
      // The box counts with Yes alone: after No the question is asked again next time, even when
      // it was ticked.
      if (mDontAsk->IsChecked()) {
        if (GQXMTPrefsMgrTool* prefs = PrefsTool()) prefs->HideWarning(kSimpleModeConfirmation);
      }
      AttemptClose();
      return true;
    }
    if (pane == mButtons->GetNoButton()) {
      mResult = 0;
      AttemptClose();
      return true;
    }
  }
  return GauWindow::ListenToMessage(sender, message, parameter);
}

bool AskSwitchToSimpleMode(const NimUIWindow* parent) {
  GQXMTPrefsMgrTool* prefs = PrefsTool();
  // A suppressed question is answered yes, matching the one answer that can suppress it here.
  // Without a preferences tool the question is asked.
  if (prefs != nullptr && !prefs->ShouldShowWarning(kSimpleModeConfirmation)) return true;
  GQXMUEditorFolderLessWindow dialog(parent);
  dialog.SetHideOnClose(true);
  NimUIApplicationModalLoop::RunModal(&dialog);
  return dialog.GetResult() == 1;
}
