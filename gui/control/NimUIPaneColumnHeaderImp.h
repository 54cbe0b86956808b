#pragma once

#include "gui/core/NimUIGeometry.h"

class NimUIPane;

// The column-header interface of a pane imp: a header of one column whose title is the pane's text; it prefers the
// extent of its title, or its current size without one.
class NimUIPaneColumnHeaderImp {
 public:
  virtual ~NimUIPaneColumnHeaderImp() = default;
  virtual void Create(NimUIPane* superPane, const NimUIRect& rect) = 0;
};
