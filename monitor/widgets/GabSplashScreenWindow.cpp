/*
 * Shows the splash picture and tracks two state bits, work done and time over, which together mean
 * that the window may go. For the start-up, GabSplashScreen sets the work bit; the
 * QuitSplashScreen receiver sets the time bit on a repeater signal, and a click sets both. A
 * closable window then closes itself, while any other waits for its owner, who must keep the
 * repeater signal coming.
 */
#include "monitor/widgets/GabSplashScreenWindow.h"

#include <algorithm>

#include "base/signal/GLibrarySignals.h"
#include "base/string/GString.h"
#include "base/system/GVersionInfo.h"
#include "gui/core/NimUIApplicationModalLoop.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "monitor/widgets/GauLabeledImage.h"
#include "monitor/widgets/GauWidgetHelpers.h"

namespace {
constexpr int32_t kVersionLabel = 3950;
constexpr int32_t kMinimumWidth = 400;
constexpr int32_t kMinimumHeight = 310;
}  // namespace

GabSplashScreenWindow::QuitSplashScreen::QuitSplashScreen(GabSplashScreenWindow* window, int32_t seconds)
    : mWindow(window), mSeconds(seconds) {
  Subscribe(kRepeaterSignal);
}

GabSplashScreenWindow::QuitSplashScreen::~QuitSplashScreen() { UnsubscribeAll(); }

void GabSplashScreenWindow::QuitSplashScreen::Receive(int, GEmptyMessage&) {
  if (GDateTime().SecondsBetween(mStart) >= mSeconds) mWindow->SetStateBits(kTimeOver);
}

GabSplashScreenWindow::GabSplashScreenWindow(bool closable)
    : GauWindow(kAttributes, kWindowID), mPicture(nullptr), mClosable(closable), mState(0) {
  GString product;
  GString version;
  if (GVersionInfo* info = GVersionInfo::Get()) {
    info->GetApplicationName(product);
    info->GetVersionText(version);
  }
  SetTitle(GStringToWString(product));
  NimUIPane* root = GetRootPane();
  mPicture = new GauLabeledImage(root, 0, "SplashScreen", "About");
  mPicture->AddLabel(GauLocalizedString(kVersionLabel) + u" " + GStringToWString(version), 40, 300, 160, 314);
  mPicture->AddListener(this);
  auto* box = new NimUIBoxLayout(1, 0, 0);
  box->AddPane(mPicture, 1, 0, 0);
  root->SetLayout(box);

  int32_t width = 0;
  int32_t height = 0;
  root->GetMinimumSize(&width, &height);
  // A root minimum of 350 by 320 gives a window of 400 by 320.
  width = std::max(width, kMinimumWidth);
  height = std::max(height, kMinimumHeight);
  SetSizeLimits(width, height, 0, 0);
  SetContentSize(width, height);
  CenterOn(nullptr);
  Select();
  CenterOn(nullptr);
  mQuit = std::make_unique<QuitSplashScreen>(this, kMinimumSeconds);
}

GabSplashScreenWindow::~GabSplashScreenWindow() {
  // The receiver must not hear another tick for a window that goes.
  mQuit.reset();
  // Dropped here, while the window it was made for is still whole.
  mModalLoop.reset();
}

void GabSplashScreenWindow::SetStateBits(uint32_t bits) {
  // Closes only on the change to finished: with state 1, setting bit 2 gives 3 and closes; setting
  // it again finds the window already finished and does nothing more.
  const bool wasFinished = IsFinished();
  mState |= bits;
  if (mClosable && !wasFinished && IsFinished()) HandleCloseBox();
}

bool GabSplashScreenWindow::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                            NimSys::BroadcastParameter* parameter) {
  if (message == NimSys::FourCharCode("pclc")) {
    // 1 | 2 gives 3, so one click finishes the window even before the work is reported done.
    // GabSplashScreen::Run checks this only after the work has returned, so a click does not cut
    // the work short.
    mState |= kWorkDone | kTimeOver;
    if (mClosable) HandleCloseBox();
    return true;
  }
  return GauWindow::ListenToMessage(sender, message, parameter);
}

void GabSplashScreenWindow::DidShow() {
  GauWindow::DidShow();
  if (!mClosable) return;
  // The loop is made once and kept, and a further DidShow while it runs does not start it again.
  if (mModalLoop == nullptr) mModalLoop = std::make_unique<NimUIApplicationModalLoop>(this);
  if (!mModalLoop->IsRunning()) mModalLoop->Run();
}
