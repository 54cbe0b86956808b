/*
 * Checks how the scroll view layout and the answer row arrange their panes. Each test hands panes
 * and bars to a layout, asks for its minimum size or gives it a geometry, and compares the result
 * with fixed numbers. The expected values rest on bars 16 pixels thick and a gap of 12 between
 * buttons; NimUIRect lists top, left, bottom, right.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "gui/control/NimUIPaneScrollBar.h"
#include "gui/layout/NimUIScrollViewLayout.h"
#include "gui/layout/NimUIYesNoLayout.h"
#include "gui/layout/tests/LayoutTestItems.h"

namespace {
class SpecialLayoutsTest : public LayoutTest {
 protected:
  // The bar is created under mRoot, as Pane does for plain panes, and the tests do not delete it.
  NimUIPaneScrollBar* Bar(int32_t orientation) { return new NimUIPaneScrollBar(mRoot.get(), 0, orientation); }
};

TEST_F(SpecialLayoutsTest, TheVerticalBarTakesItsWidthAtTheRightOfTheContent) {
  NimUIScrollViewLayout layout;
  NimUIPane* content = Pane(0, 0);
  NimUIPaneScrollBar* bar = Bar(NimUIPaneScrollBar::kVertical);
  layout.SetContent(content);
  layout.SetVerticalBar(bar);
  layout.SetGeometry(0, 0, 200, 100);
  EXPECT_EQ((NimUIRect{0, 0, 100, 184}), content->GetFrame());
  EXPECT_EQ((NimUIRect{0, 184, 100, 200}), bar->GetFrame());
}

TEST_F(SpecialLayoutsTest, TheHeaderScrollsWithTheHorizontalBarAndTheCornerSitsAboveTheVerticalOne) {
  NimUIScrollViewLayout layout;
  NimUIPane* content = Pane(0, 0);
  NimUIPane* header = Pane(0, 20);
  NimUIPane* corner = Pane(0, 0);
  NimUIPaneScrollBar* horizontal = Bar(NimUIPaneScrollBar::kHorizontal);
  NimUIPaneScrollBar* vertical = Bar(NimUIPaneScrollBar::kVertical);
  // The last value, 30, shifts the header: its left edge lands at 10 - 30 = -20 while its right
  // edge stays level with the content at 194.
  horizontal->SetState(500, 184, 30);
  layout.SetContent(content);
  layout.SetHeader(header);
  layout.SetCorner(corner);
  layout.SetHorizontalBar(horizontal);
  layout.SetVerticalBar(vertical);
  EXPECT_TRUE(corner->GetVisibleFlag());
  layout.SetGeometry(10, 0, 200, 120);
  // The header takes 20 off the top and the bars 16 off the bottom and the right: 120 - 16 = 104
  // and 10 + 200 - 16 = 194.
  EXPECT_EQ((NimUIRect{20, 10, 104, 194}), content->GetFrame());
  EXPECT_EQ((NimUIRect{0, -20, 20, 194}), header->GetFrame());
  EXPECT_EQ((NimUIRect{104, 10, 120, 194}), horizontal->GetFrame());
  EXPECT_EQ((NimUIRect{20, 194, 104, 210}), vertical->GetFrame());
  EXPECT_EQ((NimUIRect{0, 194, 20, 210}), corner->GetFrame());

  // The corner's visibility follows the vertical bar, so taking the bar away hides it without a
  // new SetGeometry.
  layout.SetVerticalBar(nullptr);
  EXPECT_FALSE(corner->GetVisibleFlag());
}

TEST_F(SpecialLayoutsTest, TheMinimumCountsTheContentOnlyWhereItHasNoBar) {
  NimUIScrollViewLayout layout;
  NimUIPane* content = Pane(300, 250);
  NimUIPane* header = Pane(400, 20);
  layout.SetContent(content);
  layout.SetHeader(header);
  layout.SetVerticalBar(Bar(NimUIPaneScrollBar::kVertical));
  layout.SetHorizontalBar(Bar(NimUIPaneScrollBar::kHorizontal));
  int32_t w = 0;
  int32_t h = 0;
  layout.GetMinimumSize(&w, &h);
  // With both bars neither the content's 300 by 250 nor the header's width of 400 counts; each
  // axis gets 100 plus 16 for the bar beside it.
  EXPECT_EQ(100 + 16, w);
  EXPECT_EQ(20 + 100 + 16, h);

  layout.SetContentWidthCounts(true);
  layout.SetContentHeightCounts(true);
  layout.SetHorizontalBar(nullptr);
  layout.GetMinimumSize(&w, &h);
  // The header's 400 exceeds the content's 300 plus a bar of 16. The content's height of 250 now
  // counts although the vertical bar is still there.
  EXPECT_EQ(400, w);
  EXPECT_EQ(20 + 250, h);
}

TEST_F(SpecialLayoutsTest, TheAnswerRowPutsItsButtonsAtTheRightTwelvePixelsApart) {
  NimUIYesNoLayout row;
  NimUIPane* yes = Pane(50, 20);
  NimUIPane* no = Pane(45, 20);
  NimUIPane* cancel = Pane(60, 24);
  row.SetYesPane(yes);
  row.SetCancelPane(cancel);
  int32_t w = 0;
  int32_t h = 0;
  row.GetMinimumSize(&w, &h);
  EXPECT_EQ(50 + 12 + 60, w);
  EXPECT_EQ(24, h);
  // Working from the right, the cancel button takes 240 to 300, the gap ends the yes button at
  // 228, and its width of 50 starts it at 178. Its top is (24 - 20) / 2 = 2.
  row.SetGeometry(0, 0, 300, 30);
  // The row keeps its minimum height at the top; each button is centred in it at its own height.
  EXPECT_EQ((NimUIRect{2, 178, 22, 228}), yes->GetFrame());
  EXPECT_EQ((NimUIRect{0, 240, 24, 300}), cancel->GetFrame());

  // Set last, this button still goes between the others: it spans 183 to 228 and pushes the yes
  // button back to 171 - 50 = 121.
  row.SetNoPane(no);
  row.SetGeometry(0, 0, 300, 30);
  EXPECT_EQ(121, yes->GetFrame().left);
  EXPECT_EQ(183, no->GetFrame().left);
  EXPECT_EQ(240, cancel->GetFrame().left);
  row.SetNoPane(nullptr);
  row.GetMinimumSize(&w, &h);
  EXPECT_EQ(122, w);
}
}  // namespace
