#pragma once

#include "gui/core/NimUIGeometry.h"

class NimUIPane;

// The custom-pane interface of a pane imp: a plain native window that the pane paints itself.
class NimUIPaneCustomImp {
 public:
  virtual ~NimUIPaneCustomImp() = default;
  virtual void Create(NimUIPane* superPane, const NimUIRect& rect) = 0;
  // The extent the control reports as its preferred size from now on (1 x 1 until set).
  virtual void SetBestRect(const NimUIRect& rect) = 0;
};
