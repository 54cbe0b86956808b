#pragma once

#include "gui/core/NimUIGeometry.h"

class NimUIPane;

// The separator interface of a pane imp: an empty area that takes presses and prefers its current size.
class NimUIPaneSeparatorImp {
 public:
  virtual ~NimUIPaneSeparatorImp() = default;
  virtual void Create(NimUIPane* superPane, const NimUIRect& rect) = 0;
};
