#pragma once

#include <cstdint>

#include "gui/core/NimUIGeometry.h"

class NimUIPane;

// The check-box interface of a pane imp: a three-state box (0 off, 1 on, 2 mixed). On a click the
// control advances its own state first (off to on, on to off, mixed to off) and then reports the
// hit to the pane, so that listeners read the new state.
class NimUIPaneCheckBoxImp {
 public:
  virtual ~NimUIPaneCheckBoxImp() = default;
  virtual void Create(NimUIPane* superPane, const NimUIRect& rect) = 0;
  // Values other than 1 and 2 show the box off.
  virtual void SetState(int32_t state) = 0;
  virtual int32_t GetState() const = 0;
};
