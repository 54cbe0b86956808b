/*
 * Checks how box, border and area layouts divide a rectangle, mostly with recording items that
 * keep the rectangle they were last given. Expected rectangles are written top, left, bottom,
 * right, while SetGeometry takes x, y, width, height. A box is made with its direction (0 across,
 * 1 down), margin and spacing, a border with margin and spacing. An item given a fifth number
 * wraps: its height is that number divided by its width. The last test runs real panes through a
 * container instead.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "gui/layout/NimUIAreaLayout.h"
#include "gui/layout/NimUIBorderLayout.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/layout/tests/LayoutTestItems.h"

namespace {
void MinimumOf(NimUILayout& layout, int32_t* w, int32_t* h) { layout.GetMinimumSize(w, h); }

TEST(BoxLayoutTest, WeightedItemsShareTheExtraWidthWithCeilSharesInOrder) {
  NimUIBoxLayout box(0, 0, 0);
  auto* first = new RecordingItem(0, 10);
  auto* second = new RecordingItem(0, 10);
  box.AddLayout(first, 1);
  box.AddLayout(second, 2);
  box.SetGeometry(0, 0, 300, 40);
  EXPECT_EQ((NimUIRect{0, 0, 40, 100}), first->placed);
  EXPECT_EQ((NimUIRect{0, 100, 40, 300}), second->placed);
  // One pixel more does not divide evenly: a third of 301 rounds up to 101 for the first item, and
  // the second gets the remaining 200.
  box.SetGeometry(0, 0, 301, 40);
  EXPECT_EQ((NimUIRect{0, 0, 40, 101}), first->placed);
  EXPECT_EQ((NimUIRect{0, 101, 40, 301}), second->placed);
}

TEST(BoxLayoutTest, MinimumHoldsEveryWeightedItemAtItsUnitAndEmptyItemsTakeNoSpacing) {
  NimUIBoxLayout box(0, 4, 6);
  auto* left = new RecordingItem(30, 10);
  auto* empty = new RecordingItem(0, 50);
  auto* right = new RecordingItem(40, 20);
  box.AddLayout(left, 0);
  box.AddLayout(empty, 0);
  box.AddLayout(right, 2);
  // The null layout is not counted, and its weight does not enter the shares either.
  box.AddLayout(nullptr, 1);
  EXPECT_EQ(3, box.CountItems());
  int32_t w = 0;
  int32_t h = 0;
  MinimumOf(box, &w, &h);
  // 30 fixed + unit 20 x weight 2, one spacing (the empty item takes none), margins.
  EXPECT_EQ(30 + 40 + 6 + 8, w);
  EXPECT_EQ(50 + 8, h);
  // The inner width is 192. After 30 for the left item and one spacing of 6, the weighted item
  // gets the remaining 156, from 40 to 196. The empty item sits at 40 with no width.
  box.SetGeometry(0, 0, 200, 100);
  EXPECT_EQ((NimUIRect{4, 4, 96, 34}), left->placed);
  EXPECT_EQ((NimUIRect{4, 40, 96, 40}), empty->placed);
  EXPECT_EQ((NimUIRect{4, 40, 96, 196}), right->placed);
}

TEST(BoxLayoutTest, ABoxBelowItsMinimumGivesWeightedItemsNothingRatherThanNegativeSizes) {
  NimUIBoxLayout box(1, 0, 0);
  auto* fixed = new RecordingItem(10, 100);
  auto* stretching = new RecordingItem(10, 50);
  box.AddLayout(fixed, 0);
  box.AddLayout(stretching, 1);
  // The fixed item keeps its 100 although the box is only 80 high, which would leave -20 for the
  // weighted one.
  box.SetGeometry(0, 0, 50, 80);
  EXPECT_EQ((NimUIRect{0, 0, 100, 50}), fixed->placed);
  EXPECT_EQ(0, stretching->placed.Height());
}

TEST(BoxLayoutTest, AVerticalBoxWrapsItsItemsAtItsInnerWidth) {
  NimUIBoxLayout box(1, 5, 0);
  auto* text = new RecordingItem(20, 0, 0, 0, 1200);
  auto* fixed = new RecordingItem(60, 10);
  box.AddLayout(text, 0);
  box.AddLayout(fixed, 0);
  EXPECT_TRUE(box.HasHeightForWidth());
  int32_t w = 0;
  int32_t h = 0;
  MinimumOf(box, &w, &h);
  // The text wraps at the widest item's width.
  EXPECT_EQ(70, w);
  EXPECT_EQ(20 + 10 + 10, h);
  // The margins come off before wrapping: 40 leaves 30, and 1200 / 30 is 40. At 110 the text has
  // 100 and needs 12.
  EXPECT_EQ(40 + 10 + 10, box.HeightForWidth(40));
  EXPECT_EQ(12 + 10 + 10, box.HeightForWidth(110));
  // The inner width of 120 makes the text 10 high, so the next item starts at 15.
  box.SetGeometry(0, 0, 130, 200);
  EXPECT_EQ((NimUIRect{5, 5, 15, 125}), text->placed);
  EXPECT_EQ((NimUIRect{15, 5, 25, 125}), fixed->placed);
}

TEST(BoxLayoutTest, AHorizontalBoxAsksItsWeightedItemsTheirHeightsAtTheirShares) {
  NimUIBoxLayout box(0, 0, 0);
  auto* label = new RecordingItem(50, 15);
  auto* text = new RecordingItem(10, 0, 0, 0, 1000);
  box.AddLayout(label, 0);
  box.AddLayout(text, 1);
  EXPECT_TRUE(box.HasHeightForWidth());
  // The label takes 50, so the text wraps in the other 50 and needs 20. At 250 the text has 200
  // and needs only 5, and the label's 15 decides.
  EXPECT_EQ(20, box.HeightForWidth(100));
  EXPECT_EQ(15, box.HeightForWidth(250));

  // A wrapping item without weight does not make a horizontal box wrap.
  NimUIBoxLayout unweighted(0, 0, 0);
  unweighted.AddLayout(new RecordingItem(10, 0, 0, 0, 1000), 0);
  EXPECT_FALSE(unweighted.HasHeightForWidth());
}

TEST(BorderLayoutTest, ACentreAloneFillsTheInnerRectangle) {
  NimUIBorderLayout border(5, 3);
  auto* center = new RecordingItem(10, 10);
  border.SetCenter(center);
  // Setting the same item again must keep it usable, as it is placed and measured afterwards.
  border.SetCenter(center);
  border.SetGeometry(0, 0, 100, 60);
  EXPECT_EQ((NimUIRect{5, 5, 55, 95}), center->placed);
  int32_t w = 0;
  int32_t h = 0;
  MinimumOf(border, &w, &h);
  // Only the margins are added to the centre's 10; the spacing of 3 does not count without
  // neighbours.
  EXPECT_EQ(20, w);
  EXPECT_EQ(20, h);
}

TEST(BorderLayoutTest, FiveItemsTakeTheirBandsAndTheCentreTheRest) {
  NimUIBorderLayout border(0, 2);
  auto* top = new RecordingItem(10, 10);
  auto* bottom = new RecordingItem(10, 20);
  auto* left = new RecordingItem(15, 5);
  auto* right = new RecordingItem(25, 5);
  auto* center = new RecordingItem(30, 40);
  border.SetTop(top);
  border.SetBottom(bottom);
  border.SetLeft(left);
  border.SetRight(right);
  border.SetCenter(center);
  // The top and bottom span the full width. Between them, 2 away from each, the middle band runs
  // from 12 to 78, and the centre gets what the sides and their spacings leave, 17 to 173.
  border.SetGeometry(0, 0, 200, 100);
  EXPECT_EQ((NimUIRect{0, 0, 10, 200}), top->placed);
  EXPECT_EQ((NimUIRect{80, 0, 100, 200}), bottom->placed);
  EXPECT_EQ((NimUIRect{12, 0, 78, 15}), left->placed);
  EXPECT_EQ((NimUIRect{12, 175, 78, 200}), right->placed);
  EXPECT_EQ((NimUIRect{12, 17, 78, 173}), center->placed);
  int32_t w = 0;
  int32_t h = 0;
  MinimumOf(border, &w, &h);
  EXPECT_EQ(15 + 2 + 30 + 2 + 25, w);
  EXPECT_EQ(10 + 2 + 40 + 2 + 20, h);
}

TEST(BorderLayoutTest, ATooLowBorderKeepsTheBottomBandBelowTheTopBand) {
  NimUIBorderLayout border(0, 4);
  auto* top = new RecordingItem(10, 30);
  auto* bottom = new RecordingItem(10, 30);
  border.SetTop(top);
  border.SetBottom(bottom);
  // Measured from the lower edge, the bottom item would start at 10, inside the top band. It is
  // pushed to 30 + 4 and keeps only 6 of its 30.
  border.SetGeometry(0, 0, 100, 40);
  EXPECT_EQ((NimUIRect{0, 0, 30, 100}), top->placed);
  EXPECT_EQ(34, bottom->placed.top);
  EXPECT_EQ(40, bottom->placed.bottom);
}

TEST(BorderLayoutTest, WrappingTopAndCentreItemsMakeTheBorderWrap) {
  NimUIBorderLayout border(1, 0);
  auto* top = new RecordingItem(10, 0, 0, 0, 400);
  auto* left = new RecordingItem(20, 5);
  auto* center = new RecordingItem(10, 0, 0, 0, 600);
  border.SetTop(top);
  border.SetLeft(left);
  border.SetCenter(center);
  EXPECT_TRUE(border.HasHeightForWidth());
  // Inner width 40: the top takes 400 / 40, the centre 600 / (40 - 20).
  EXPECT_EQ(10 + 30 + 2, border.HeightForWidth(42));

  // With no wrapping item in it, the border reports no height for width.
  NimUIBorderLayout plain(0, 0);
  plain.SetLeft(new RecordingItem(10, 10));
  EXPECT_FALSE(plain.HasHeightForWidth());
  EXPECT_EQ(-1, plain.HeightForWidth(100));
}

TEST(AreaLayoutTest, AnAreaOnlyReservesRoom) {
  NimUIAreaLayout area(20, 10);
  int32_t w = 0;
  int32_t h = 0;
  area.GetMinimumSize(&w, &h);
  EXPECT_EQ(20, w);
  EXPECT_EQ(10, h);
  area.SetGeometry(0, 0, 500, 500);
  EXPECT_FALSE(area.HasHeightForWidth());

  NimUIBoxLayout row(0, 0, 5);
  auto* after = new RecordingItem(10, 10);
  // The area has no height but still counts along the row: its 20 plus the spacing of 5 puts the
  // next item at 25.
  row.AddLayout(new NimUIAreaLayout(20, 0), 0);
  row.AddLayout(after, 0);
  row.SetGeometry(0, 0, 100, 10);
  EXPECT_EQ(25, after->placed.left);
}

TEST_F(LayoutTest, PanesInABoxFollowTheirContainer) {
  NimUIPane* container = Pane(0, 0);
  auto* box = new NimUIBoxLayout(0, 5, 5);
  NimUIPane* label = Pane(40, 20);
  NimUIPane* field = Pane(60, 20);
  // The label has no weight and is centred vertically at its minimum height; the field takes the
  // spare width and fills the height.
  box->AddPane(label, 0, 0, 1);
  box->AddPane(field, 1, 0, 0);
  container->SetLayout(box);
  int32_t w = 0;
  int32_t h = 0;
  container->GetMinimumSize(&w, &h);
  EXPECT_EQ(5 + 40 + 5 + 60 + 5, w);
  EXPECT_EQ(30, h);
  // Setting the container's frame is enough to place the panes. The inner height is 40, so the
  // label's 20 start 10 below the margin, at 15.
  container->SetFrame(NimUIRect{0, 0, 50, 200});
  EXPECT_EQ((NimUIRect{15, 5, 35, 45}), label->GetFrame());
  EXPECT_EQ((NimUIRect{5, 50, 45, 195}), field->GetFrame());
}
}  // namespace
