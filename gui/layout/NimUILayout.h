#pragma once

#include <cstdint>
#include <vector>

// What a pane asks of the layout that arranges its sub-panes: its minimum size, its height for a
// width, and to place its items in a rectangle of the pane's image, given as (x, y, width,
// height). Layouts nest: the items of a layout are layouts themselves, a single pane taking part
// wrapped in a NimUIPaneLayout.
//
// Alignment codes, per axis: 0 fills the cell; 1 keeps the item's minimum extent, centred; 2 keeps
// the item's current extent, centred (a pane item reports its frame as its minimum); 3 fills the
// cell but asks for no room (a pane item reports 0).
class NimUILayout {
 public:
  static constexpr int32_t kAlignFill = 0;
  static constexpr int32_t kAlignCentreMinimum = 1;
  static constexpr int32_t kAlignCentreCurrent = 2;
  static constexpr int32_t kAlignFillNoMinimum = 3;

  NimUILayout() = default;
  NimUILayout(const NimUILayout&) = delete;
  NimUILayout& operator=(const NimUILayout&) = delete;
  virtual ~NimUILayout() = default;

  virtual void SetGeometry(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
  virtual void GetMinimumSize(int32_t* width, int32_t* height) = 0;
  // The minimum size unless a layout knows better.
  virtual void GetPreferredSize(int32_t* width, int32_t* height);
  virtual bool HasHeightForWidth();
  // -1 when the layout's height does not depend on its width.
  virtual int32_t HeightForWidth(int32_t width);
  virtual void SetAlignment(int32_t horizontal, int32_t vertical);
  virtual void GetAlignment(int32_t* horizontal, int32_t* vertical) const;

  // Places an item in the cell [x0, x1) x [y0, y1) as its alignments say: centred items keep their
  // extent and overflow the cell equally on both sides when it is too small.
  static void PlaceItem(NimUILayout* item, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
  // The item's height at a width; an item centred horizontally (or keeping its height) keeps its
  // minimum height whatever the width. -1 when the item has no height for width.
  static int32_t HeightForWidthOf(NimUILayout* item, int32_t width);
  // Shares `available` over items of the given minimums, current sizes and weights: weighted items
  // grow or shrink in proportion to their weights, an item that would fall to its minimum is held
  // there and the rest is shared again; what remains goes to the weight-0 items, last first. The
  // three lists have one entry per item (missing entries count as 0).
  static std::vector<int32_t> DistributeByWeights(const std::vector<int32_t>& minimums,
                                                  const std::vector<int32_t>& currentSizes,
                                                  const std::vector<int32_t>& weights, int32_t available);

 private:
  int32_t mHorizontalAlignment = 0;
  int32_t mVerticalAlignment = 0;
};
