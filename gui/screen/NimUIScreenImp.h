#pragma once

#include <cstdint>

#include "gui/core/NimUIGeometry.h"

// The platform's view of the monitors, in screen pixels. Monitors are numbered in the platform's
// enumeration order from 0.
class NimUIScreenImp {
 public:
  NimUIScreenImp() = default;
  NimUIScreenImp(const NimUIScreenImp&) = delete;
  NimUIScreenImp& operator=(const NimUIScreenImp&) = delete;
  virtual ~NimUIScreenImp() = default;

  virtual int32_t CountMonitors() const = 0;
  // The whole monitor, task bars included; empty for a number beyond the last monitor.
  virtual NimUIRect GetMonitorRect(int32_t index) const = 0;
  // The single screen's size, and the part of it left for windows once the task bars are off.
  virtual NimUIRect GetScreenSize() const = 0;
  virtual NimUIRect GetSystemWorkArea() const = 0;
  virtual NimUIPoint GetCursorPosition() const = 0;
};
