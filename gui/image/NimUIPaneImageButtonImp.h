#pragma once

#include "gui/core/NimUIGeometry.h"

class NimUIPane;

// The image-button interface of a pane imp: a native control that the button paints entirely
// from its state images and whose mouse input reaches the pane.
class NimUIPaneImageButtonImp {
 public:
  virtual ~NimUIPaneImageButtonImp() = default;
  // Creates the control inside the super-pane's native window, at the rectangle.
  virtual void Create(NimUIPane* superPane, const NimUIRect& rect) = 0;
};
