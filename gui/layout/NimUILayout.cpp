/*
 * Default layout answers plus the arithmetic that places one item in a cell and shares one extent
 * among several. Placement settles the width first, since a wrapping item's height depends on it,
 * then the height, and ends in the item's own SetGeometry. Sharing works on each item's change
 * from its current size and never returns less than an item's minimum, so the sizes can add up to
 * more than the room available.
 */
#include "gui/layout/NimUILayout.h"

#include <algorithm>
#include <cstddef>

void NimUILayout::GetPreferredSize(int32_t* width, int32_t* height) { GetMinimumSize(width, height); }

bool NimUILayout::HasHeightForWidth() { return false; }

int32_t NimUILayout::HeightForWidth(int32_t) { return -1; }

void NimUILayout::SetAlignment(int32_t horizontal, int32_t vertical) {
  mHorizontalAlignment = horizontal;
  mVerticalAlignment = vertical;
}

void NimUILayout::GetAlignment(int32_t* horizontal, int32_t* vertical) const {
  if (horizontal != nullptr) *horizontal = mHorizontalAlignment;
  if (vertical != nullptr) *vertical = mVerticalAlignment;
}

namespace {
bool KeepsExtent(int32_t alignment) {
  return alignment == NimUILayout::kAlignCentreMinimum || alignment == NimUILayout::kAlignCentreCurrent;
}

// Centres an extent in a cell: the start moves by half the difference, rounded towards the cell's
// start either way.
int32_t CentredStart(int32_t start, int32_t cell, int32_t extent) {
  if (cell > extent) return start + (cell - extent) / 2;
  // With start 0, cell 10 and extent 15 the start becomes -2, so 2 stick out before the cell and 3
  // after it.
  return start - (extent - cell) / 2;
}
}  // namespace

void NimUILayout::PlaceItem(NimUILayout* item, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (item == nullptr) return;
  int32_t minimumWidth = 0;
  int32_t minimumHeight = 0;
  item->GetMinimumSize(&minimumWidth, &minimumHeight);
  int32_t horizontal = 0;
  int32_t vertical = 0;
  item->GetAlignment(&horizontal, &vertical);

  int32_t width = x1 - x0;
  int32_t x = x0;
  // The reported minimum serves both centring codes, because an item that keeps its current extent
  // reports that extent as its minimum.
  if (KeepsExtent(horizontal) && width != minimumWidth) {
    x = CentredStart(x0, width, minimumWidth);
    width = minimumWidth;
  }
  // Asked at the width just settled, not the cell's width. The check keeps the -1 of
  // HeightForWidthOf from being used as a height.
  const int32_t wanted = item->HasHeightForWidth() ? HeightForWidthOf(item, width) : minimumHeight;
  int32_t height = y1 - y0;
  int32_t y = y0;
  if (KeepsExtent(vertical) && height != wanted) {
    y = CentredStart(y0, height, wanted);
    height = wanted;
  }
  item->SetGeometry(x, y, width, height);
}

int32_t NimUILayout::HeightForWidthOf(NimUILayout* item, int32_t width) {
  if (item == nullptr || !item->HasHeightForWidth()) return -1;
  int32_t horizontal = 0;
  int32_t vertical = 0;
  item->GetAlignment(&horizontal, &vertical);
  if (KeepsExtent(horizontal) || vertical == kAlignCentreCurrent) {
    int32_t minimumWidth = 0;
    int32_t minimumHeight = 0;
    item->GetMinimumSize(&minimumWidth, &minimumHeight);
    return minimumHeight;
  }
  return item->HeightForWidth(width);
}

std::vector<int32_t> NimUILayout::DistributeByWeights(const std::vector<int32_t>& minimums,
                                                      const std::vector<int32_t>& currentSizes,
                                                      const std::vector<int32_t>& weights, int32_t available) {
  const size_t count = std::max({minimums.size(), currentSizes.size(), weights.size()});
  auto at = [](const std::vector<int32_t>& values, size_t index) { return index < values.size() ? values[index] : 0; };
  std::vector<int64_t> minimum(count);
  std::vector<int64_t> current(count);
  std::vector<int64_t> weight(count);
  int64_t totalCurrent = 0;
  int64_t totalWeight = 0;
  for (size_t i = 0; i < count; ++i) {
    minimum[i] = at(minimums, i);
    // A current size below the minimum is raised first, so the difference shared out below is
    // measured from sizes that are already allowed.
    current[i] = std::max<int64_t>(at(currentSizes, i), minimum[i]);
    weight[i] = at(weights, i);
    totalCurrent += current[i];
    totalWeight += weight[i];
  }
  const int64_t initialDelta = static_cast<int64_t>(available) - totalCurrent;
  std::vector<int64_t> result(current);
  std::vector<bool> pinned(count, false);

  // Each pass either pins another item or is the last, so there are at most count + 1 passes.
  int64_t delta = initialDelta;
  for (size_t pass = 0; pass <= count; ++pass) {
    // Each pass starts over from the full difference. A pinned item has given up current -
    // minimum, which the others no longer have to lose: minimums 50 and 10, currents 60 and 60,
    // equal weights and 80 available pin the first at 50, and the second then loses 30 and ends at
    // 30.
    delta = initialDelta;
    int64_t remainingWeight = totalWeight;
    for (size_t i = 0; i < count; ++i) {
      if (!pinned[i]) continue;
      delta += current[i] - minimum[i];
      remainingWeight -= weight[i];
    }
    bool pinnedMore = false;
    for (size_t i = 0; i < count; ++i) {
      if (weight[i] == 0 || pinned[i]) continue;
      // Dividing what is left by the weight left makes the rounded shares add up exactly: 10 over
      // three weights of 1 gives 3, 3 and 4. The product is taken in 64 bits, where 32 could
      // overflow.
      const int64_t share = remainingWeight != 0 ? delta * weight[i] / remainingWeight : 0;
      if (current[i] + share <= minimum[i]) {
        pinned[i] = true;
        pinnedMore = true;
        result[i] = minimum[i];
      } else {
        result[i] = current[i] + share;
      }
      delta -= share;
      remainingWeight -= weight[i];
    }
    if (!pinnedMore) break;
  }

  // The last weight-0 item takes all of a surplus. A shortage moves on once an item is at its
  // minimum: currents 40 and 30, minimums 10 and 30 available give 10 to the last and 20 to the
  // first.
  for (size_t k = count; k-- > 0;) {
    if (weight[k] != 0) continue;
    if (minimum[k] < current[k] + delta) {
      result[k] = current[k] + delta;
      delta = 0;
    } else {
      result[k] = minimum[k];
      delta += current[k] - minimum[k];
    }
  }
  std::vector<int32_t> sizes(count);
  for (size_t i = 0; i < count; ++i) sizes[i] = static_cast<int32_t>(result[i]);
  return sizes;
}
