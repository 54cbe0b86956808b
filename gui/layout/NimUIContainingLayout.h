#pragma once

#include <cstdint>

#include "gui/layout/NimUILayout.h"

// The base of layouts that hold items: a margin kept free on every side of the layout's rectangle
// and the spacing between neighbouring items.
class NimUIContainingLayout : public NimUILayout {
 public:
  NimUIContainingLayout(int32_t margin, int32_t spacing) : mMargin(margin), mSpacing(spacing) {}

  int32_t GetMargin() const { return mMargin; }
  int32_t GetSpacing() const { return mSpacing; }
  void SetMargin(int32_t margin) { mMargin = margin; }

 private:
  int32_t mMargin;
  int32_t mSpacing;
};
