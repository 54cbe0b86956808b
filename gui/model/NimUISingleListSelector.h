#pragma once

#include "gui/model/NimUIListSelector.h"

class NimUIListSelection;

// One row at most: a click, or a navigation key without modifiers, selects the target alone.
// Knows no commands.
class NimUISingleListSelector : public NimUIListSelector {
 public:
  // The selection is not owned; without one nothing is handled.
  explicit NimUISingleListSelector(NimUIListSelection* selection) : mSelection(selection) {}

  bool HandleClick(const std::vector<int32_t>& rows, int32_t viewIndex, const NimUIClickRecord& click) override;
  bool HandleNavigationKey(const std::vector<int32_t>& rows, int32_t viewIndex, const NimUIKeyRecord& key) override;
  bool UpdateCommandStatus(const std::vector<int32_t>& rows, NimUIMenuItem* item) override;
  bool ExecuteCommand(const std::vector<int32_t>& rows, NimUIEvent* event) override;

 private:
  NimUIListSelection* mSelection;
};
