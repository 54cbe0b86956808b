#pragma once

#include <cstdint>

#include "gui/layout/NimUIPaneLayout.h"

// The layout that editor panes and dialogs wrap around text fields, lists and trees: it places its
// pane like NimUIPaneLayout but never asks for more width than twice its margin plus 5, so a long
// text or a wide list can shrink with its window instead of widening it.
class GauLimiterLayout : public NimUIPaneLayout {
 public:
  GauLimiterLayout(NimUIPane* pane, int32_t horizontalAlignment, int32_t verticalAlignment)
      : NimUIPaneLayout(pane, horizontalAlignment, verticalAlignment) {}

  void GetMinimumSize(int32_t* width, int32_t* height) override;
};
