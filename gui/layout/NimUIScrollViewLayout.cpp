/*
 * Divides a scroll view's rectangle by three inner edges: the vertical bar's left, the header's
 * bottom and the horizontal bar's top. Each edge comes from a pane's minimum size and is clamped
 * before any frame is set, so parts shrink to nothing instead of overlapping. The minimum size
 * stacks the same parts.
 */
#include "gui/layout/NimUIScrollViewLayout.h"

#include <algorithm>

#include "gui/control/NimUIPaneScrollBar.h"
#include "gui/pane/NimUIPane.h"

namespace {
// Clearing the outputs first makes a null pane count as 0 x 0, although callers reuse one pair of
// variables.
void MinimumOf(NimUIPane* pane, int32_t* width, int32_t* height) {
  *width = 0;
  *height = 0;
  if (pane != nullptr) pane->GetMinimumSize(width, height);
}
}  // namespace

void NimUIScrollViewLayout::SetVerticalBar(NimUIPaneScrollBar* bar) {
  if (bar == mVerticalBar) return;
  mVerticalBar = bar;
  UpdateCornerVisibility();
}

// SetHeader and SetCorner only store their pane, so this has to be called after them for the
// corner to follow.
void NimUIScrollViewLayout::UpdateCornerVisibility() {
  if (mCorner == nullptr) return;
  mCorner->SetVisible(mVerticalBar != nullptr && mHeader != nullptr);
}

void NimUIScrollViewLayout::SetGeometry(int32_t x, int32_t y, int32_t width, int32_t height) {
  const int32_t right = x + width;
  const int32_t bottom = y + height;
  int32_t w = 0;
  int32_t h = 0;
  int32_t barLeft = right;
  if (mVerticalBar != nullptr) {
    MinimumOf(mVerticalBar, &w, &h);
    barLeft = std::max(x, right - w);
  }
  int32_t headerBottom = y;
  if (mHeader != nullptr) {
    MinimumOf(mHeader, &w, &h);
    headerBottom = std::min(bottom, y + h);
  }
  int32_t barTop = bottom;
  if (mHorizontalBar != nullptr) {
    MinimumOf(mHorizontalBar, &w, &h);
    // The header wins over the bar: in a height of 30, a header of 20 leaves a bar of 15 only 10,
    // and the content nothing.
    barTop = std::max(headerBottom, bottom - h);
  }
  if (mHorizontalBar != nullptr) mHorizontalBar->SetFrame(NimUIRect{barTop, x, bottom, barLeft});
  if (mVerticalBar != nullptr) mVerticalBar->SetFrame(NimUIRect{headerBottom, barLeft, barTop, right});
  if (mContent != nullptr) mContent->SetFrame(NimUIRect{headerBottom, x, barTop, barLeft});
  if (mHeader != nullptr) {
    int32_t position = 0;
    if (mHorizontalBar != nullptr) {
      int32_t total = 0;
      int32_t page = 0;
      mHorizontalBar->GetState(&total, &page, &position);
    }
    // Only the left edge moves with the scroll position; the right edge stays at the vertical bar,
    // so the header grows wider by that amount.
    mHeader->SetFrame(NimUIRect{y, x - position, headerBottom, barLeft});
  }
  if (mCorner != nullptr && mHeader != nullptr && mVerticalBar != nullptr) {
    mCorner->SetFrame(NimUIRect{y, barLeft, headerBottom, right});
  }
}

void NimUIScrollViewLayout::GetMinimumSize(int32_t* width, int32_t* height) {
  int32_t w = 0;
  int32_t h = 0;
  int32_t totalWidth = 0;
  int32_t totalHeight = 0;
  if (mHeader != nullptr) {
    MinimumOf(mHeader, &w, &h);
    totalHeight = h;
    if (mContentWidthCounts) totalWidth = w;
  }
  MinimumOf(mContent, &w, &h);
  // With the default 100, a vertical bar 15 wide brings the width to 115. Content that is not set
  // also counts as the default.
  int32_t contentWidth = mContentWidthCounts && mContent != nullptr ? w : mDefaultContentWidth;
  int32_t contentHeight = mContentHeightCounts && mContent != nullptr ? h : mDefaultContentHeight;
  if (mVerticalBar != nullptr) {
    MinimumOf(mVerticalBar, &w, &h);
    contentWidth += w;
    contentHeight = std::max(contentHeight, h);
  }
  totalWidth = std::max(totalWidth, contentWidth);
  totalHeight += contentHeight;
  if (mHorizontalBar != nullptr) {
    MinimumOf(mHorizontalBar, &w, &h);
    totalWidth = std::max(totalWidth, w);
    totalHeight += h;
  }
  if (width != nullptr) *width = totalWidth;
  if (height != nullptr) *height = totalHeight;
}
