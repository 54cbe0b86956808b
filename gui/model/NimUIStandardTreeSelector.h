#pragma once

#include "gui/model/NimUIPlatformTreeSelectorImp.h"

class NimUITreeSelection;

// The desktop's tree selection rules, the same under every window system: clicks as in a list;
// Up and Down as in a list; Left selects the target alone while exactly
// one node is selected, whatever the modifiers; other keys are not handled.
class NimUIStandardTreeSelector : public NimUIPlatformTreeSelectorImp {
 public:
  // The selection is not owned; without one nothing is handled.
  explicit NimUIStandardTreeSelector(NimUITreeSelection* selection) : mSelection(selection) {}

  bool HandleClick(const std::vector<NimUITreePath>& rows, int32_t viewIndex, const NimUIClickRecord& click) override;
  bool HandleNavigationKey(const std::vector<NimUITreePath>& rows, int32_t viewIndex,
                           const NimUIKeyRecord& key) override;

 private:
  NimUITreeSelection* mSelection;
};
