#pragma once

#include "gui/model/NimUITreeSelector.h"

class NimUITreeSelection;

// One node at most: a click, or a navigation key without modifiers, selects the target alone.
// Knows no commands.
class NimUISingleTreeSelector : public NimUITreeSelector {
 public:
  // The selection is not owned; without one nothing is handled.
  explicit NimUISingleTreeSelector(NimUITreeSelection* selection) : mSelection(selection) {}

  bool HandleClick(const std::vector<NimUITreePath>& rows, int32_t viewIndex, const NimUIClickRecord& click) override;
  bool HandleNavigationKey(const std::vector<NimUITreePath>& rows, int32_t viewIndex,
                           const NimUIKeyRecord& key) override;
  bool UpdateCommandStatus(const std::vector<NimUITreePath>& rows, NimUIMenuItem* item) override;
  bool ExecuteCommand(const std::vector<NimUITreePath>& rows, NimUIEvent* event) override;

 private:
  NimUITreeSelection* mSelection;
};
