#pragma once

#include <cstdint>

#include "gui/repeater/NimUIRepeaterBase.h"

// Emits the base library's repeater signal (101) on every tick, so that the tools that poll the
// server run on the user-interface thread.
class RepeaterSenderHelper : public NimUIRepeaterBase {
 public:
  RepeaterSenderHelper();
  ~RepeaterSenderHelper() override;

  void Tick() override;

  // First delay and interval both the given seconds, busy or idle.
  void Start(double seconds);
  void Stop();
  bool IsRunning() const { return mRunning; }

 private:
  int32_t mReentrancy;
  bool mRunning;
};
