#pragma once

#include "gui/model/NimUIPlatformListSelectorImp.h"

class NimUIListSelection;

// The desktop's list selection rules, the same under every window system: a plain click selects
// one row, Control toggles, Shift selects the range from the anchor, Control+Shift adds it; Up and
// Down select the target alone, or with Shift the range from the anchor.
class NimUIStandardListSelector : public NimUIPlatformListSelectorImp {
 public:
  // The selection is not owned; without one nothing is handled.
  explicit NimUIStandardListSelector(NimUIListSelection* selection) : mSelection(selection) {}

  bool HandleClick(const std::vector<int32_t>& rows, int32_t viewIndex, const NimUIClickRecord& click) override;
  // Every key code is treated alike.
  bool HandleNavigationKey(const std::vector<int32_t>& rows, int32_t viewIndex, const NimUIKeyRecord& key) override;

 private:
  NimUIListSelection* mSelection;
};
