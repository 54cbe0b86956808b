#pragma once

#include "gui/repeater/NimUIOneShotTimer.h"

class NimUIPaneImageMenuButton;

// The 0.3-second wait after a press on a menu button that opens its menu when the button is held.
// One for the process: starting it for another button replaces the held one.
class NimUIClickAndHoldTimer : public NimUIOneShotTimer {
 public:
  static constexpr double kDelay = 0.3;

  NimUIClickAndHoldTimer();

  // Made on first use.
  static NimUIClickAndHoldTimer* Get();
  // Drops the timer; the next Get makes a new one (tests, program end).
  static void Reset();
  // The timer that exists, without making one.
  static NimUIClickAndHoldTimer* Find();

  void Action() override;
  void SetButton(NimUIPaneImageMenuButton* button) { mButton = button; }
  NimUIPaneImageMenuButton* GetButton() const { return mButton; }

 private:
  NimUIPaneImageMenuButton* mButton;
};
