#pragma once

#include "gui/core/NimUIGeometry.h"

class NimUIPane;

// The labelled-group interface of a pane imp: a titled frame around the group's sub-panes. The
// title is the pane's text; the content insets keep the sub-panes clear of the frame and title.
class NimUIPaneLabelledGroupImp {
 public:
  virtual ~NimUIPaneLabelledGroupImp() = default;
  virtual void Create(NimUIPane* superPane, const NimUIRect& rect) = 0;
};
