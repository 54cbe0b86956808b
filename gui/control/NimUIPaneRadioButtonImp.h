#pragma once

#include <cstdint>

#include "gui/core/NimUIGeometry.h"

class NimUIPane;

// The radio-button interface of a pane imp. States as the check box's: 0 off, 1 on, 2 mixed
// (several buttons of a group stand for the value; desktops draw it unchecked). On a click the
// control marks itself on and then reports the hit to the pane.
class NimUIPaneRadioButtonImp {
 public:
  virtual ~NimUIPaneRadioButtonImp() = default;
  virtual void Create(NimUIPane* superPane, const NimUIRect& rect) = 0;
  // Values other than 0, 1 and 2 change nothing.
  virtual void SetState(int32_t state) = 0;
  virtual int32_t GetState() const = 0;
};
