#pragma once

#include <cstdint>

#include "gui/core/NimUIGeometry.h"

class NimUIPane;

// The state of a native scroll bar: the scrolled extent, the visible extent and the offset.
struct NimUIScrollBarValues {
  int32_t total = 0;
  int32_t page = 0;
  int32_t position = 0;

  bool operator==(const NimUIScrollBarValues& other) const {
    return total == other.total && page == other.page && position == other.position;
  }
  bool operator!=(const NimUIScrollBarValues& other) const { return !(*this == other); }
};

// The scroll-bar interface of a pane imp. The control keeps the position inside 0 .. total - page
// and tells the pane ValueEdited whenever its values change, by program or by the user. While the
// page covers the total the bar is disabled and reports the values last set.
class NimUIPaneScrollBarImp {
 public:
  virtual ~NimUIPaneScrollBarImp() = default;
  // Orientation 0 horizontal, 1 vertical.
  virtual void Create(NimUIPane* superPane, const NimUIRect& rect, int32_t orientation) = 0;
  virtual void SetValues(const NimUIScrollBarValues& values) = 0;
  virtual void GetValues(NimUIScrollBarValues* values) const = 0;
};
