#pragma once

#include <functional>

// What the program asks of its splash screen: show it while the start-up work runs, or alone.
class GFlavorSplashScreen {
 public:
  virtual ~GFlavorSplashScreen() = default;
  virtual void ShowWhile(const std::function<void()>& work) = 0;
  virtual void Show() = 0;
};
