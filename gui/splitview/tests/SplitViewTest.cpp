/*
 * Drives a side-by-side split view inside a real window, mostly through its public calls, plus
 * synthetic mouse events for dragging and hovering, and compares the resulting frames, extents,
 * broadcasts, cursors and drawing log. The first fixture builds the window and a 500-wide split
 * view; the second adds a preference store in a temporary folder so that saving and restoring can
 * be observed. Expected numbers rest on a divider 6 wide: the extents of n views add up to the
 * length less 6 for each of the n - 1 dividers. Rectangles are written top, left, bottom, right.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "gui/cursor/NimUICursorManager.h"
#include "gui/drawing/NimUIDrawingImage.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/resource/NimUIResourceManager.h"
#include "gui/splitview/NimUIPaneSplitView.h"
#include "gui/testing/BroadcastRecorder.h"
#include "gui/testing/NimUITestDrawingImps.h"
#include "gui/testing/NimUITestFixture.h"
#include "gui/tracker/NimUIClickTrackGroup.h"
#include "sysframework/core/NimSysFourCharCode.h"
#include "sysframework/file/NoxFileSpec.h"
#include "sysframework/prefs/NoxPreferencesBasic.h"
#include "sysframework/prefs/PreferenceStoreRegistry.h"
#include "testing/TempFolder.h"

using NimSys::FourCharCode;
using NimSys::NoxPreferencesGroupRef;

namespace {
// A split view of 500 x 200 at (10, 20) in a window whose content lies at (100, 50) on the screen.
class SplitViewTest : public NimUITestFixture {
 protected:
  // The zero entry ends the description list. The split view is built last because it needs the
  // window's root pane.
  void SetUp() override {
    NimUITestFixture::SetUp();
    const NimUIDescriptionEntry description[] = {{0, FourCharCode("left"), 100},
                                                 {0, FourCharCode("righ"), 800},
                                                 {0, FourCharCode("top "), 50},
                                                 {0, FourCharCode("bott"), 450},
                                                 {0, 0, 0}};
    mWindow = new NimUIWindow(0, FourCharCode("splt"), nullptr, description);
    mWindow->Show();
    mSplit = MakeSplit(FourCharCode("tree"));
  }

  // The id matters for the state tests: a second split view made with the same id finds the
  // preferences saved by the first.
  NimUIPaneSplitView* MakeSplit(uint32_t id) {
    auto* split = new NimUIPaneSplitView(mWindow->GetRootPane(), id, NimUIPaneSplitView::kSideBySide);
    split->SetFrame(NimUIRect{10, 20, 210, 520});
    return split;
  }

  // The view is created as a sub-pane of the split view but has no place in the row until it is
  // passed to AppendView or InsertView. With a minimum of 0 no best size is set; otherwise the 10
  // becomes the minimum across the row.
  NimUIPaneContaining* View(NimUIPaneSplitView* split, int32_t minimumWidth = 0) {
    auto* view = new NimUIPaneContaining(split, NimUIRect{0, 0, 10, 10});
    if (minimumWidth != 0) ImpOf(view)->SetBestSize(minimumWidth, 10);
    return view;
  }

  // The mouse at a point of the split view, as the platform reports it.
  void Mouse(int32_t kind, int32_t h, int32_t v = 100) {
    // Adds the window content's origin and the split view's origin to the local point, so h 103
    // becomes 223 and the default v 100 becomes 160.
    NimUIMouseRecord mouse;
    mouse.v = 50 + 10 + v;
    mouse.h = 100 + 20 + h;
    if (kind == kPress || kind == kRelease) {
      mouse.pressed = kind == kPress ? 1 : 0;
      if (kind == kPress) {
        mWindow->DispatchMouseButton(mouse);
      } else {
        mWindow->DispatchMouseUp(mouse);
      }
      return;
    }
    // A drag and a hover take the same path through the window; the pressed state and the left
    // button bit are what tell them apart.
    mouse.pressed = kind == kDrag ? 1 : 0;
    mouse.button = kind == kDrag ? static_cast<int32_t>(kNimUIButtonBitLeft) : 0;
    mWindow->HandleMouseMoved(mouse);
  }

  // Extents along the row in view order, without the dividers. A collapsed view counts as 0.
  std::vector<int32_t> Sizes(NimUIPaneSplitView* split) const {
    std::vector<int32_t> sizes;
    for (int32_t index = 0; index < split->CountViews(); ++index) sizes.push_back(split->GetViewSize(index));
    return sizes;
  }

  static constexpr int32_t kPress = 0;
  static constexpr int32_t kRelease = 1;
  static constexpr int32_t kDrag = 2;
  static constexpr int32_t kHover = 3;

  NimUIWindow* mWindow = nullptr;
  NimUIPaneSplitView* mSplit = nullptr;
};

TEST_F(SplitViewTest, AWeightlessViewKeepsItsDividerPositionWhenTheSplitViewGrows) {
  NimUIPaneContaining* tree = View(mSplit);
  NimUIPaneContaining* page = View(mSplit);
  mSplit->AppendView(tree, 0);
  mSplit->AppendView(page, 1);
  BroadcastRecorder recorder{mSplit};
  mSplit->SetDividerPosition(0, 100);
  EXPECT_EQ((NimUIRect{0, 0, 200, 100}), tree->GetFrame());
  EXPECT_EQ((NimUIRect{0, 106, 200, 500}), page->GetFrame());
  EXPECT_EQ(100, mSplit->GetDividerPosition(0));
  EXPECT_EQ((NimUIRect{0, 100, 200, 106}), mSplit->GetDividerRect(0));
  // With two views, index 1 is still answered, as the trailing view has a leading edge too; 2 is
  // the first index past the end.
  EXPECT_EQ(-1, mSplit->GetDividerPosition(2));
  EXPECT_EQ(1, recorder.Count(FourCharCode("pval")));

  // The view of weight 0 stays at 100 and the other takes the whole change: 600 - 6 - 100 = 494,
  // and at 300 it is 194.
  mSplit->ResizeFrameTo(600, 200);
  EXPECT_EQ((std::vector<int32_t>{100, 494}), Sizes(mSplit));
  EXPECT_EQ(600, page->GetFrame().right);
  mSplit->ResizeFrameTo(300, 150);
  EXPECT_EQ((std::vector<int32_t>{100, 194}), Sizes(mSplit));
  EXPECT_EQ(150, tree->GetFrame().bottom);
  // Two views have only divider 0, so both calls must leave the sizes alone.
  mSplit->SetDividerPosition(1, 50);
  mSplit->SetDividerPosition(-1, 50);
  EXPECT_EQ((std::vector<int32_t>{100, 194}), Sizes(mSplit));
}

TEST_F(SplitViewTest, ADividerStopsWhereANeighbourHasItsMinimumAndFarViewsKeepTheirSizes) {
  mSplit->AppendView(View(mSplit), 1);
  mSplit->AppendView(View(mSplit, 150), 1);
  mSplit->AppendView(View(mSplit), 1);
  mSplit->SetDividerPosition(0, 100);
  // Three views share 500 - 12 = 488. The second divider at 300 leaves 300 - 106 = 194 for the
  // middle view and 488 - 100 - 194 = 194 for the last.
  mSplit->SetDividerPosition(1, 300);
  EXPECT_EQ((std::vector<int32_t>{100, 194, 194}), Sizes(mSplit));
  // The first two views have 294 between them. The middle one needs 150, so the divider stops at
  // 144 instead of 250, and the last view does not give way to make room.
  mSplit->SetDividerPosition(0, 250);
  EXPECT_EQ((std::vector<int32_t>{144, 150, 194}), Sizes(mSplit));
  EXPECT_EQ(100, mSplit->ConstrainDividerPosition(0, 100));
  EXPECT_EQ(144, mSplit->ConstrainDividerPosition(0, 400));
  EXPECT_EQ(0, mSplit->ConstrainDividerPosition(0, -20));
  EXPECT_EQ(-1, mSplit->ConstrainDividerPosition(2, 100));
}

TEST_F(SplitViewTest, ShrinkingPinsAViewAtItsMinimumAndTheOthersGiveUpTheRest) {
  mSplit->ResizeFrameTo(406, 200);
  mSplit->AppendView(View(mSplit, 100), 1);
  mSplit->AppendView(View(mSplit), 1);
  mSplit->SetDividerPosition(0, 200);
  EXPECT_EQ((std::vector<int32_t>{200, 200}), Sizes(mSplit));
  // The 200 lost is shared equally by the equal weights, which brings the first view exactly to
  // its minimum.
  mSplit->ResizeFrameTo(206, 200);
  EXPECT_EQ((std::vector<int32_t>{100, 100}), Sizes(mSplit));
  // Now 144 is left for both views. An equal split would give 72 each, but the first is held at
  // 100, so the second gets 44.
  mSplit->ResizeFrameTo(150, 200);
  EXPECT_EQ((std::vector<int32_t>{100, 44}), Sizes(mSplit));
  int32_t width = 0;
  int32_t height = 0;
  mSplit->GetMinimumSize(&width, &height);
  // The minimums along the row add up with the divider, 100 + 0 + 6; across the row the largest
  // one counts.
  EXPECT_EQ(106, width);
  EXPECT_EQ(10, height);
}

TEST_F(SplitViewTest, ADragFollowsTheMouseCentredOnTheDividerAndRebuildsItsTrackers) {
  NimUIPaneContaining* tree = View(mSplit);
  mSplit->AppendView(tree, 0);
  mSplit->AppendView(View(mSplit), 1);
  mSplit->SetDividerPosition(0, 100);
  // Attached after the divider is placed, so the counts cover the mouse steps only.
  BroadcastRecorder recorder{mSplit};

  // A press and release without a move changes nothing.
  Mouse(kPress, 103);
  Mouse(kRelease, 103);
  EXPECT_EQ(100, mSplit->GetDividerPosition(0));
  EXPECT_EQ(0, recorder.Count(FourCharCode("pvlu")));

  // The divider spans 100 to 106, so 103 is its centre. The first move after the press leaves it
  // in place; later ones put it at the mouse less 3, as with 250 giving 247.
  Mouse(kPress, 103);
  Mouse(kDrag, 150);
  EXPECT_EQ(100, mSplit->GetDividerPosition(0));
  Mouse(kDrag, 250);
  EXPECT_EQ(247, mSplit->GetDividerPosition(0));
  EXPECT_EQ(247, tree->GetFrame().right);
  // Beyond the split view's edge the divider stops where the other view has its minimum.
  Mouse(kDrag, 700);
  EXPECT_EQ(494, mSplit->GetDividerPosition(0));
  // The release is itself a step of the drag: it moves the divider to 263 - 3 = 260 and the size
  // is remembered. Together with the steps to 247 and 494 this makes the three 'pvlu' broadcasts.
  Mouse(kRelease, 263);
  EXPECT_EQ(260, mSplit->GetDividerPosition(0));
  EXPECT_EQ(260, mSplit->GetRememberedSize(0));
  EXPECT_EQ(3, recorder.Count(FourCharCode("pvlu")));
  EXPECT_FALSE(mSplit->GetTrackers()->IsDragging());
  // The trackers stand where the divider now is.
  Mouse(kPress, 262);
  // The first move is again without effect on the position, so the release at 203 alone decides
  // the result of 200. The press at 262 hits only a tracker that has followed the divider to 260.
  Mouse(kDrag, 300);
  Mouse(kRelease, 203);
  EXPECT_EQ(200, mSplit->GetDividerPosition(0));
}

TEST_F(SplitViewTest, HoveringADividerShowsTheSizingCursorAndAViewItsOwn) {
  mSplit->AppendView(View(mSplit), 0);
  NimUIPaneContaining* page = View(mSplit);
  mSplit->AppendView(page, 1);
  mSplit->SetDividerPosition(0, 100);
  NimUICursorManager* cursors = NimUICursorManager::Get();
  // 102 lies within the divider's 100 to 106, while 300 below lies in the second view.
  Mouse(kHover, 102);
  EXPECT_EQ(12, cursors->GetCurrentCursorID());
  page->SetCursorID(5);
  Mouse(kHover, 300);
  EXPECT_EQ(5, cursors->GetCurrentCursorID());
  // With cursor id 0 the view names no cursor of its own, and hovering it gives cursor 1.
  page->SetCursorID(0);
  Mouse(kHover, 300);
  EXPECT_EQ(1, cursors->GetCurrentCursorID());

  auto* stacked = new NimUIPaneSplitView(mWindow->GetRootPane(), 0, NimUIPaneSplitView::kStacked);
  stacked->SetFrame(NimUIRect{300, 0, 400, 100});
  stacked->AppendView(View(stacked), 1);
  stacked->AppendView(View(stacked), 1);
  stacked->SetDividerPosition(0, 47);
  // When stacked, the divider's position is its top edge and it spans the full width: 47 + 6 + 47
  // fills the height of 100.
  EXPECT_EQ((NimUIRect{47, 0, 53, 100}), stacked->GetDividerRect(0));
}

// The tracker count equals the view count once there is a view: one for each of the n - 1 dividers
// and one for the whole view.
TEST_F(SplitViewTest, TrackersStandForEachDividerAndTheWholeView) {
  EXPECT_EQ(0, mSplit->GetTrackers()->Count());
  mSplit->AppendView(View(mSplit), 1);
  EXPECT_EQ(1, mSplit->GetTrackers()->Count());
  EXPECT_EQ((std::vector<int32_t>{500}), Sizes(mSplit));
  mSplit->AppendView(View(mSplit), 1);
  mSplit->InsertView(0, View(mSplit), 1);
  EXPECT_EQ(3, mSplit->GetTrackers()->Count());
  // Only the sum is checked, 500 less two dividers, so the test does not depend on how the
  // insertions divide the space.
  EXPECT_EQ(488, mSplit->GetViewSize(0) + mSplit->GetViewSize(1) + mSplit->GetViewSize(2));
}

// With 500 to share, a divider at p leaves 500 - p for the second view, whose minimum is 100. The
// turning point is therefore 450, whether the view is being collapsed or opened.
TEST_F(SplitViewTest, ACollapsibleViewCollapsesPastHalfItsMinimumAndOpensAgain) {
  mSplit->ResizeFrameTo(506, 200);
  mSplit->AppendView(View(mSplit), 1);
  mSplit->AppendView(View(mSplit, 100), 1);
  mSplit->SetCollapsible(1, true);
  mSplit->SetDividerPosition(0, 200);
  // Less than half of the minimum taken: the divider stays.
  mSplit->SetDividerPosition(0, 440);
  // 440 would leave the view 60, below its minimum but above half of it. The divider keeps its old
  // 200; it does not move on to 400, where the minimum would be reached.
  EXPECT_EQ(200, mSplit->GetDividerPosition(0));
  // Only 40 would be left, so the view collapses and is hidden, and its neighbour takes all 500.
  mSplit->SetDividerPosition(0, 460);
  EXPECT_TRUE(mSplit->IsCollapsed(1));
  EXPECT_EQ((std::vector<int32_t>{500, 0}), Sizes(mSplit));
  EXPECT_FALSE(mSplit->GetView(1)->GetVisibleFlag());
  // Starting from the collapsed position of 500, this offers the view 30, too little to open it.
  // The next call offers 60, and it opens at its full minimum of 100, not at 60.
  mSplit->SetDividerPosition(0, 470);
  EXPECT_TRUE(mSplit->IsCollapsed(1));
  mSplit->SetDividerPosition(0, 440);
  EXPECT_FALSE(mSplit->IsCollapsed(1));
  EXPECT_EQ((std::vector<int32_t>{400, 100}), Sizes(mSplit));
  EXPECT_TRUE(mSplit->GetView(1)->GetVisibleFlag());
}

TEST_F(SplitViewTest, TheKnobImageIsDrawnCentredOnEachDivider) {
  mSplit->AppendView(View(mSplit), 0);
  mSplit->AppendView(View(mSplit), 1);
  mSplit->SetDividerPosition(0, 100);
  NimUITestDrawingImp::ClearLog();
  // This draw has to come before the image is stored, as it shows that a divider is drawn without
  // a knob when there is none.
  mSplit->Draw(NimUIRect{0, 0, 200, 500});
  for (const std::string& line : NimUITestDrawingImp::GetLog()) EXPECT_EQ(std::string::npos, line.find("DrawImage"));
  auto* knob = new NimUIDrawingImage();
  const std::vector<uint8_t> pixels(2 * 20 * 4, 0xFF);
  knob->SetPixels(pixels.data(), pixels.size(), NimUIDrawingImage::kFormatARGB, 2, 20);
  NimUIResourceManager::Get()->StoreImage(knob, "DividerKnob", "NimUI");
  NimUITestDrawingImp::ClearLog();
  mSplit->Draw(NimUIRect{0, 0, 200, 500});
  const std::vector<std::string>& log = NimUITestDrawingImp::GetLog();
  // The image is 2 wide and 20 high in a divider 6 by 200: left is 100 + (6 - 2) / 2 = 102 and top
  // is (200 - 20) / 2 = 90.
  EXPECT_EQ(1, std::count(log.begin(), log.end(), "DrawImage 2x20 in 90 102 110 104"));
}

// Split views with a preference store to save into.
class SplitViewStateTest : public SplitViewTest {
 protected:
  void SetUp() override {
    SplitViewTest::SetUp();
    auto* store = new NimSys::NoxPreferencesBasic();
    store->SetFileSpec(NimSys::NoxFileSpec(mFolder.File("Test Prefs").c_str()));
    NimSys::SetUserPreferencesStore(store);
  }
  void TearDown() override {
    // The store stays registered while the base fixture tears down and is withdrawn only
    // afterwards.
    SplitViewTest::TearDown();
    NimSys::SetUserPreferencesStore(nullptr);
  }
  // Walks from the window's group down to that of one view, with the pane id written as a decimal
  // number. Each step is taken only from a group that exists, so a missing level gives an empty
  // reference. The id is fixed to 'tree'.
  NoxPreferencesGroupRef Saved(int32_t index) {
    NoxPreferencesGroupRef window = mWindow->GetPrefsGroup(true);
    if (!window) return window;
    NoxPreferencesGroupRef pane = window->GetGroup("Pane ID=" + std::to_string(FourCharCode("tree")));
    NoxPreferencesGroupRef split = pane ? pane->GetGroup("SplitView") : pane;
    return split ? split->GetGroup("View Index=" + std::to_string(index)) : split;
  }

  // As a member it outlives TearDown, so the folder is still there when the store is withdrawn.
  TempFolder mFolder{"qx-gui-split"};
};

TEST_F(SplitViewStateTest, SizesAndCollapsedFlagsAreSavedUnderThePaneIdAndRestoredForTheNextLayout) {
  mSplit->AppendView(View(mSplit), 0);
  mSplit->AppendView(View(mSplit), 1);
  mSplit->SetDividerPosition(0, 100);
  mSplit->SaveStates();
  // Stops the test here when nothing was saved, since the lines below go through the reference.
  ASSERT_TRUE(Saved(0));
  EXPECT_EQ(100, Saved(0)->GetInteger("Width"));
  EXPECT_FALSE(Saved(0)->GetBool("Collapsed"));
  EXPECT_EQ(394, Saved(1)->GetInteger("Width"));
  EXPECT_FALSE(Saved(2));

  delete mSplit;
  NimUIPaneSplitView* again = MakeSplit(FourCharCode("tree"));
  again->AppendView(View(again), 0);
  again->AppendView(View(again), 1);
  // The fresh split view starts with other sizes than the saved 100 and 394, so the 100 seen later
  // can only come from the preferences.
  EXPECT_EQ((std::vector<int32_t>{494, 0}), Sizes(again));
  again->RestoreStates();
  // Restoring alone does not move the views; the resize brings the layout that uses the saved
  // sizes. The extra 100 goes to the weighted view, 394 + 100 = 494.
  again->ResizeFrameTo(600, 200);
  EXPECT_EQ((std::vector<int32_t>{100, 494}), Sizes(again));

  // Changes the saved flag directly. The saved width is still 100, but the collapsed flag wins and
  // gives 0; the divider keeps its 6, so the other view gets 494.
  Saved(0)->SetBool("Collapsed", true);
  again->RestoreState();
  again->ResizeFrameTo(500, 200);
  EXPECT_EQ((std::vector<int32_t>{0, 494}), Sizes(again));
}

TEST_F(SplitViewStateTest, SavedSizesOfAnotherSetOfViewsAreNotUsed) {
  mSplit->AppendView(View(mSplit), 0);
  mSplit->AppendView(View(mSplit), 1);
  mSplit->SetDividerPosition(0, 100);
  mSplit->SaveState();
  delete mSplit;
  NimUIPaneSplitView* single = MakeSplit(FourCharCode("tree"));
  single->AppendView(View(single), 1);
  single->RestoreState();
  // Two sizes were saved for a split view that now has one view, so neither is taken; using the
  // first would give 100. The remembered size is checked because no layout follows the restore.
  EXPECT_EQ(500, single->GetRememberedSize(0));
  // Without a saved group nothing happens.
  NimUIPaneSplitView* other = MakeSplit(FourCharCode("othr"));
  other->AppendView(View(other), 1);
  other->RestoreState();
  EXPECT_EQ(500, other->GetRememberedSize(0));
}
}  // namespace
