#include "monitor/widgets/GabSplashScreen.h"

#include "base/signal/GLibrarySignals.h"
#include "gui/core/NimUIApplication.h"
#include "monitor/widgets/GabSplashScreenWindow.h"

void GabSplashScreen::ShowWhile(const std::function<void()>& work) { Run(&work, true); }

void GabSplashScreen::Show() { Run(nullptr, false); }

void GabSplashScreen::Run(const std::function<void()>* work, bool deleteLater) {
  auto* window = new GabSplashScreenWindow(false);
  window->Select();
  window->FitToRootPane();
  window->CenterOn(nullptr);
  NimUIApplication* application = NimUIApplication::Get();
  if (application != nullptr) application->BeginModal(window);
  // The loop does not run yet: the window shows and draws itself before the work holds the
  // thread, and goes on drawing (and taking its click) while it waits.
  if (application != nullptr) application->ProcessPendingEvents();
  if (work != nullptr && *work) (*work)();
  window->SetStateBits(GabSplashScreenWindow::kWorkDone);
  // The repeater's receivers (the window's minimum-time receiver among them, and the monitor's
  // periodic work) run here until the window may go.
  while (!window->IsFinished()) {
    if (application != nullptr) application->ProcessPendingEvents();
    GSendRepeaterSignal();
  }
  if (application != nullptr && window->GetBlockedObject() == application) application->EndModal(window);
  if (deleteLater) {
    window->DeleteLater();
  } else {
    delete window;
  }
  mShown = true;
}
