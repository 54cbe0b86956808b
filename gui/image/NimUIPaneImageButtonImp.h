#pragma once

#include <string>

#include "gui/core/NimUIGeometry.h"

class NimUIPane;

// The image-button interface of a pane imp: a native control that the button paints entirely
// from its state images and whose mouse input reaches the pane.
class NimUIPaneImageButtonImp {
 public:
  virtual ~NimUIPaneImageButtonImp() = default;
  // Creates the control inside the super-pane's native window, at the rectangle.
  virtual void Create(NimUIPane* superPane, const NimUIRect& rect) = 0;
  // What names the button: shown in place of the images while it has none (the imp's best rect
  // is then the room it needs) and given to assistive technology.
  virtual void SetTitle(const std::u16string& title) { (void)title; }
};
