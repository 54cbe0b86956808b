/*
 * Holds the user in a modal dialog until the history has loaded or the wait is cancelled.
 * WaitForLogs checks the load state first and builds the dialog only when the history is not
 * ready. Each repeater signal then makes Receive ask the history tool again, and either move the
 * bar or finish. Both ways out, completion and Cancel, go through Finish, which stores the result
 * that Run returns once the modal loop ends.
 */
#include "monitor/shell/GQXMUWaitForLogsDialog.h"

#include <algorithm>

#include "base/locale/GLocalization.h"
#include "base/signal/GLibrarySignals.h"
#include "base/string/GString.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneProgressBar.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/core/NimUIApplicationModalLoop.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "monitor/tools/GQXMTHistoryMgrTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "monitor/widgets/GauWidgetHelpers.h"

using NimSys::FourCharCode;

namespace {
constexpr int kTitleText = 41008000;
constexpr int kPleaseWaitText = 41008001;
constexpr int kCancelText = 12;
constexpr int32_t kSpacing = 5;
constexpr int32_t kMinimumWidth = 320;

// Returns null when there are no monitor tools. Callers then keep their defaults, ready and 1.0,
// so an absent history counts as complete and nobody waits for it.
GQXMTHistoryMgrTool* HistoryTool() {
  GQXMTTools* tools = GetMonitorTools();
  return tools != nullptr ? tools->mHistoryMgrTool : nullptr;
}
}  // namespace

GQXMUWaitForLogsDialog::GQXMUWaitForLogsDialog(NimUIWindow* window)
    : GauWindow(kAttributes, FourCharCode("QXWL")), mPlacement(window) {
  GString title = GGetString(kTitleText);
  GString description;
  if (GQXMTHistoryMgrTool* history = HistoryTool()) history->GetFilterDescription(description);
  // The title text is a pattern that takes the description of the current filter; without a
  // history tool the description stays empty.
  title.Format(description);
  SetTitle(GStringToWString(title));

  NimUIPane* root = GetRootPane();
  auto* text = new NimUIPaneStaticText(root, 0, GauLocalizedString(kPleaseWaitText), 0);
  mProgress = new NimUIPaneProgressBar(root, 0);
  mProgress->SetMaximum(1.0F);
  mProgress->PostProgress(1.0F);
  mCancel = new NimUIPaneButton(root, kCancelID, GauLocalizedString(kCancelText));
  SetCancelButton(kCancelID);
  auto* buttonRow = new NimUIBoxLayout(0, 0, kSpacing);
  buttonRow->AddPane(new NimUIPaneStaticText(root, 0, std::u16string(), 0), 1, 0, 0);
  buttonRow->AddPane(mCancel, 0, 0, 0);
  auto* column = new NimUIBoxLayout(1, kSpacing, kSpacing);
  column->AddPane(text, 0, 0, 0);
  column->AddPane(mProgress, 0, 0, 0);
  column->AddLayout(buttonRow, 0);
  root->SetLayout(column);

  int32_t width = 0;
  int32_t height = 0;
  root->GetMinimumSize(&width, &height);
  // The layout's minimum is raised to 320 if it is smaller: 250 becomes 320, while 400 stays. The
  // height is used as the layout gives it.
  width = std::max(width, kMinimumWidth);
  SetSizeLimits(width, height, 0, 0);
  SetContentSize(width, height);
  mCancel->AddListener(this);
  CenterOn(mPlacement);
  // Comes after the controls are built, because Receive writes to the progress bar. The flag lets
  // Finish and the destructor share the clean-up without unsubscribing twice.
  Subscribe(kRepeaterSignal);
  mSubscribed = true;
}

GQXMUWaitForLogsDialog::~GQXMUWaitForLogsDialog() {
  if (mSubscribed) UnsubscribeAll();
}

bool GQXMUWaitForLogsDialog::Run() {
  // The dialog is a local variable of WaitForLogs, and mResult is read after the loop, so closing
  // must hide the window and not delete it.
  SetHideOnClose(true);
  NimUIApplicationModalLoop::RunModal(this);
  return mResult;
}

void GQXMUWaitForLogsDialog::Receive(int, GEmptyMessage&) {
  GQXMTHistoryMgrTool* history = HistoryTool();
  int state = GQXMTHistoryMgrTool::eReady;
  double fraction = 1.0;
  if (history != nullptr) history->GetLoadState(state, fraction);
  // Waiting goes on only while both values say so. Not ready at 0.4 moves the bar to 0.4; not
  // ready at 1.0 already finishes, as does the ready state at any fraction.
  if (state != GQXMTHistoryMgrTool::eReady && fraction != 1.0) {
    mShown = fraction;
    mProgress->PostProgress(static_cast<float>(fraction));
    return;
  }
  Finish(true);
}

bool GQXMUWaitForLogsDialog::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                             NimSys::BroadcastParameter* parameter) {
  NimUIPane* pane = NimUIPane::AsPane(sender);
  if (pane != nullptr && pane == mCancel && message == FourCharCode("phit")) {
    Finish(false);
    return true;
  }
  return GauWindow::ListenToMessage(sender, message, parameter);
}

void GQXMUWaitForLogsDialog::Finish(bool result) {
  // Unsubscribing comes first so that a later signal cannot run Receive and turn a cancelled
  // result into true.
  if (mSubscribed) {
    UnsubscribeAll();
    mSubscribed = false;
  }
  mResult = result;
  AttemptClose();
}

bool WaitForLogs(NimUIWindow* window) {
  GQXMTHistoryMgrTool* history = HistoryTool();
  int state = GQXMTHistoryMgrTool::eReady;
  double fraction = 1.0;
  if (history != nullptr) history->GetLoadState(state, fraction);
  if (state == GQXMTHistoryMgrTool::eReady) return true;
  GQXMUWaitForLogsDialog dialog(window);
  return dialog.Run();
}
