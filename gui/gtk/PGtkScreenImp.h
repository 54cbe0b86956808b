#pragma once

#include "gui/screen/NimUIScreenImp.h"

// The monitors of the default GDK display and the pointer's position on it.
class PGtkScreenImp : public NimUIScreenImp {
 public:
  std::vector<NimUIMonitor> GetMonitors() const override;
  NimUIPoint GetCursorPosition() const override;
};
