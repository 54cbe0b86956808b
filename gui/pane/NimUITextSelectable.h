#pragma once

#include <cstdint>

// A pane whose text can be selected: Tab traversal selects the whole text of the data entry field
// it moves to.
class NimUITextSelectable {
 public:
  virtual ~NimUITextSelectable() = default;
  // `to` -1 stands for the end of the text.
  virtual void SelectText(int32_t from, int32_t to) = 0;
};
