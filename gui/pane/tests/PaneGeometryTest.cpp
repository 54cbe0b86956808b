/*
 * Checks the arithmetic of pane frames, images and ids on a small tree that belongs to no window.
 * Each test hangs containers or plain panes below the fixture's root, resizes or scrolls them and
 * compares the resulting rectangles. Rectangles are written top, left, bottom, right and points
 * vertical first, while sizes and scroll positions are passed horizontal first, so the numbers in
 * a call and in its expected result often stand in opposite order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "gui/pane/NimUIPane.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/testing/NimUITestFixture.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
// A free tree: a root pane of the frame form with containers below, outside any window.
class PaneGeometryTest : public NimUITestFixture {
 protected:
  void SetUp() override {
    NimUITestFixture::SetUp();
    mRoot = std::make_unique<NimUIPane>(NimUIRect{0, 0, 400, 600}, nullptr);
    mRoot->CompleteConstruction();
  }
  void TearDown() override {
    // The tree goes before the base fixture is torn down, the reverse of SetUp, so no pane
    // outlives what the base prepared.
    mRoot.reset();
    NimUITestFixture::TearDown();
  }
  NimUIPane* Child(const NimUIRect& frame, NimUIPane* super = nullptr) {
    return new NimUIPaneContaining(super != nullptr ? super : mRoot.get(), frame);
  }
  std::unique_ptr<NimUIPane> mRoot;
};

TEST_F(PaneGeometryTest, AssignedIdsStartAtZzzzAndStayAboveEveryIdSeen) {
  EXPECT_EQ(0x7A7A7A7Au, mRoot->GetPaneID());
  NimUIPane* second = NimUIPane::Create(mRoot.get(), 0, nullptr);
  EXPECT_EQ(0x7A7A7A7Bu, second->GetPaneID());
  EXPECT_TRUE(second->HasAssignedID());
  NimUIPane* explicitPane = NimUIPane::Create(mRoot.get(), 0x7A7A7A80, nullptr);
  EXPECT_FALSE(explicitPane->HasAssignedID());
  // The explicit 0x7A7A7A80 lies above the last assigned id, 0x7A7A7A7B, so counting goes on
  // behind it.
  EXPECT_EQ(0x7A7A7A81u, NimUIPane::Create(mRoot.get(), 0, nullptr)->GetPaneID());
  second->SetPaneID(0x7A7A7A90);
  EXPECT_FALSE(second->HasAssignedID());
  // 'tab1' lies below the ids seen so far, so the answer is one above the highest, 0x7A7A7A90;
  // 0x7B000000 is already above them and comes back unchanged.
  EXPECT_EQ(0x7A7A7A91u, NimUIPane::NextFreePaneID(FourCharCode("tab1")));
  EXPECT_EQ(0x7B000000u, NimUIPane::NextFreePaneID(0x7B000000));
}

TEST_F(PaneGeometryTest, DescribedFrameBecomesTheFloorAndIsWidenedToFivePixels) {
  NimUIPane* plain = NimUIPane::Create(mRoot.get(), 0, nullptr);
  EXPECT_EQ((NimUIRect{0, 0, 5, 5}), plain->GetFrame());
  int32_t floorWidth = -1;
  int32_t floorHeight = -1;
  plain->GetMinimumSizeFloor(&floorWidth, &floorHeight);
  EXPECT_EQ(0, floorWidth);
  EXPECT_EQ(0, floorHeight);

  NimUIPane* stored = nullptr;
  static const char16_t kTip[] = u"Tip";
  const NimUIDescriptionEntry description[] = {{40, FourCharCode("left"), 10},
                                               {40, FourCharCode("righ"), 5},
                                               {40, FourCharCode("top "), 20},
                                               {40, FourCharCode("bott"), 60},
                                               {40, FourCharCode("visi"), 0},
                                               {40, FourCharCode("rear"), 0x3},
                                               {40, FourCharCode("tcrs"), 5},
                                               {40, FourCharCode("titu"), reinterpret_cast<intptr_t>(kTip)},
                                               {40, FourCharCode("pntr"), reinterpret_cast<intptr_t>(&stored)},
                                               {0, 0, 0}};
  NimUIPane* described = NimUIPane::Create(mRoot.get(), 40, description);
  EXPECT_EQ(described, stored);
  // Right 5 minus left 10 gives a width of -5: the floor becomes 0 and the frame is widened to 5,
  // which puts the right edge at 15. The height 60 - 20 = 40 stays in both.
  EXPECT_EQ((NimUIRect{20, 10, 60, 15}), described->GetFrame());
  described->GetMinimumSizeFloor(&floorWidth, &floorHeight);
  EXPECT_EQ(0, floorWidth);
  EXPECT_EQ(40, floorHeight);
  EXPECT_FALSE(described->GetVisibleFlag());
  EXPECT_FALSE(ImpOf(described)->IsVisible());
  EXPECT_EQ(0x3u, described->GetFlags());
  EXPECT_EQ(5, described->GetCursorID());
  EXPECT_EQ(u"Tip", described->GetToolTipText());
}

TEST_F(PaneGeometryTest, ScrollingSnapsToUnitsAndStaysInsideTheImage) {
  NimUIPane* pane = Child(NimUIRect{0, 0, 100, 100});
  pane->SetImageSize(195, 100);
  pane->SetScrollUnits(10, 1);
  struct Case {
    int32_t asked;
    int32_t expected;
  };
  // The image can move 195 - 100 = 95 pixels, and that end counts beside the multiples of 10: 93
  // is 3 away from 90 but 2 away from 95 and ends at 95, while 86 stops at 90.
  const Case cases[] = {{93, 95}, {94, 95}, {84, 80}, {86, 90}, {500, 95}, {-5, 0}};
  for (const Case& c : cases) {
    pane->ScrollImageTo(0, 0);
    pane->ScrollImageTo(c.asked, 0);
    EXPECT_EQ(c.expected, -pane->GetImageRect().left) << "asked " << c.asked;
    EXPECT_EQ(195, pane->GetImageRect().Width());
  }
  EXPECT_FALSE(pane->ScrollImageTo(0, 0));
  // An image smaller than the frame does not scroll at all.
  NimUIPane* small = Child(NimUIRect{0, 0, 100, 100});
  small->SetImageSize(60, 60);
  EXPECT_FALSE(small->ScrollImageTo(30, 30));
  EXPECT_EQ(0, small->GetImageRect().left);
}

TEST_F(PaneGeometryTest, BoundSubPanesStretchMoveOrStayAndPushedSiblingsFollow) {
  NimUIPane* super = Child(NimUIRect{0, 0, 200, 200});
  NimUIPane* stretch = Child(NimUIRect{10, 10, 20, 190}, super);
  NimUIPane* move = Child(NimUIRect{30, 150, 40, 190}, super);
  NimUIPane* stay = Child(NimUIRect{50, 10, 60, 40}, super);
  NimUIPane* below = Child(NimUIRect{70, 10, 80, 40}, super);
  stretch->SetFlags(NimUIPane::kBindLeft | NimUIPane::kBindRight);
  move->SetFlags(NimUIPane::kBindRight);
  stay->SetFlags(NimUIPane::kBindLeft | NimUIPane::kPushNextDown);
  super->ResizeFrameToAdjusting(250, 200);
  // The super-pane grows by 50 in width. Bound on both sides, a pane moves only its right edge,
  // 190 to 240; bound on the right alone, it moves both, 150 to 200 and 190 to 240.
  EXPECT_EQ((NimUIRect{10, 10, 20, 240}), stretch->GetFrame());
  EXPECT_EQ((NimUIRect{30, 200, 40, 240}), move->GetFrame());
  EXPECT_EQ((NimUIRect{50, 10, 60, 40}), stay->GetFrame());

  // Growing at the bottom pushes the next sibling down by as much.
  stay->ResizeFrameToAdjusting(30, 25);
  // The height went from 10 to 25, so the sibling moves by 15, from 70 to 85.
  EXPECT_EQ((NimUIRect{85, 10, 95, 40}), below->GetFrame());
  // The non-propagating form leaves the sub-panes alone.
  super->ResizeFrameTo(300, 200);
  EXPECT_EQ((NimUIRect{10, 10, 20, 240}), stretch->GetFrame());
}

TEST_F(PaneGeometryTest, ConversionsCountTheImageOffsetsOfEveryLevel) {
  NimUIPane* outer = Child(NimUIRect{50, 40, 150, 140});
  outer->SetImageSize(400, 400);
  NimUIPane* inner = Child(NimUIRect{10, 20, 60, 70}, outer);
  outer->ScrollImageTo(15, 5);
  // The outer image is moved by 15 across and 5 down: top 50 + 10 - 5 = 55, left 40 + 20 - 15 =
  // 45. The unscrolled frame leaves the 5 and 15 out and gives 60, 60.
  EXPECT_EQ((NimUIRect{55, 45, 105, 95}), inner->GetPortFrame());
  EXPECT_EQ((NimUIRect{60, 60, 110, 110}), inner->GetUnscrolledFrame());
  EXPECT_EQ((NimUIRect{5, 5, 55, 55}), inner->GetImpRect());
  const NimUIPoint port = inner->LocalToPort(NimUIPoint{1, 2});
  EXPECT_DOUBLE_EQ(56, port.v);
  EXPECT_DOUBLE_EQ(47, port.h);
  const NimUIPoint root = inner->LocalToRoot(NimUIPoint{1, 2});
  const NimUIPoint back = inner->RootToLocal(root);
  EXPECT_DOUBLE_EQ(1, back.v);
  EXPECT_DOUBLE_EQ(2, back.h);
  // A scrolled pane's own image offset is part of its local coordinates.
  inner->SetImageSize(200, 200);
  inner->ScrollImageTo(30, 10);
  const NimUIPoint local = inner->FrameToLocal(NimUIPoint{0, 0});
  EXPECT_DOUBLE_EQ(10, local.v);
  EXPECT_DOUBLE_EQ(30, local.h);
  // The pane's own image offset of 10 is taken off the 56 found before it scrolled.
  EXPECT_DOUBLE_EQ(56 - 10, inner->LocalToPort(NimUIPoint{1, 2}).v);
}

TEST_F(PaneGeometryTest, APaneScrolledOutOfItsSuperPaneHasAnEmptyVisibleRegion) {
  NimUIPane* outer = Child(NimUIRect{0, 0, 100, 100});
  outer->SetImageSize(1000, 100);
  NimUIPane* inner = Child(NimUIRect{10, 10, 40, 40}, outer);
  EXPECT_EQ((NimUIRect{0, 0, 30, 30}), inner->GetVisibleRect());
  EXPECT_FALSE(inner->IsClipped());
  outer->ScrollImageTo(50, 0);
  EXPECT_TRUE(inner->IsClipped());
  const NimUIRect& visible = inner->GetVisibleRect();
  // An empty region is told by a right edge one less than the left, not by equal edges.
  EXPECT_EQ(visible.left - 1, visible.right);
  // The scrolled pane now spans -40 to -10 across, so the point lies within it but outside its
  // super-pane, and the search must not find it.
  EXPECT_EQ(nullptr, mRoot->FindSubPaneAt(NimUIPoint{20, -30}));
}

TEST_F(PaneGeometryTest, MinimumSizeHonoursFloorsFixedSizeAndTheControlsBestExtent) {
  NimUIPane* pane = Child(NimUIRect{0, 0, 10, 10});
  ImpOf(pane)->SetText(u"abcdef");
  int32_t width = 0;
  int32_t height = 0;
  pane->GetMinimumSize(&width, &height);
  EXPECT_EQ(6 * NimUITestPaneImp::kCharWidth, width);
  EXPECT_EQ(NimUITestPaneImp::kTextHeight, height);
  pane->SetMinimumSizeFloor(60, 5);
  pane->AdjustToMinimumSize();
  // The floor sets the width to 60, while its height of 5 does not lower the 20 the control needs.
  EXPECT_EQ((NimUIRect{0, 0, 20, 60}), pane->GetFrame());
  pane->SetFlags(NimUIPane::kFixedSize);
  pane->ResizeFrameTo(33, 44);
  pane->GetMinimumSize(&width, &height);
  // With a fixed size the current frame is the minimum, even though 33 is below the floor of 60.
  EXPECT_EQ(33, width);
  EXPECT_EQ(44, height);
}
}  // namespace
