/*
 * Checks how layout space is shared out, how an item is placed in its cell, and how a pane item
 * reports and positions its pane. The first two groups call functions of NimUILayout directly,
 * with RecordingItem keeping the rectangle it was given; the pane tests take panes from the
 * LayoutTest fixture and read their frames back. Positions go in as x, y, width and height, while
 * NimUIRect lists top, left, bottom, right.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gui/layout/NimUILayout.h"
#include "gui/layout/NimUIPaneLayout.h"
#include "gui/layout/tests/LayoutTestItems.h"

namespace {
// The three input vectors run in parallel, one entry per item; the text is printed when the case
// fails.
struct DistributionCase {
  const char* what;
  std::vector<int32_t> minimums;
  std::vector<int32_t> current;
  std::vector<int32_t> weights;
  int32_t available;
  std::vector<int32_t> expected;
};

TEST(DistributeByWeightsTest, SharesByWeightPinsAtMinimumsAndGivesTheRestToUnweightedItems) {
  // In the second case 100 - 20 leaves 80 to add, split 1 to 3 into 20 and 60. In the fifth 20
  // must go: the last item gives 15, down to its minimum of 5, and the first gives the other 5.
  const std::vector<DistributionCase> cases = {
      {"each would lose 10; the first is pinned, the second shrinks", {50, 10}, {60, 60}, {1, 1}, 100, {50, 50}},
      {"growth in proportion to the weights", {0, 0}, {10, 10}, {1, 3}, 100, {30, 70}},
      {"current sizes below the minimum count as the minimum", {40, 0}, {10, 10}, {1, 1}, 100, {65, 35}},
      {"a pinned weighted item leaves the unweighted one its size", {10, 10}, {20, 20}, {1, 0}, 30, {10, 20}},
      {"unweighted items give way last first, down to their minimums", {5, 5}, {20, 20}, {0, 0}, 20, {15, 5}},
      {"unweighted items take all that weighted ones leave", {0, 0}, {10, 10}, {0, 0}, 50, {10, 40}},
      {"nothing to share", {}, {}, {}, 100, {}},
  };
  for (const DistributionCase& c : cases) {
    EXPECT_EQ(c.expected, NimUILayout::DistributeByWeights(c.minimums, c.current, c.weights, c.available)) << c.what;
  }
}

TEST(PlaceItemTest, CentredItemsKeepTheirExtentAndOverflowEquallyWhenTheCellIsSmall) {
  RecordingItem wide(20, 10, 1, 0);
  NimUILayout::PlaceItem(&wide, 0, 0, 100, 50);
  EXPECT_EQ((NimUIRect{0, 40, 50, 60}), wide.placed);
  // (10 - 20) / 2 puts the left edge at -5, so 5 pixels stick out on either side.
  NimUILayout::PlaceItem(&wide, 0, 0, 10, 50);
  EXPECT_EQ((NimUIRect{0, -5, 50, 15}), wide.placed);

  RecordingItem tall(20, 10, 0, 2);
  // Of the 41 spare pixels 41 / 2 = 20 go above the item, so the odd one ends up below it.
  NimUILayout::PlaceItem(&tall, 0, 0, 100, 51);
  EXPECT_EQ((NimUIRect{20, 0, 30, 100}), tall.placed);

  // A wrapping item centred vertically gets the height it needs at the cell's width.
  RecordingItem wrapped(10, 0, 0, 1, 400);
  // At width 40 the area of 400 needs a height of 10, so the top is (100 - 10) / 2 = 45.
  NimUILayout::PlaceItem(&wrapped, 0, 0, 40, 100);
  EXPECT_EQ((NimUIRect{45, 0, 55, 40}), wrapped.placed);
  // Centred horizontally it keeps its minimum height, whatever the width.
  RecordingItem narrowWrapped(10, 0, 1, 1, 400);
  // The width stays at the minimum of 10, for which 400 needs a height of 40: left edge 15, top
  // 30.
  NimUILayout::PlaceItem(&narrowWrapped, 0, 0, 40, 100);
  EXPECT_EQ((NimUIRect{30, 15, 70, 25}), narrowWrapped.placed);
  EXPECT_EQ(-1, NimUILayout::HeightForWidthOf(&wide, 50));
}

TEST_F(LayoutTest, APaneItemReportsItsPaneAsItsAlignmentsSayAndPlacesItWithinItsMargin) {
  NimUIPane* pane = Pane(30, 20);
  NimUIPaneLayout fill(pane, 0, 0);
  int32_t w = 0;
  int32_t h = 0;
  fill.GetMinimumSize(&w, &h);
  EXPECT_EQ(30, w);
  EXPECT_EQ(20, h);
  EXPECT_EQ(0, fill.GetMargin());
  EXPECT_EQ(5, fill.GetSpacing());

  pane->SetFrame(NimUIRect{0, 0, 44, 55});
  // Alignment 2 reports the pane's current size instead of its minimum; alignment 3 below reports
  // nothing, yet SetGeometry still moves the pane.
  NimUIPaneLayout current(pane, 2, 2);
  current.GetMinimumSize(&w, &h);
  EXPECT_EQ(55, w);
  EXPECT_EQ(44, h);
  NimUIPaneLayout ignored(pane, 3, 3);
  ignored.GetMinimumSize(&w, &h);
  EXPECT_EQ(0, w);
  EXPECT_EQ(0, h);
  ignored.SetGeometry(10, 20, 100, 50);
  EXPECT_EQ((NimUIRect{20, 10, 70, 110}), pane->GetFrame());

  // The margin comes off an axis only where the extent holds it twice.
  fill.SetMargin(5);
  fill.GetMinimumSize(&w, &h);
  EXPECT_EQ(40, w);
  EXPECT_EQ(30, h);
  // A height of 9 cannot hold two margins of 5, so the pane keeps all 9; at 10 the margin applies
  // and leaves a height of 0.
  fill.SetGeometry(0, 0, 100, 9);
  EXPECT_EQ((NimUIRect{0, 5, 9, 95}), pane->GetFrame());
  fill.SetGeometry(0, 0, 100, 10);
  EXPECT_EQ((NimUIRect{5, 5, 5, 95}), pane->GetFrame());

  fill.SetEnabled(false);
  fill.GetMinimumSize(&w, &h);
  EXPECT_EQ(0, w);
  EXPECT_EQ(0, h);
  fill.GetPreferredSize(&w, &h);
  EXPECT_EQ(0, w);
  // A disabled item leaves the pane at the frame of the last placement.
  fill.SetGeometry(0, 0, 300, 300);
  EXPECT_EQ((NimUIRect{5, 5, 5, 95}), pane->GetFrame());
  EXPECT_FALSE(fill.HasHeightForWidth());
}

TEST_F(LayoutTest, APreferredSizeIsTheSizeBeforeHidingButNeverBelowTheMinimum) {
  NimUIPane* pane = Pane(30, 20);
  // This frame is 80 wide and 10 high, so the preferred width comes from the frame and the height
  // from the minimum of 20.
  pane->SetFrame(NimUIRect{0, 0, 10, 80});
  pane->Hide();
  pane->Show();
  NimUIPaneLayout item(pane, 0, 0);
  int32_t w = 0;
  int32_t h = 0;
  item.GetPreferredSize(&w, &h);
  EXPECT_EQ(80, w);
  EXPECT_EQ(20, h);
}
}  // namespace
