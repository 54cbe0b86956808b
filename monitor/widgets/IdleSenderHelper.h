#pragma once

#include <cstdint>

#include "gui/repeater/NimUIIdleRepeater.h"

// Emits the base library's idle signal (100) while the user interface has nothing to do, so that
// non-window code (the update schedule) runs on the user-interface thread.
class IdleSenderHelper : public NimUIIdleRepeater {
 public:
  explicit IdleSenderHelper(double interval);

  void Action() override;

 private:
  int32_t mReentrancy;
};
