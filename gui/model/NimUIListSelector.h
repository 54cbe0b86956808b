#pragma once

#include <cstdint>
#include <vector>

#include "gui/core/NimUIInputRecords.h"

class NimUIEvent;
class NimUIMenuItem;

// How clicks, navigation keys and the select-all and deselect-all commands change a list view's
// selection. Rows are the model rows in display order; a view index is a position in them, -1 for
// none (a click below the last row); another position throws std::out_of_range. Each answer tells
// whether the selector handled the input.
class NimUIListSelector {
 public:
  NimUIListSelector() = default;
  NimUIListSelector(const NimUIListSelector&) = delete;
  NimUIListSelector& operator=(const NimUIListSelector&) = delete;
  virtual ~NimUIListSelector() = default;

  virtual bool HandleClick(const std::vector<int32_t>& rows, int32_t viewIndex, const NimUIClickRecord& click) = 0;
  // An Up or Down arrow; the view index is the position to move to.
  virtual bool HandleNavigationKey(const std::vector<int32_t>& rows, int32_t viewIndex, const NimUIKeyRecord& key) = 0;
  // Enables or disables the item when it carries a command the selector knows.
  virtual bool UpdateCommandStatus(const std::vector<int32_t>& rows, NimUIMenuItem* item) = 0;
  virtual bool ExecuteCommand(const std::vector<int32_t>& rows, NimUIEvent* event) = 0;
};
