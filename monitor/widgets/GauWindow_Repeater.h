#pragma once

#include <cstdint>

#include "gui/repeater/NimUIRepeaterBase.h"

class GauWindow;

// The repeater of a GauWindow: ticks go to the window's RepeaterTick, one at a time.
class GauWindow_Repeater : public NimUIRepeaterBase {
 public:
  explicit GauWindow_Repeater(GauWindow* window);
  ~GauWindow_Repeater() override;

  void Tick() override;

  void Start();
  void Stop();
  bool IsRunning() const { return mRunning; }

 private:
  // 1 while no tick runs: a tick that finds it at 0 comes from inside an earlier one and is dropped.
  int32_t mReentrancy;
  GauWindow* mWindow;
  bool mRunning;
};
