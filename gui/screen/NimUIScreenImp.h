#pragma once

#include <cstdint>
#include <vector>

#include "gui/core/NimUIGeometry.h"

// One monitor in screen pixels: its whole rectangle and the part left for windows once the task
// bars and panels are off.
struct NimUIMonitor {
  NimUIRect rect;
  NimUIRect workArea;
};

// The platform's view of the monitors, numbered in the platform's enumeration order from 0.
class NimUIScreenImp {
 public:
  NimUIScreenImp() = default;
  NimUIScreenImp(const NimUIScreenImp&) = delete;
  NimUIScreenImp& operator=(const NimUIScreenImp&) = delete;
  virtual ~NimUIScreenImp() = default;

  virtual std::vector<NimUIMonitor> GetMonitors() const = 0;
  virtual NimUIPoint GetCursorPosition() const = 0;
};
