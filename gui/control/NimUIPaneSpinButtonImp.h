#pragma once

#include "gui/core/NimUIGeometry.h"

class NimUIPane;

// The spin-button interface of a pane imp: an up and a down arrow; each press steps the pane by +1 (up) or -1 (down).
class NimUIPaneSpinButtonImp {
 public:
  virtual ~NimUIPaneSpinButtonImp() = default;
  virtual void Create(NimUIPane* superPane, const NimUIRect& rect) = 0;
};
