/*
 * Declares a separating line as a pane whose orientation is chosen at construction.
 */
#pragma once

#include <cstdint>

#include "gui/pane/NimUIPane.h"

class NimUIPaneDividerImp;

// An etched line between groups of controls ('divi').
class NimUIPaneDivider : public NimUIPane {
 public:
  // Both values reach the imp's Create unchanged, so they must agree with its numbering.
  static constexpr int32_t kVertical = 0;
  static constexpr int32_t kHorizontal = 1;

  NimUIPaneDivider(NimUIPane* superPane, uint32_t id, int32_t orientation);

  uint32_t GetPaneKind() const override;
  int32_t GetOrientation() const { return mOrientation; }

 private:
  int32_t mOrientation;
  NimUIPaneDividerImp* mDividerImp;
};
