/*
 * Decides whether the watchdog is to quit, and asks the user where the stored preference calls for
 * it. QuitWatchdogFlow picks the path by mode, runs the modal dialog if needed and calls
 * QuitWatchdogAndWait when the result is to quit. In the dialog, a button press arrives in
 * ListenToMessage, which sets mConfirmed where the press means quitting; Answer then stores the
 * choice if wanted and closes the window. Run hands mConfirmed back to the flow.
 */
#include "monitor/shell/GQXMUQuitWatchdog.h"

#include <algorithm>

#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneCheckBox.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/control/NimUIPaneYesNo.h"
#include "gui/core/NimUIApplicationModalLoop.h"
#include "gui/layout/NimUIAreaLayout.h"
#include "gui/layout/NimUIBorderLayout.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "monitor/shell/QWWaitingDialog.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "monitor/tools/GQXMTSOAPTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "monitor/widgets/GauWidgetHelpers.h"

using NimSys::FourCharCode;

namespace {
constexpr int kTitle = 41000073;
constexpr int kAtExitText = 41000087;
constexpr int kFromMenuText = 41000083;
constexpr int kDontAskText = 41000081;
constexpr int kCancelText = 12;
constexpr int kYesText = 15;
constexpr int kNoText = 16;
constexpr int kQuitConfirmationWarning = 2;
// These three values are the stored exit preference. Answer is only given 0 or 2, so once an
// answer is stored the exit question no longer appears.
constexpr int kKeepRunning = 0;
constexpr int kAsk = 1;
constexpr int kQuit = 2;
constexpr int32_t kSpacing = 5;
constexpr int32_t kMinimumWidth = 360;
constexpr int32_t kMinimumHeight = 120;
}  // namespace

GQXMUQuitWatchdog::GQXMUQuitWatchdog(NimUIWindow* window, int mode)
    : GauWindow(kAttributes, FourCharCode("QWDQ")), mMode(mode), mPlacement(window) {
  SetTitle(GauLocalizedString(kTitle));
  NimUIPane* root = GetRootPane();
  auto* text = new NimUIPaneStaticText(root, 0, GauLocalizedString(mode == eAtExit ? kAtExitText : kFromMenuText), 0);
  text->SetWordWrap(true);
  mCheckBox = new NimUIPaneCheckBox(root, kCheckBoxID, GauLocalizedString(kDontAskText));
  mButtons = new NimUIPaneYesNo(root, 0);
  mButtons->SetYesText(GauLocalizedString(kYesText));
  if (mode == eAtExit)
    mButtons->SetNoText(GauLocalizedString(kNoText));
  else
    mButtons->SetCancelText(GauLocalizedString(kCancelText));
  SetDefaultButton(mButtons->GetYesButton()->GetPaneID());

  auto* buttonRow = new NimUIBoxLayout(0, 0, kSpacing);
  buttonRow->AddPane(new NimUIPaneStaticText(root, 0, std::u16string(), 0), 1, 0, 0);
  buttonRow->AddPane(mButtons, 0, 0, 0);
  auto* column = new NimUIBoxLayout(1, kSpacing, kSpacing);
  column->AddPane(text, 0, 0, 0);
  column->AddLayout(new NimUIAreaLayout(0, 0), 1);
  column->AddPane(mCheckBox, 0, 0, 0);
  column->AddLayout(buttonRow, 0);
  root->SetLayout(column);

  int32_t width = 0;
  int32_t height = 0;
  root->GetMinimumSize(&width, &height);
  // The window is never smaller than 360 by 120: a measured 410 by 90 becomes 410 by 120. The same
  // pair serves as size limit and as opening size.
  width = std::max(width, kMinimumWidth);
  height = std::max(height, kMinimumHeight);
  SetSizeLimits(width, height, 0, 0);
  SetContentSize(width, height);

  // Which buttons exist can depend on the texts set above for the mode, so each one is tested for
  // null before it is listened to.
  for (NimUIPaneButton* button : {mButtons->GetYesButton(), mButtons->GetNoButton(), mButtons->GetCancelButton()})
    if (button != nullptr) button->AddListener(this);
}

bool GQXMUQuitWatchdog::Run() {
  // Closing must only hide the window: the caller still reads mConfirmed and WentBack from the
  // object after the modal loop has ended.
  SetHideOnClose(true);
  CenterOn(mPlacement);
  NimUIApplicationModalLoop::RunModal(this);
  return mConfirmed;
}

bool GQXMUQuitWatchdog::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                        NimSys::BroadcastParameter* parameter) {
  NimUIPane* pane = NimUIPane::AsPane(sender);
  // The null test also protects the comparisons below: a null pane would compare equal to a button
  // getter that returns null.
  if (pane != nullptr && message == FourCharCode("phit")) {
    if (pane == mButtons->GetYesButton()) {
      // At the exit "Yes" keeps the server running; from the menu it confirms the quit.
      if (mMode == eFromMenu) mConfirmed = true;
      // The choice passed here counts only at the exit. From the menu, Answer ignores it and hides
      // the warning instead.
      Answer(kKeepRunning);
      return true;
    }
    if (pane == mButtons->GetNoButton()) {
      mConfirmed = true;
      Answer(kQuit);
      return true;
    }
    if (pane == mButtons->GetCancelButton()) {
      // Cancel bypasses Answer, so a ticked check box stores nothing and mConfirmed stays false.
      AttemptClose();
      return true;
    }
  }
  return GauWindow::ListenToMessage(sender, message, parameter);
}

// Stores something only when the box is ticked and the preferences tool exists; the window is
// asked to close in either case.
void GQXMUQuitWatchdog::Answer(int choice) {
  if (mCheckBox->IsChecked()) {
    if (GQXMTPrefsMgrTool* prefs = GetPrefsMgrTool()) {
      if (mMode == eAtExit)
        prefs->SetQuitWatchdogAtQuit(choice);
      else
        prefs->HideWarning(kQuitConfirmationWarning);
    }
  }
  AttemptClose();
}

void QuitWatchdogAndWait() {
  GQXMTTools* tools = GetMonitorTools();
  // Without the tools, or when the call returns false, there is nothing to wait for. Otherwise the
  // waiting dialog holds the caller here until RunModal returns.
  if (tools == nullptr || !tools->mSOAPTool->QuitWatchdog(false)) return;
  QWWaitingDialog waiting;
  waiting.RunModal();
}

bool QuitWatchdogFlow(NimUIWindow* window, int mode) {
  GQXMTPrefsMgrTool* prefs = GetPrefsMgrTool();
  if (mode == GQXMUQuitWatchdog::eAtExit) {
    // Without a preferences tool the exit leaves the watchdog running and asks nothing, whereas
    // the menu command below still asks in that case.
    const int choice = prefs != nullptr ? prefs->GetQuitWatchdogAtQuit() : kKeepRunning;
    if (choice == kAsk) {
      GQXMUQuitWatchdog dialog(window, mode);
      // Leaving the dialog without a button press keeps mConfirmed false, so the watchdog has not
      // been told to quit when WentBack makes this return false.
      if (dialog.Run()) QuitWatchdogAndWait();
      if (dialog.WentBack()) return false;
    } else if (choice == kQuit) {
      QuitWatchdogAndWait();
    }
  } else if (mode == GQXMUQuitWatchdog::eAtSessionEnd) {
    // A stored kAsk counts as keep running here, since only kQuit leads to the call.
    if (prefs != nullptr && prefs->GetQuitWatchdogAtQuit() == kQuit) QuitWatchdogAndWait();
  } else if (mode == GQXMUQuitWatchdog::eFromMenu) {
    if (prefs == nullptr || prefs->ShouldShowWarning(kQuitConfirmationWarning)) {
      GQXMUQuitWatchdog dialog(window, mode);
      if (dialog.Run()) QuitWatchdogAndWait();
    } else {
      // A hidden warning means the user has already agreed, so the command quits the watchdog
      // without a dialog.
      QuitWatchdogAndWait();
    }
  }
  return true;
}
