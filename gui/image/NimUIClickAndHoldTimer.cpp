/*
 * Opens a button's menu when the shared one-shot timer fires. The button has to be set by then,
 * since without one the action does nothing.
 */
#include "gui/image/NimUIClickAndHoldTimer.h"

#include <memory>

#include "gui/image/NimUIPaneImageMenuButton.h"

namespace {
// A local static is made on the first call, so no order of static initialisation matters.
std::unique_ptr<NimUIClickAndHoldTimer>& Instance() {
  static std::unique_ptr<NimUIClickAndHoldTimer> instance;
  return instance;
}
}  // namespace

NimUIClickAndHoldTimer::NimUIClickAndHoldTimer() : NimUIOneShotTimer(kDelay), mButton(nullptr) {}

NimUIClickAndHoldTimer* NimUIClickAndHoldTimer::Get() {
  if (Instance() == nullptr) Instance() = std::make_unique<NimUIClickAndHoldTimer>();
  return Instance().get();
}

void NimUIClickAndHoldTimer::Reset() { Instance().reset(); }

NimUIClickAndHoldTimer* NimUIClickAndHoldTimer::Find() { return Instance().get(); }

void NimUIClickAndHoldTimer::Action() {
  NimUIPaneImageMenuButton* button = mButton;
  if (button != nullptr) button->ShowMenu();
}
