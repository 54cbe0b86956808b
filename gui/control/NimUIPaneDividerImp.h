#pragma once

#include <cstdint>

#include "gui/core/NimUIGeometry.h"

class NimUIPane;

// The divider interface of a pane imp: an etched line, vertical (orientation 0) or horizontal (1),
// whose preferred size is 2 x 2.
class NimUIPaneDividerImp {
 public:
  virtual ~NimUIPaneDividerImp() = default;
  virtual void Create(NimUIPane* superPane, const NimUIRect& rect, int32_t orientation) = 0;
};
