#pragma once

#include <cstdint>
#include <memory>

#include "gui/window/NimUIWindow.h"

class GauWindow_Repeater;

// The base of every window of the monitor. It adds a fast repeater that calls RepeaterTick from
// the event loop, so that long work (an import, a wait for the watchdog) can run in small steps
// without a thread; it keeps the framework's own geometry saving off; and tool windows (kinds 3
// and 4) take their frame from a stored "Geometry" group when there is one.
class GauWindow : public NimUIWindow {
 public:
  GauWindow(uint32_t attributes, uint32_t windowID);
  // A running repeater is stopped before the window goes.
  ~GauWindow() override;

  // Ticks about every 0.01 s, also while events wait. Starting a running repeater does not
  // restart it; stopping a stopped one does nothing.
  void StartRepeater();
  void StopRepeater();
  bool IsRepeaterRunning() const;

  // Called on every tick of the window's repeater; a tick that comes while an earlier one still
  // runs (inside a modal loop it opened) is dropped.
  virtual void RepeaterTick() {}

 private:
  std::unique_ptr<GauWindow_Repeater> mRepeater;
};
