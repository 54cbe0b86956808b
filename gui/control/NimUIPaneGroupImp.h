#pragma once

#include "gui/core/NimUIGeometry.h"

class NimUIPane;

// The group-frame interface of a pane imp: an etched frame around its sub-panes, without a title.
class NimUIPaneGroupImp {
 public:
  virtual ~NimUIPaneGroupImp() = default;
  virtual void Create(NimUIPane* superPane, const NimUIRect& rect) = 0;
};
