#pragma once

#include "gui/core/NimUIGeometry.h"

class NimUIPane;

// The busy-indicator interface of a pane imp. It makes no native control: its create operation answers false and the
// pane shows nothing through it.
class NimUIPaneBusyIndicatorImp {
 public:
  virtual ~NimUIPaneBusyIndicatorImp() = default;
  virtual bool Create(NimUIPane* superPane, const NimUIRect& rect) = 0;
};
