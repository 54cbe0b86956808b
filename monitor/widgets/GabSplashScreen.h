#pragma once

#include <functional>

#include "monitor/widgets/GFlavorSplashScreen.h"

class GabSplashScreenWindow;

// The splash screen that the about-box module installs. It shows the splash window modal over the
// application while the start-up work runs, and keeps it up for at least its minimum time.
class GabSplashScreen : public GFlavorSplashScreen {
 public:
  GabSplashScreen() = default;

  // Runs the work under the splash; the window goes through the posted-event queue afterwards.
  void ShowWhile(const std::function<void()>& work) override;
  // The splash alone for its minimum time; the window is deleted at once.
  void Show() override;

  bool WasShown() const { return mShown; }

 private:
  void Run(const std::function<void()>* work, bool deleteLater);

  bool mShown = false;
};
