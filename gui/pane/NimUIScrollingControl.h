#pragma once

class NimUIPane;

// A control of kind 'scrb' that scrolls another pane; a focused pane that is clipped is scrolled
// into view through the panes such controls scroll.
class NimUIScrollingControl {
 public:
  virtual ~NimUIScrollingControl() = default;
  virtual NimUIPane* GetScrolledPane() const = 0;
};
