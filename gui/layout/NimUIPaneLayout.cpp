/*
 * Lets a single pane take part in a layout by turning cells into pane frames and the pane's sizes
 * into layout sizes. Sizes go out with the margin added on both sides, and SetGeometry takes it
 * off again before framing the pane. The alignments set at construction decide whether the pane's
 * minimum, its present frame or nothing is reported.
 */
#include "gui/layout/NimUIPaneLayout.h"

#include <algorithm>

#include "gui/pane/NimUIPane.h"

NimUIPaneLayout::NimUIPaneLayout(NimUIPane* pane, int32_t horizontalAlignment, int32_t verticalAlignment)
    : NimUIContainingLayout(5, 5), mPane(pane), mEnabled(true) {
  SetAlignment(horizontalAlignment, verticalAlignment);
  SetMargin(0);
}

void NimUIPaneLayout::SetGeometry(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!mEnabled || mPane == nullptr) return;
  const int32_t margin = GetMargin();
  // With margin 5 a width of 10 leaves 0, while a width of 8 is used whole, so the margin never
  // makes an extent negative.
  if (width >= 2 * margin) {
    x += margin;
    width -= 2 * margin;
  }
  if (height >= 2 * margin) {
    y += margin;
    height -= 2 * margin;
  }
  mPane->SetFrameAdjusting(NimUIRect{y, x, y + height, x + width});
}

void NimUIPaneLayout::GetMinimumSize(int32_t* width, int32_t* height) {
  int32_t w = 0;
  int32_t h = 0;
  if (mEnabled) {
    if (mPane != nullptr) mPane->GetMinimumSize(&w, &h);
    int32_t horizontal = 0;
    int32_t vertical = 0;
    GetAlignment(&horizontal, &vertical);
    if (mPane != nullptr && horizontal == kAlignCentreCurrent) {
      w = mPane->GetFrame().Width();
      // The height follows the width the pane keeps; a vertical alignment code below can still
      // replace it.
      if (mPane->HasHeightForWidth()) h = mPane->HeightForWidth(w);
    } else if (horizontal == kAlignFillNoMinimum) {
      w = 0;
    }
    if (mPane != nullptr && vertical == kAlignCentreCurrent) {
      h = mPane->GetFrame().Height();
    } else if (vertical == kAlignFillNoMinimum) {
      h = 0;
    }
    // Added after the alignment codes, so an axis that asks for no room still reports twice the
    // margin.
    w += 2 * GetMargin();
    h += 2 * GetMargin();
  }
  if (width != nullptr) *width = w;
  if (height != nullptr) *height = h;
}

void NimUIPaneLayout::GetPreferredSize(int32_t* width, int32_t* height) {
  int32_t w = 0;
  int32_t h = 0;
  if (mEnabled) {
    if (mPane != nullptr) mPane->GetRestoreSize(&w, &h);
    w += 2 * GetMargin();
    h += 2 * GetMargin();
    int32_t minimumWidth = 0;
    int32_t minimumHeight = 0;
    GetMinimumSize(&minimumWidth, &minimumHeight);
    // Both sides of the comparison already include the margins.
    w = std::max(w, minimumWidth);
    h = std::max(h, minimumHeight);
  }
  if (width != nullptr) *width = w;
  if (height != nullptr) *height = h;
}

bool NimUIPaneLayout::HasHeightForWidth() { return mEnabled && mPane != nullptr && mPane->HasHeightForWidth(); }

int32_t NimUIPaneLayout::HeightForWidth(int32_t width) {
  return mPane != nullptr ? mPane->GetHeightForWidthOrNone(width) : -1;
}
