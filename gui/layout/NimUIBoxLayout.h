#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/layout/NimUIContainingLayout.h"

class NimUIPane;

// Lines its items up in one row (orientation 0) or one column (any other value). Items of weight 0
// keep their minimum length along the box; weighted items share the rest in proportion to their
// weights. An item of weight 0 and minimum length 0 is empty: it takes no spacing.
class NimUIBoxLayout : public NimUIContainingLayout {
 public:
  NimUIBoxLayout(int32_t orientation, int32_t margin, int32_t spacing);
  ~NimUIBoxLayout() override;

  // The box owns the layout; null is ignored.
  void AddLayout(NimUILayout* layout, int32_t weight);
  void AddPane(NimUIPane* pane, int32_t weight, int32_t horizontalAlignment, int32_t verticalAlignment);

  void SetGeometry(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void GetMinimumSize(int32_t* width, int32_t* height) override;
  bool HasHeightForWidth() override;
  int32_t HeightForWidth(int32_t width) override;

  bool IsVertical() const { return mOrientation != 0; }
  int32_t CountItems() const { return static_cast<int32_t>(mItems.size()); }

 private:
  struct Extent {
    int32_t along;
    int32_t across;
  };
  // Every item's minimum, along and across the box.
  std::vector<Extent> MinimumExtents();
  // The length rule of the minimum size, over the items' lengths along the box.
  int32_t MinimumLength(const std::vector<Extent>& extents) const;
  // The weight-0 lengths, the spacing between non-empty items and the margins.
  int32_t FixedLength(const std::vector<Extent>& extents) const;
  // What each item gets along the box out of `length`: weight-0 items their minimum, weighted
  // items their ceil share of the rest, never below 0.
  std::vector<int32_t> ShareLength(const std::vector<Extent>& extents, int32_t length) const;

  int32_t mOrientation;
  std::vector<std::unique_ptr<NimUILayout>> mItems;
  std::vector<int32_t> mWeights;
  int32_t mWeightSum;
};
