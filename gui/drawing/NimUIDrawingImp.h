#pragma once

// The mark of a platform context that paints a pane (as opposed to an image); a pane's drawing
// sees its context through it.
class NimUIDrawingImp {
 public:
  virtual ~NimUIDrawingImp() = default;
};
