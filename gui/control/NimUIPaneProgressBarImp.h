#pragma once

#include "gui/core/NimUIGeometry.h"

class NimUIPane;

// The progress-bar interface of a pane imp. The native range is fixed at 0 .. 65535 and a value
// is placed with NimUIPaneProgressBar::PositionFor, the same rule on every back end; the maximum
// (100 until set) is only the scale of later values.
class NimUIPaneProgressBarImp {
 public:
  virtual ~NimUIPaneProgressBarImp() = default;
  virtual void Create(NimUIPane* superPane, const NimUIRect& rect) = 0;
  virtual void SetValue(float value) = 0;
  virtual void SetMaximum(float maximum) = 0;
  // A moving bar that shows work without a known end, stepping every 100 ms.
  virtual void StartIndeterminate() = 0;
  virtual float GetMaximum() const = 0;
};
