/*
 * Checks edge alignment from the single group up to whole windows built from descriptions. Most
 * tests make panes of known widths, run RealignAll and compare line positions and pane edges with
 * sums worked out by hand. Others cover moves along the chain, the busy state, the lifetime of
 * groups and the rule for which panes count as shown. The last two leave the group ids to the
 * window and check the spacing, resizing and growth that result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gui/alignment/PaneEdgeAligner.h"
#include "gui/pane/NimUIPane.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/testing/NimUITestFixture.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
constexpr int32_t kColumn = 7;
constexpr int32_t kNextColumn = 8;

// Gives each test a fresh window and works with that window's own aligner, which the panes join
// through the group entries of their descriptions.
class EdgeAlignmentTest : public NimUITestFixture {
 protected:
  void SetUp() override {
    NimUITestFixture::SetUp();
    mWindow = new NimUIWindow(0, FourCharCode("algn"));
    mAligner = mWindow->GetEdgeAligner();
  }

  // A pane at (left, 0) whose described width is its minimum, with one edge in a group.
  NimUIPane* Make(NimUIPane* super, int32_t left, int32_t width, uint32_t groupKey, int32_t group, int32_t offset,
                  bool visible = true) {
    // The offset entry has to belong to the same edge as the group entry: 'gofl' goes with 'gidl',
    // and 'gofr' with the right edge.
    const uint32_t offsetKey = groupKey == FourCharCode("gidl") ? FourCharCode("gofl") : FourCharCode("gofr");
    // Each entry carries the number 9 that is also passed to Create, and an entry of zeros ends
    // the list.
    const NimUIDescriptionEntry description[] = {{9, FourCharCode("left"), left},
                                                 {9, FourCharCode("righ"), left + width},
                                                 {9, FourCharCode("bott"), 20},
                                                 {9, FourCharCode("visi"), visible ? 1 : 0},
                                                 {9, groupKey, group},
                                                 {9, offsetKey, offset},
                                                 {0, 0, 0}};
    NimUIPane* pane = NimUIPane::Create(super, 9, description);
    pane->SetPaneID(mNextID++);
    return pane;
  }

  // Unscrolled frames share one coordinate system, so edges of panes in different containers can
  // be compared directly; GetFrame counts from the container.
  static int32_t Left(NimUIPane* pane) { return pane->GetUnscrolledFrame().left; }
  static int32_t Right(NimUIPane* pane) { return pane->GetUnscrolledFrame().right; }

  NimUIWindow* mWindow = nullptr;
  PaneEdgeAligner* mAligner = nullptr;
  uint32_t mNextID = 100;
};

// Two labels end at a common line and two fields in another container start from it, first with
// both labels shown and then with the wide one hidden.
TEST_F(EdgeAlignmentTest, LabelsAndFieldsMeetAtTheLineTheWidestShownLabelNeeds) {
  NimUIPane* root = mWindow->GetRootPane();
  // The fields lie in a container of their own: the groups align across containers.
  auto* fields = new NimUIPaneContaining(root, NimUIRect{0, 30, 100, 300});
  NimUIPane* narrow = Make(root, 0, 60, FourCharCode("gidr"), kColumn, -5);
  NimUIPane* wide = Make(root, 0, 80, FourCharCode("gidr"), kColumn, -5);
  NimUIPane* first = Make(fields, 0, 50, FourCharCode("gidl"), kColumn, 5);
  NimUIPane* second = Make(fields, 20, 50, FourCharCode("gidl"), kColumn, 5);

  mAligner->RealignAll();
  // The labels need 60 + 5 = 65 and 80 + 5 = 85, and the larger one wins.
  EXPECT_EQ(85, mAligner->FindGroup(kColumn)->GetPosition());
  // The line at 85 with the offset -5 gives 80 for the right edges, so only the narrow label has
  // to gain 20.
  EXPECT_EQ(80, Right(narrow));
  EXPECT_EQ(80, Right(wide));
  // The line at 85 plus the offset 5 gives 90, whatever the left edges were before (30 and 50 in
  // root coordinates).
  EXPECT_EQ(90, Left(first));
  EXPECT_EQ(90, Left(second));
  // The container begins at x 30, so 90 in the root is 60 inside it. The width stays 50, because a
  // left edge moves the pane and does not stretch it.
  EXPECT_EQ(60, first->GetFrame().left);
  EXPECT_EQ(50, first->GetFrame().Width());

  // Every alignment starts from the shifts taken back: the narrow label loses what it gained.
  wide->Hide();
  mAligner->RealignAll();
  // The hidden label now asks only for its left edge at 0, which leaves the 65 of the narrow one.
  EXPECT_EQ(65, mAligner->FindGroup(kColumn)->GetPosition());
  EXPECT_EQ(60, Right(narrow));
  // The target is now 60, but a right edge beyond its target is not pulled back, so the hidden
  // label keeps its own width.
  EXPECT_EQ(80, Right(wide));
  EXPECT_EQ(70, Left(first));
  EXPECT_EQ(70, Left(second));

  // Aligning again with nothing changed must give the same places; shifts that added up from run
  // to run would show here.
  mAligner->RealignAll();
  EXPECT_EQ(70, Left(first));
  EXPECT_EQ(60, Right(narrow));
}

// The hidden label of 80 is passed over and the shown one of 60 sets the line at 65.
TEST_F(EdgeAlignmentTest, HiddenPanesTakeNoRoomAndAreMovedOntoTheLine) {
  NimUIPane* root = mWindow->GetRootPane();
  Make(root, 0, 60, FourCharCode("gidr"), kColumn, -5);
  Make(root, 0, 80, FourCharCode("gidr"), kColumn, -5, false);
  NimUIPane* hiddenField = Make(root, 0, 50, FourCharCode("gidl"), kColumn, 5, false);
  mAligner->RealignAll();
  EXPECT_EQ(65, mAligner->FindGroup(kColumn)->GetPosition());
  // A hidden left member goes to the line itself, without its offset.
  EXPECT_EQ(65, Left(hiddenField));
}

// The middle pane ties the two groups together: its left edge lies in kColumn and its right edge
// in kNextColumn, so kNextColumn can be placed only after kColumn.
TEST_F(EdgeAlignmentTest, GroupsArePlacedInDependencyOrderAndMovesPropagateAlongTheChain) {
  NimUIPane* root = mWindow->GetRootPane();
  // The last column's group is made first and lies left of the others before alignment.
  NimUIPane* last = Make(root, 0, 30, FourCharCode("gidl"), kNextColumn, 5);
  NimUIPane* label = Make(root, 0, 60, FourCharCode("gidr"), kColumn, -5);
  NimUIPane* middle = Make(root, 200, 40, FourCharCode("gidl"), kColumn, 5);
  // Make puts a single edge into a group, so the second edge of the middle pane is added by hand.
  mAligner->AddMember(mAligner->FindGroup(kNextColumn), middle, PaneEdgeGroup::kRight, -5);

  mAligner->RealignAll();
  EXPECT_FALSE(mAligner->IsBusy());
  PaneEdgeGroup* head = mAligner->GetChainHead(true);
  ASSERT_NE(nullptr, head);
  // Both groups are at 0 when the chains are built and kNextColumn was created first, so only the
  // dependency can bring kColumn to the front.
  EXPECT_EQ(kColumn, head->GetID());
  ASSERT_NE(nullptr, head->GetNext());
  EXPECT_EQ(kNextColumn, head->GetNext()->GetID());
  // The label puts kColumn at 65, so the middle pane starts at 65 + 5 = 70. Its width of 40 and
  // the offset of -5 then put the next line at 70 + 40 + 5 = 115, and the last pane at 120.
  EXPECT_EQ(70, Left(middle));
  EXPECT_EQ(115, mAligner->FindGroup(kNextColumn)->GetPosition());
  EXPECT_EQ(120, Left(last));

  // kColumn goes from 65 to 85, and the middle pane to 90. The next line is computed anew as 90 +
  // 40 + 5 = 135, which brings the last pane to 140.
  mAligner->MoveGroupBy(kColumn, 20);
  EXPECT_EQ(85, mAligner->FindGroup(kColumn)->GetPosition());
  EXPECT_EQ(80, Right(label));
  EXPECT_EQ(90, Left(middle));
  EXPECT_EQ(140, Left(last));
  mAligner->MoveGroupBy(kColumn, 0);
  EXPECT_EQ(140, Left(last));
}

TEST_F(EdgeAlignmentTest, MovesBeforeTheFirstFullAlignmentAndWhileHeldBusyDoNothing) {
  // A separate aligner is used because it is still in its initial busy state.
  PaneEdgeAligner aligner(mWindow);
  NimUIPane* field = NimUIPane::Create(mWindow->GetRootPane(), 0, nullptr);
  aligner.AddMember(aligner.GetOrCreateGroup(kColumn, 0, true), field, PaneEdgeGroup::kLeft, 5);
  EXPECT_TRUE(aligner.IsBusy());
  aligner.MoveGroupBy(kColumn, 50);
  EXPECT_EQ(0, Left(field));
  aligner.RealignAll();
  // With a left edge as its only member nothing asks for room, so the line stays at 0 and the
  // field goes to the offset, 5.
  EXPECT_EQ(5, Left(field));
  aligner.MoveGroupBy(kColumn, 50);
  // The shift of 5 is taken back and the line applied at 50, which gives 50 + 5 = 55 and not a
  // second offset on top.
  EXPECT_EQ(55, Left(field));
  aligner.SetBusy(true);
  aligner.MoveGroupBy(kColumn, 50);
  EXPECT_EQ(55, Left(field));
  // The group keeps a bare pointer to the pane, which belongs to the window, so the pane is taken
  // out before the local aligner goes.
  aligner.RemovePane(field);
}

TEST_F(EdgeAlignmentTest, AGroupGoesWithItsLastMemberAndWindowEdgesLieOnTheContent) {
  NimUIPane* root = mWindow->GetRootPane();
  NimUIPane* label = Make(root, 0, 60, FourCharCode("gidr"), kColumn, -5);
  NimUIPane* field = Make(root, 0, 60, FourCharCode("gidl"), kColumn, 5);
  int32_t group = 0;
  int32_t offset = 0;
  // Asks for the moving kind on purpose: the lookup finds the right edge under either right kind.
  ASSERT_TRUE(mAligner->FindEdgeGroup(label, PaneEdgeGroup::kMovingRight, &group, &offset));
  EXPECT_EQ(kColumn, group);
  EXPECT_EQ(-5, offset);
  // The label has no edge in a vertical group, so the top edge is not found.
  EXPECT_FALSE(mAligner->FindEdgeGroup(label, PaneEdgeGroup::kTop, &group, &offset));
  // Deleting a pane takes it out of its groups without a call from the test. The group stays at
  // first, because the field is still a member.
  delete label;
  EXPECT_NE(nullptr, mAligner->FindGroup(kColumn));
  delete field;
  EXPECT_EQ(nullptr, mAligner->FindGroup(kColumn));

  int32_t width = 0;
  int32_t height = 0;
  mWindow->GetContentSize(&width, &height);
  // The 17 is ignored for the window's own edges, while the ordinary id 99 below takes it as its
  // position.
  EXPECT_EQ(width, mAligner->GetOrCreateGroup(PaneEdgeAligner::kWindowRight, 17, true)->GetPosition());
  EXPECT_EQ(height, mAligner->GetOrCreateGroup(PaneEdgeAligner::kWindowBottom, 17, false)->GetPosition());
  EXPECT_EQ(0, mAligner->GetOrCreateGroup(PaneEdgeAligner::kWindowLeft, 17, true)->GetPosition());
  EXPECT_EQ(17, mAligner->GetOrCreateGroup(99, 17, true)->GetPosition());
}

TEST_F(EdgeAlignmentTest, PagesOfTabPanesAndDlviPanesCountAsShown) {
  // A pane that reports whatever kind it is given, so that the rules for 'ctab' and 'dlvi' can be
  // tried without real panes of those kinds.
  class Kind : public NimUIPane {
   public:
    Kind(NimUIPane* super, uint32_t kind) : NimUIPane(super, NimUIRect{0, 0, 10, 10}, nullptr), mKind(kind) {
      CompleteConstruction();
    }
    uint32_t GetPaneKind() const override { return mKind; }

   private:
    uint32_t mKind;
  };
  NimUIPane* root = mWindow->GetRootPane();
  auto* tabs = new Kind(root, FourCharCode("ctab"));
  auto* page = new Kind(tabs, FourCharCode("cont"));
  page->Hide();
  auto* inPage = new Kind(page, FourCharCode("pane"));
  // The walk meets the hidden page but skips its flag, since the page lies directly in the tab
  // pane, and goes on with the visible tab pane.
  EXPECT_TRUE(PaneEdgeGroup::CountsAsShown(inPage));
  // Hiding the tab pane itself does count, and hides everything in its pages for alignment.
  tabs->Hide();
  EXPECT_FALSE(PaneEdgeGroup::CountsAsShown(inPage));
  // Placed in the tab pane that is now hidden, so a true answer can come only from its kind.
  auto* dialogView = new Kind(tabs, FourCharCode("dlvi"));
  EXPECT_TRUE(PaneEdgeGroup::CountsAsShown(dialogView));
}

// A window built from a description: two panes in one row, the right one stretching with the
// window's right edge ('rear' 100001).
TEST_F(EdgeAlignmentTest, ADescribedWindowAlignsItsRowsAndItsRightEdgeGroupFollowsResizes) {
  // The description carries the creating function as an integer value, so its address is converted
  // to one here.
  const auto create = reinterpret_cast<intptr_t>(&NimUIPane::Create);
  const NimUIDescriptionEntry description[] = {{0, FourCharCode("left"), 0},
                                               {0, FourCharCode("righ"), 300},
                                               {0, FourCharCode("top "), 0},
                                               {0, FourCharCode("bott"), 100},
                                               {0, FourCharCode("rear"), PaneEdgeAligner::kWindowRight},
                                               {0, FourCharCode("pani"), 0},
                                               {0, FourCharCode("clsf"), create},
                                               {0, FourCharCode("righ"), 60},
                                               {0, FourCharCode("giws"), 0},
                                               {0, FourCharCode("gofl"), 0},
                                               {0, FourCharCode("gidt"), 0},
                                               {0, FourCharCode("goft"), 0},
                                               {0, FourCharCode("gidr"), 0},
                                               {0, FourCharCode("gofr"), 0},
                                               {0, FourCharCode("gidb"), 0},
                                               {0, FourCharCode("gofb"), 0},
                                               {0, FourCharCode("clsf"), create},
                                               {0, FourCharCode("righ"), 50},
                                               {0, FourCharCode("giel"), 0},
                                               {0, FourCharCode("gofl"), 0},
                                               {0, FourCharCode("gidt"), 0},
                                               {0, FourCharCode("goft"), 0},
                                               {0, FourCharCode("gidr"), 0},
                                               {0, FourCharCode("gofr"), 0},
                                               {0, FourCharCode("gidb"), 0},
                                               {0, FourCharCode("gofb"), 0},
                                               {0, 0, 0},
                                               {0, 0, 0}};
  // The panes name their groups as 0 and the window fills in the ids: the line between the two
  // panes turns out to be group 2, and the bottom edges join kWindowBottom.
  auto* window = new NimUIWindow(0, FourCharCode("rows"), nullptr, description);
  NimUIPane* root = window->GetRootPane();
  // Stops the test here on a wrong count, because the panes fetched next are used without a check.
  ASSERT_EQ(2, root->CountSubPanes());
  NimUIPane* label = root->GetSubPane(0);
  NimUIPane* field = root->GetSubPane(1);
  PaneEdgeAligner* aligner = window->GetEdgeAligner();
  EXPECT_FALSE(aligner->IsBusy());
  // Twice the spacing from the window's edges, the spacing between the two.
  EXPECT_EQ((NimUIRect{10, 10, 15, 70}), label->GetFrame());
  // The label ends at 10 + 60 = 70, the line lies 5 further at 75, and the field starts another 5
  // on, at 80.
  EXPECT_EQ(80, field->GetFrame().left);
  EXPECT_EQ(75, aligner->FindGroup(2)->GetPosition());
  // The window's extra width went to the group that follows its right edge.
  EXPECT_EQ(290, field->GetFrame().right);
  EXPECT_EQ(4, window->GetGroupCounter());
  int32_t group = 0;
  int32_t offset = 0;
  ASSERT_TRUE(aligner->FindEdgeGroup(field, PaneEdgeGroup::kBottom, &group, &offset));
  EXPECT_EQ(PaneEdgeAligner::kWindowBottom, group);
  // The offset is negative because the pane ends 10 before the window's bottom edge.
  EXPECT_EQ(-10, offset);

  // The field ends 10 before the new width, at 400 - 10 = 390, while its left edge and the label
  // keep their places.
  window->SetContentSize(400, 100);
  EXPECT_EQ(390, field->GetFrame().right);
  EXPECT_EQ(80, field->GetFrame().left);
  // Apply only pushes a right edge outward, so coming back from 390 to 340 needs the earlier
  // stretch taken back first.
  window->SetContentSize(350, 120);
  EXPECT_EQ(340, field->GetFrame().right);
  EXPECT_EQ((NimUIRect{10, 10, 15, 70}), label->GetFrame());
}

// The window is described as 100 by 30, too small for its pane of 300 by 80.
TEST_F(EdgeAlignmentTest, AWindowGrowsToWhatItsAlignedPanesNeed) {
  const auto create = reinterpret_cast<intptr_t>(&NimUIPane::Create);
  const NimUIDescriptionEntry description[] = {{0, FourCharCode("left"), 0},
                                               {0, FourCharCode("righ"), 100},
                                               {0, FourCharCode("top "), 0},
                                               {0, FourCharCode("bott"), 30},
                                               {0, FourCharCode("pani"), 0},
                                               {0, FourCharCode("clsf"), create},
                                               {0, FourCharCode("righ"), 300},
                                               {0, FourCharCode("bott"), 80},
                                               {0, FourCharCode("giel"), 0},
                                               {0, FourCharCode("gofl"), 0},
                                               {0, FourCharCode("gidt"), 0},
                                               {0, FourCharCode("goft"), 0},
                                               {0, FourCharCode("gidr"), 0},
                                               {0, FourCharCode("gofr"), 0},
                                               {0, FourCharCode("gidb"), 0},
                                               {0, FourCharCode("gofb"), 0},
                                               {0, 0, 0},
                                               {0, 0, 0}};
  auto* window = new NimUIWindow(0, FourCharCode("grow"), nullptr, description);
  int32_t width = 0;
  int32_t height = 0;
  window->GetContentSize(&width, &height);
  // The pane's size plus 10 on each side: 10 + 300 + 10 = 320 across and 10 + 80 + 10 = 100 down.
  EXPECT_EQ(320, width);
  EXPECT_EQ(100, height);
}
}  // namespace
