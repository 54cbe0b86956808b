/*
 * Checks card layouts, which show one pane at a time, and grids, which size columns and rows by
 * weight. The card tests use real panes and look at frames and visible flags; the grid tests use
 * recording items. A grid is made with its columns, rows, margin and spacing, and cells are
 * addressed column first. Without further calls its columns share the width equally while its rows
 * stay at their minimum.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "gui/layout/NimUICardLayout.h"
#include "gui/layout/NimUIGridLayout.h"
#include "gui/layout/tests/LayoutTestItems.h"

namespace {
TEST_F(LayoutTest, ShowingACardMovesItIntoTheCurrentCardsFrameAndHidesThatOne) {
  NimUICardLayout cards;
  NimUIPane* a = Pane(50, 30);
  NimUIPane* b = Pane(80, 20);
  b->SetFrame(NimUIRect{200, 200, 220, 280});
  cards.AddCard(3, a);
  cards.AddCard(1, b);
  // A null pane adds no card, and the card added first stays current although a lower index
  // follows.
  cards.AddCard(5, nullptr);
  EXPECT_EQ(2, cards.CountCards());
  EXPECT_EQ(3, cards.GetCurrentIndex());
  EXPECT_TRUE(a->GetVisibleFlag());
  EXPECT_FALSE(b->GetVisibleFlag());

  cards.SetGeometry(10, 20, 100, 60);
  EXPECT_EQ((NimUIRect{20, 10, 80, 110}), a->GetFrame());
  // Only the current card is placed; the hidden one keeps its old frame until it is shown.
  EXPECT_EQ((NimUIRect{200, 200, 220, 280}), b->GetFrame());

  // An index without a card leaves the current card as it is.
  cards.ShowCard(7);
  EXPECT_EQ(3, cards.GetCurrentIndex());
  cards.ShowCard(1);
  EXPECT_EQ(1, cards.GetCurrentIndex());
  EXPECT_EQ((NimUIRect{20, 10, 80, 110}), b->GetFrame());
  EXPECT_FALSE(a->GetVisibleFlag());
  EXPECT_TRUE(b->GetVisibleFlag());
  EXPECT_EQ(nullptr, cards.GetCard(2));
  EXPECT_EQ(a, cards.GetCard(3));
  EXPECT_EQ(1, cards.GetCurrentIndex());
}

TEST_F(LayoutTest, ACardLayoutIsAsWideAsItsWidestCardAndAsTallAsItsTallestUnlessToldOtherwise) {
  NimUICardLayout cards;
  NimUIPane* narrow = Pane(40, 30);
  NimUIPane* wide = Pane(90, 10);
  cards.AddCard(0, narrow);
  cards.AddCard(1, wide);
  int32_t w = 0;
  int32_t h = 0;
  cards.GetMinimumSize(&w, &h);
  // The width comes from one card and the height from the other, so the result fits either.
  EXPECT_EQ(90, w);
  EXPECT_EQ(30, h);
  cards.ShowCard(1);
  cards.SetSizeFromCurrentCard(true);
  cards.GetMinimumSize(&w, &h);
  EXPECT_EQ(90, w);
  EXPECT_EQ(10, h);
  EXPECT_FALSE(cards.HasHeightForWidth());
  EXPECT_EQ(-1, cards.HeightForWidth(100));
}

TEST(GridLayoutTest, ColumnsShareByWeightAndAnUnweightedColumnKeepsItsMinimum) {
  NimUIGridLayout grid(2, 1, 3, 4);
  auto* first = new RecordingItem(30, 10);
  auto* second = new RecordingItem(50, 12);
  grid.SetCell(0, 0, first);
  grid.SetCell(1, 0, second);
  int32_t w = 0;
  int32_t h = 0;
  grid.GetMinimumSize(&w, &h);
  // The unit is 50, times the weight sum 2.
  EXPECT_EQ(100 + 4 + 6, w);
  EXPECT_EQ(12 + 6, h);
  // Margins and spacing leave 200 of the 210, which is 100 for each column. The row stays 12 high
  // although 100 are offered.
  grid.SetGeometry(0, 0, 210, 100);
  EXPECT_EQ((NimUIRect{3, 3, 15, 103}), first->placed);
  EXPECT_EQ((NimUIRect{3, 107, 15, 207}), second->placed);

  grid.SetColumnWeight(0, 0);
  grid.GetMinimumSize(&w, &h);
  EXPECT_EQ(30 + 50 + 4 + 6, w);
  // The first column now keeps 30, so the second starts at 3 + 30 + 4 and takes the rest up to the
  // right margin.
  grid.SetGeometry(0, 0, 210, 100);
  EXPECT_EQ(30, first->placed.Width());
  EXPECT_EQ(37, second->placed.left);
  EXPECT_EQ(207, second->placed.right);
}

TEST(GridLayoutTest, RowsKeepTheirMinimumUnlessWeightedAndEmptyTracksTakeNoSpacing) {
  NimUIGridLayout grid(3, 2, 0, 5);
  for (int32_t column : {0, 1, 2}) grid.SetColumnWeight(column, 0);
  auto* topLeft = new RecordingItem(20, 10);
  auto* bottomRight = new RecordingItem(30, 15);
  grid.SetCell(0, 0, topLeft);
  grid.SetCell(2, 1, bottomRight);
  // Column 5 lies outside the grid, and the minimum size checked below shows that the call adds
  // nothing.
  grid.SetCell(5, 0, new RecordingItem(1, 1));
  int32_t w = 0;
  int32_t h = 0;
  grid.GetMinimumSize(&w, &h);
  // Column 1 is empty and unweighted: one spacing between columns 0 and 2.
  EXPECT_EQ(20 + 5 + 30, w);
  EXPECT_EQ(10 + 5 + 15, h);
  grid.SetGeometry(0, 0, 300, 300);
  EXPECT_EQ((NimUIRect{0, 0, 10, 20}), topLeft->placed);
  EXPECT_EQ((NimUIRect{15, 25, 30, 55}), bottomRight->placed);

  // With a weight, row 1 takes all the spare height: 300 less the 10 above and the spacing of 5.
  grid.SetRowWeight(1, 1);
  grid.SetGeometry(0, 0, 300, 300);
  EXPECT_EQ((NimUIRect{15, 25, 300, 55}), bottomRight->placed);
  // A row index outside the grid must leave the cells untouched.
  grid.SetRowWeight(9, 1);
  EXPECT_EQ(nullptr, grid.GetCell(1, 1));
  EXPECT_EQ(topLeft, grid.GetCell(0, 0));
}

TEST(GridLayoutTest, CellsOfWeightedColumnsWrapAtTheirColumnsWidth) {
  NimUIGridLayout grid(2, 1, 0, 0);
  grid.SetColumnWeight(0, 0);
  grid.SetCell(0, 0, new RecordingItem(40, 10));
  auto* text = new RecordingItem(10, 0, 0, 0, 600);
  grid.SetCell(1, 0, text);
  EXPECT_TRUE(grid.HasHeightForWidth());
  // Beside the fixed 40 the text gets 60 and needs 10; at 50 it gets only 10 and needs 60.
  EXPECT_EQ(10, grid.HeightForWidth(100));
  EXPECT_EQ(60, grid.HeightForWidth(50));
  // The text is 30 wide and so 20 high: an unweighted row takes the wrapped height, not the 500
  // offered.
  grid.SetGeometry(0, 0, 70, 500);
  EXPECT_EQ((NimUIRect{0, 40, 20, 70}), text->placed);

  // The same text in a column without weight does not make the grid wrap.
  NimUIGridLayout unweighted(1, 1, 0, 0);
  unweighted.SetColumnWeight(0, 0);
  unweighted.SetCell(0, 0, new RecordingItem(10, 0, 0, 0, 600));
  EXPECT_FALSE(unweighted.HasHeightForWidth());
}
}  // namespace
