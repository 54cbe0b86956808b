/*
 * Checks a view that scrolls its content with two bars: when the bars appear, how the space is
 * shared, and how keys, wheel and drags move the image. A change of image size or bar mode may
 * show or hide a bar, which lays the view out again and alters the room left for content, header
 * and corner. Input moves the bars, and the image and header follow. Rectangles are top, left,
 * bottom, right, and points are vertical first, while image sizes are width first.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "gui/control/NimUIPaneScrollBar.h"
#include "gui/control/NimUIPaneScrollView.h"
#include "gui/control/tests/ControlTestWindow.h"
#include "gui/layout/NimUIScrollViewLayout.h"
#include "gui/pane/NimUIPaneContaining.h"

using NimSys::FourCharCode;

namespace {
// A scroll view that counts the layouts asked of it.
class CountingScrollView : public NimUIPaneScrollView {
 public:
  explicit CountingScrollView(NimUIPane* super) : NimUIPaneScrollView(super, 0) {}
  // Counts the call and then does the real layout, so the frames the tests check are genuine.
  void DoLayout() override {
    ++layouts;
    NimUIPaneScrollView::DoLayout();
  }
  int32_t layouts = 0;
};

int32_t PositionOf(NimUIPaneScrollBar* bar) {
  int32_t position = 0;
  // The total and the page are not wanted, and GetState accepts null for them.
  bar->GetState(nullptr, nullptr, &position);
  return position;
}

// A 200 x 100 view at the root's origin whose content's image is as large as a test makes it.
class ScrollViewTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    mView = new CountingScrollView(mRoot);
    mView->SetFrame(NimUIRect{0, 0, 100, 200});
    mContent = new NimUIPaneContaining(mView, NimUIRect{0, 0, 100, 200});
    mView->SetContainer(mContent, true);
    // The first layout is done here and the count cleared, so that a test sees only the layouts it
    // causes.
    mView->Layout();
    mView->layouts = 0;
  }
  NimUIPaneScrollBar* Horizontal() { return mView->GetHorizontalBar(); }
  NimUIPaneScrollBar* Vertical() { return mView->GetVerticalBar(); }
  CountingScrollView* mView = nullptr;
  NimUIPane* mContent = nullptr;
};

TEST_F(ScrollViewTest, AnAutomaticBarComesAndGoesWithOneLayoutEach) {
  EXPECT_EQ(FourCharCode("scrv"), mView->GetPaneKind());
  EXPECT_FALSE(Horizontal()->GetVisibleFlag());
  EXPECT_FALSE(Vertical()->GetVisibleFlag());

  mContent->SetImageSize(300, 50);
  // Showing the bar and making room for it has to cost one layout, not one for each change.
  EXPECT_EQ(1, mView->layouts);
  EXPECT_TRUE(Horizontal()->GetVisibleFlag());
  EXPECT_FALSE(Vertical()->GetVisibleFlag());
  // The image is 300 wide in a view of 200, so the bar appears and takes 16 of the 100 pixels of
  // height, leaving 84.
  EXPECT_EQ((NimUIRect{0, 0, 84, 200}), mContent->GetFrame());
  EXPECT_EQ((NimUIRect{84, 0, 100, 200}), Horizontal()->GetFrame());

  mContent->SetImageSize(150, 50);
  EXPECT_EQ(2, mView->layouts);
  EXPECT_FALSE(Horizontal()->GetVisibleFlag());
  EXPECT_EQ((NimUIRect{0, 0, 100, 200}), mContent->GetFrame());
}

TEST_F(ScrollViewTest, ABarThatMakesTheOtherNeededLaysTheViewOutAgainAfterwards) {
  // The horizontal bar takes 16 pixels of height, and then 90 no longer fit.
  mContent->SetImageSize(300, 90);
  EXPECT_TRUE(Horizontal()->GetVisibleFlag());
  EXPECT_TRUE(Vertical()->GetVisibleFlag());
  // The vertical bar takes 16 pixels of width, 200 - 16 = 184. Both bars stop short of the bottom
  // right square, so they do not overlap.
  EXPECT_EQ((NimUIRect{0, 0, 84, 184}), mContent->GetFrame());
  EXPECT_EQ((NimUIRect{84, 0, 100, 184}), Horizontal()->GetFrame());
  EXPECT_EQ((NimUIRect{0, 184, 84, 200}), Vertical()->GetFrame());
}

TEST_F(ScrollViewTest, TheHorizontalModeShowsHidesOrFollowsTheNeed) {
  mView->SetScrollBarMode(NimUIPaneScrollView::kBarAlways);
  EXPECT_TRUE(Horizontal()->GetVisibleFlag());
  EXPECT_EQ((NimUIRect{0, 0, 84, 200}), mContent->GetFrame());
  const int32_t layouts = mView->layouts;
  // Neither the mode already set nor the unknown mode 7 causes a layout.
  mView->SetScrollBarMode(NimUIPaneScrollView::kBarAlways);
  mView->SetScrollBarMode(7);
  EXPECT_EQ(layouts, mView->layouts);

  mView->SetScrollBarMode(NimUIPaneScrollView::kBarNever);
  EXPECT_FALSE(Horizontal()->GetVisibleFlag());
  mContent->SetImageSize(300, 50);
  EXPECT_FALSE(Horizontal()->GetVisibleFlag());
  EXPECT_EQ((NimUIRect{0, 0, 100, 200}), mContent->GetFrame());
  // Without a horizontal bar the content cannot be scrolled across, so the view must be at least
  // as wide as the content's minimum of 250. In automatic mode the content's floor no longer
  // counts, and the minimum falls to 100.
  mContent->SetMinimumSizeFloor(250, 0);
  int32_t w = 0;
  int32_t h = 0;
  mView->GetMinimumSize(&w, &h);
  EXPECT_EQ(250, w);

  mView->SetScrollBarMode(NimUIPaneScrollView::kBarAutomatic);
  // The image is still 300 wide from before, so the bar comes back as soon as the mode allows it.
  EXPECT_TRUE(Horizontal()->GetVisibleFlag());
  mView->GetMinimumSize(&w, &h);
  EXPECT_EQ(100, w);
}

TEST_F(ScrollViewTest, PagingAndArrowKeysMoveTheBarsAndTheContentFollows) {
  mContent->SetImageSize(500, 500);
  ASSERT_EQ((NimUIRect{0, 0, 84, 184}), mContent->GetFrame());
  struct KeyCase {
    uint32_t key;
    int32_t vertical;
    int32_t horizontal;
  };
  // The rows run on from one another. A page is the visible height of 84, so page down goes from
  // 10 to 94, the end is 500 - 84 = 416, and page up returns to 332. Home brings the vertical bar
  // back to 0 before the horizontal keys are tried.
  const KeyCase cases[] = {{kNimUIKeyDown, 10, 0},    {kNimUIKeyPageDown, 94, 0}, {kNimUIKeyEnd, 416, 0},
                           {kNimUIKeyPageUp, 332, 0}, {kNimUIKeyUp, 322, 0},      {kNimUIKeyHome, 0, 0},
                           {kNimUIKeyRight, 0, 10},   {kNimUIKeyRight, 0, 20},    {kNimUIKeyLeft, 0, 10}};
  for (const KeyCase& c : cases) {
    NimUIKeyRecord key;
    key.keyCode = c.key;
    EXPECT_TRUE(mView->HandleKey(key)) << c.key;
    EXPECT_EQ(c.vertical, PositionOf(Vertical())) << c.key;
    EXPECT_EQ(c.horizontal, PositionOf(Horizontal())) << c.key;
    // The image's origin is the negative of the two positions, and its size stays 500 by 500.
    EXPECT_EQ((NimUIRect{-c.vertical, -c.horizontal, 500 - c.vertical, 500 - c.horizontal}), mContent->GetImageRect())
        << c.key;
  }
  NimUIKeyRecord shifted;
  shifted.keyCode = kNimUIKeyDown;
  shifted.modifiers = kNimUIModifierShift;
  // With Shift held the arrow is not taken, so it is left for another use.
  EXPECT_FALSE(mView->HandleKey(shifted));
  NimUIKeyRecord other;
  other.keyCode = 'A';
  EXPECT_FALSE(mView->HandleKey(other));
  EXPECT_EQ(0, PositionOf(Vertical()));
}

TEST_F(ScrollViewTest, TheWheelMovesAVisibleBarByLineStepsTowardsTheStartForPositiveNotches) {
  mContent->SetImageSize(150, 500);
  NimUIWheelRecord wheel;
  // Orientation 1 stands for the vertical wheel and 0 for the horizontal one.
  wheel.orientation = 1;
  wheel.notches = 1;
  // A positive notch moves towards the start, where the bar already is. Nothing moves, so the
  // event is not taken.
  EXPECT_FALSE(mView->MouseWheel(wheel));
  wheel.notches = -3;
  EXPECT_TRUE(mView->MouseWheel(wheel));
  // Three notches of one line step each: 3 * 10 = 30.
  EXPECT_EQ(30, PositionOf(Vertical()));
  EXPECT_EQ(-30, mContent->GetImageRect().top);
  wheel.notches = 1;
  EXPECT_TRUE(mView->MouseWheel(wheel));
  EXPECT_EQ(20, PositionOf(Vertical()));
  wheel.notches = -100;
  EXPECT_TRUE(mView->MouseWheel(wheel));
  // A hundred notches would go far past the end and stop at 500 - 100 = 400. The full height of
  // 100 counts, as no horizontal bar takes any of it.
  EXPECT_EQ(400, PositionOf(Vertical()));
  // The horizontal bar is hidden: the image fits across.
  wheel.orientation = 0;
  EXPECT_FALSE(mView->MouseWheel(wheel));

  // Without bars attached, the content does not scroll with the wheel.
  mView->SetContainer(nullptr, false);
  // The bar has a link of its own to the content, so it is detached as well. It stood at 400,
  // where a positive notch would otherwise have had room to move.
  Vertical()->SetTarget(nullptr);
  wheel.orientation = 1;
  wheel.notches = 1;
  EXPECT_FALSE(mView->MouseWheel(wheel));
}

TEST_F(ScrollViewTest, ADragNearAnEdgeOfTheContentScrollsOneLineThatWay) {
  mContent->SetImageSize(500, 500);
  ASSERT_EQ((NimUIRect{0, 0, 84, 184}), mContent->GetFrame());
  // The point is near the top, but the content is already at its start, so there is nothing to
  // scroll and the call returns false.
  EXPECT_FALSE(mView->AutoScroll(NimUIPoint{5, 50}));
  // 80 is close to the content's lower edge at 84, not to the view's at 100, since the horizontal
  // bar lies in between.
  EXPECT_TRUE(mView->AutoScroll(NimUIPoint{80, 50}));
  EXPECT_EQ(10, PositionOf(Vertical()));
  EXPECT_TRUE(mView->AutoScroll(NimUIPoint{5, 50}));
  EXPECT_EQ(0, PositionOf(Vertical()));
  EXPECT_FALSE(mView->AutoScroll(NimUIPoint{40, 3}));
  EXPECT_TRUE(mView->AutoScroll(NimUIPoint{40, 180}));
  EXPECT_EQ(10, PositionOf(Horizontal()));
  // A point in the middle, and one beyond the content, scroll nothing.
  EXPECT_FALSE(mView->AutoScroll(NimUIPoint{40, 90}));
  EXPECT_FALSE(mView->AutoScroll(NimUIPoint{120, 90}));
  // A drag over the content reaches the view through the dispatch up the tree.
  EXPECT_TRUE(mContent->DispatchAutoScroll(NimUIPoint{75, 5}));
  // 75 is 9 pixels from the lower edge at 84, which still counts as near.
  EXPECT_EQ(10, PositionOf(Vertical()));
}

TEST_F(ScrollViewTest, TheHeaderFollowsHorizontalScrollingAndTheCornerNeedsHeaderAndVerticalBar) {
  NimUIPane* header = NimUIPane::Create(mView, 0, nullptr);
  header->SetMinimumSizeFloor(0, 20);
  NimUIPane* corner = NimUIPane::Create(mView, 0, nullptr);
  mView->GetScrollViewLayout()->SetCorner(corner);
  mView->SetHeaderPane(header);
  EXPECT_FALSE(corner->GetVisibleFlag());
  // The header's height comes from its minimum of 20, and the content starts below it. The corner
  // stays hidden because there is no vertical bar yet.
  mView->Layout();
  EXPECT_EQ((NimUIRect{0, 0, 20, 200}), header->GetFrame());
  EXPECT_EQ((NimUIRect{20, 0, 100, 200}), mContent->GetFrame());

  mContent->SetImageSize(500, 500);
  EXPECT_TRUE(corner->GetVisibleFlag());
  // The corner fills the square beside the header and above the vertical bar.
  EXPECT_EQ((NimUIRect{0, 184, 20, 200}), corner->GetFrame());
  NimUIKeyRecord right;
  right.keyCode = kNimUIKeyRight;
  mView->HandleKey(right);
  mView->HandleKey(right);
  mView->HandleKey(right);
  // Three steps of 10 move the header's left edge to -30, while its right edge stays at 184. It
  // grows wider and so leaves no gap beside the bar.
  EXPECT_EQ((NimUIRect{0, -30, 20, 184}), header->GetFrame());
  // The image is still too high for the view, so it is the missing header that hides the corner.
  mView->SetHeaderPane(nullptr);
  EXPECT_FALSE(corner->GetVisibleFlag());
}
}  // namespace
