/*
 * Works in lengths along and across the box, so a row and a column share the same arithmetic.
 * Sizing and placing both start from freshly read item minimums, put in the heights that depend on
 * a width, and then either add up a minimum length or divide a given one by weight. Items and
 * weights sit in parallel vectors under one index.
 */
#include "gui/layout/NimUIBoxLayout.h"

#include <algorithm>
#include <cstddef>

#include "gui/layout/NimUIPaneLayout.h"

namespace {
// Rounds up for a value of at least 0 and a divisor above 0: 10 over 3 gives 4, and 4 * 3 covers
// the 10. Callers must skip weight 0, which would divide by zero.
int32_t CeilDiv(int32_t value, int32_t divisor) { return (value + divisor - 1) / divisor; }

// The ceil share of `extra` for `weight` out of `remaining`, never below 0: a box squeezed below its
// minimum gives its weighted items nothing rather than negative sizes.
int32_t CeilShare(int32_t extra, int32_t weight, int32_t remaining) {
  if (remaining <= 0) return 0;
  // Widened to 64 bits because the product of extra and weight can exceed 32 bits.
  const int64_t share = (static_cast<int64_t>(extra) * weight + remaining - 1) / remaining;
  return static_cast<int32_t>(std::max<int64_t>(0, share));
}
}  // namespace

NimUIBoxLayout::NimUIBoxLayout(int32_t orientation, int32_t margin, int32_t spacing)
    : NimUIContainingLayout(margin, spacing), mOrientation(orientation), mWeightSum(0) {}

NimUIBoxLayout::~NimUIBoxLayout() = default;

void NimUIBoxLayout::AddLayout(NimUILayout* layout, int32_t weight) {
  if (layout == nullptr) return;
  mItems.emplace_back(layout);
  mWeights.push_back(weight);
  mWeightSum += weight;
}

void NimUIBoxLayout::AddPane(NimUIPane* pane, int32_t weight, int32_t horizontalAlignment, int32_t verticalAlignment) {
  AddLayout(new NimUIPaneLayout(pane, horizontalAlignment, verticalAlignment), weight);
}

std::vector<NimUIBoxLayout::Extent> NimUIBoxLayout::MinimumExtents() {
  std::vector<Extent> extents(mItems.size());
  for (size_t i = 0; i < mItems.size(); ++i) {
    int32_t width = 0;
    int32_t height = 0;
    mItems[i]->GetMinimumSize(&width, &height);
    extents[i] = IsVertical() ? Extent{height, width} : Extent{width, height};
  }
  return extents;
}

// The unit is the largest length per point of weight that a weighted item needs. Lengths 10 and 30
// with weights 1 and 2 need 10 and 15 per point; at 15 the items get 15 and 30, 45 in all. Callers
// add the margins.
int32_t NimUIBoxLayout::MinimumLength(const std::vector<Extent>& extents) const {
  int32_t unit = 0;
  int32_t fixed = 0;
  int32_t empty = 0;
  int32_t weighted = 0;
  for (size_t i = 0; i < extents.size(); ++i) {
    if (mWeights[i] != 0) {
      unit = std::max(unit, CeilDiv(extents[i].along, mWeights[i]));
      ++weighted;
    } else {
      fixed += extents[i].along;
      if (extents[i].along == 0) ++empty;
    }
  }
  // With unit 0 the weighted items have no length at the minimum either, so they take no spacing.
  if (unit == 0) empty += weighted;
  const int32_t gaps = std::max(0, static_cast<int32_t>(extents.size()) - empty - 1);
  return fixed + unit * mWeightSum + GetSpacing() * gaps;
}

// Unlike in MinimumLength, a weighted item counts as non-empty even at minimum 0, since it may
// receive a share and then needs its gap.
int32_t NimUIBoxLayout::FixedLength(const std::vector<Extent>& extents) const {
  int32_t fixed = 0;
  int32_t nonEmpty = 0;
  for (size_t i = 0; i < extents.size(); ++i) {
    if (mWeights[i] == 0) fixed += extents[i].along;
    if (mWeights[i] != 0 || extents[i].along != 0) ++nonEmpty;
  }
  return fixed + GetSpacing() * std::max(0, nonEmpty - 1) + 2 * GetMargin();
}

std::vector<int32_t> NimUIBoxLayout::ShareLength(const std::vector<Extent>& extents, int32_t length) const {
  int32_t extra = length - FixedLength(extents);
  int32_t remaining = mWeightSum;
  std::vector<int32_t> lengths(extents.size());
  for (size_t i = 0; i < extents.size(); ++i) {
    if (mWeights[i] == 0) {
      lengths[i] = extents[i].along;
      continue;
    }
    // Each share comes out of what the earlier ones left, so rounding up adds no excess: 10 over
    // weights 1, 1 and 1 gives 4, 3 and 3.
    const int32_t share = CeilShare(extra, mWeights[i], remaining);
    lengths[i] = share;
    extra -= share;
    remaining -= mWeights[i];
  }
  return lengths;
}

void NimUIBoxLayout::GetMinimumSize(int32_t* width, int32_t* height) {
  std::vector<Extent> extents = MinimumExtents();
  if (IsVertical()) {
    int32_t widest = 0;
    for (const Extent& extent : extents) widest = std::max(widest, extent.across);
    for (size_t i = 0; i < mItems.size(); ++i) {
      if (mItems[i]->HasHeightForWidth()) extents[i].along = HeightForWidthOf(mItems[i].get(), widest);
    }
  } else {
    int32_t unit = 0;
    for (size_t i = 0; i < mItems.size(); ++i) {
      if (mWeights[i] != 0) unit = std::max(unit, CeilDiv(extents[i].along, mWeights[i]));
    }
    // A weighted item is measured at its width in a row of minimum length, which may exceed its
    // own minimum. Weight-0 items stay at their minimum width, so their minimum height stands.
    for (size_t i = 0; i < mItems.size(); ++i) {
      if (mWeights[i] != 0 && mItems[i]->HasHeightForWidth()) {
        extents[i].across = HeightForWidthOf(mItems[i].get(), unit * mWeights[i]);
      }
    }
  }
  int32_t across = 0;
  for (const Extent& extent : extents) across = std::max(across, extent.across);
  const int32_t length = MinimumLength(extents) + 2 * GetMargin();
  across += 2 * GetMargin();
  if (width != nullptr) *width = IsVertical() ? across : length;
  if (height != nullptr) *height = IsVertical() ? length : across;
}

void NimUIBoxLayout::SetGeometry(int32_t x, int32_t y, int32_t width, int32_t height) {
  const int32_t margin = GetMargin();
  std::vector<Extent> extents = MinimumExtents();
  // In a column the heights must be known at the real inner width before sharing, since weight-0
  // items get exactly these lengths.
  if (IsVertical()) {
    for (size_t i = 0; i < mItems.size(); ++i) {
      if (mItems[i]->HasHeightForWidth()) extents[i].along = HeightForWidthOf(mItems[i].get(), width - 2 * margin);
    }
  }
  const std::vector<int32_t> lengths = ShareLength(extents, IsVertical() ? height : width);
  int32_t px = x + margin;
  int32_t py = y + margin;
  const int32_t innerWidth = width - 2 * margin;
  const int32_t innerHeight = height - 2 * margin;
  for (size_t i = 0; i < mItems.size(); ++i) {
    const int32_t length = lengths[i];
    if (IsVertical()) {
      PlaceItem(mItems[i].get(), px, py, px + innerWidth, py + length);
      if (length != 0) py += length + GetSpacing();
    } else {
      PlaceItem(mItems[i].get(), px, py, px + length, py + innerHeight);
      if (length != 0) px += length + GetSpacing();
    }
  }
}

bool NimUIBoxLayout::HasHeightForWidth() {
  for (size_t i = 0; i < mItems.size(); ++i) {
    // In a row a weight-0 item keeps its minimum width whatever the box gets, so its height cannot
    // vary with the box's width.
    if ((IsVertical() || mWeights[i] != 0) && mItems[i]->HasHeightForWidth()) return true;
  }
  return false;
}

int32_t NimUIBoxLayout::HeightForWidth(int32_t width) {
  const int32_t margin = GetMargin();
  std::vector<Extent> extents = MinimumExtents();
  if (IsVertical()) {
    const int32_t inner = std::max(0, width - 2 * margin);
    for (size_t i = 0; i < mItems.size(); ++i) {
      if (mItems[i]->HasHeightForWidth()) extents[i].along = HeightForWidthOf(mItems[i].get(), inner);
    }
    return MinimumLength(extents) + 2 * margin;
  }
  // The full width goes in because FixedLength takes off the margins. SetGeometry shares a row the
  // same way, so heights are measured at the widths the items will get.
  const std::vector<int32_t> lengths = ShareLength(extents, width);
  int32_t tallest = 0;
  for (size_t i = 0; i < mItems.size(); ++i) {
    int32_t itemHeight = extents[i].across;
    if (mWeights[i] != 0 && mItems[i]->HasHeightForWidth()) itemHeight = HeightForWidthOf(mItems[i].get(), lengths[i]);
    tallest = std::max(tallest, itemHeight);
  }
  return tallest + 2 * margin;
}
