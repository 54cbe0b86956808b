/*
 * Exercises a tree view end to end against a small string model: which rows are shown, how they
 * are indented and scrolled, and how clicks, keys, commands and model edits change expansion and
 * selection. The fixture connects model, view, frame and a counting renderer, and each test then
 * acts through the view, the frame, the selection or simulated input. Results are read back as the
 * texts of visible rows, the selected paths, the recorded messages and the number of cell fills.
 * Paths are lists of child indexes, so Path{1, 0} is the first child of the root's second child,
 * and an empty Path() is the root itself.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/control/NimUIPaneScrollBar.h"
#include "gui/core/NimUIEvent.h"
#include "gui/menu/NimUIMenuItem.h"
#include "gui/model/NimUIStringTreeTableModel.h"
#include "gui/model/NimUIStringTreeTableNode.h"
#include "gui/model/NimUITreeSelection.h"
#include "gui/testing/NimUIClickDriver.h"
#include "gui/testing/NimUITestControlImps.h"
#include "gui/view/NimUIPaneListHeader.h"
#include "gui/view/NimUIPaneTreeView.h"
#include "gui/view/NimUIPaneTreeViewFrame.h"
#include "gui/view/TreeDisclosureButton.h"
#include "gui/view/tests/ViewTestSupport.h"

using NimSys::FourCharCode;
using Path = NimUITreePath;

namespace {
constexpr uint32_t kExpanded = NimUIPaneTreeViewFrame::kNodeExpanded;
constexpr uint32_t kCollapsed = NimUIPaneTreeViewFrame::kNodeCollapsed;
constexpr uint32_t kSelectionChanged = NimUITreeSelection::kSelectionChanged;

// Builds a one-column node and appends the given children in order. Nested calls are evaluated
// first, so a subtree is complete before it is attached to its parent. The result is a raw pointer
// that the callers hand straight to a parent node or a model.
NimUIStringTreeTableNode* Node(const char* text, bool leaf, std::initializer_list<NimUIStringTreeTableNode*> children) {
  auto* node = new NimUIStringTreeTableNode(1, leaf);
  node->SetColumnText(0, NimSys::NarrowToWString(text));
  for (NimUIStringTreeTableNode* child : children) node->AppendChild(child);
  return node;
}

// A 200 x 95 tree view at the root's origin with 19-pixel cells over the tree
// root { A { A1 { X } }, B { B1 } }, nothing expanded.
class TreeViewTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    mModel = std::make_unique<NimUIStringTreeTableModel>(
        1,
        Node("root", false,
             {Node("A", false, {Node("A1", false, {Node("X", true, {})})}), Node("B", false, {Node("B1", true, {})})}));
    mView = new NimUIPaneTreeView(mRoot, 0);
    // The rectangle is ordered top, left, bottom, right, so 95 is the height: exactly five rows of
    // 19 pixels.
    mView->SetFrame(NimUIRect{0, 0, 95, 200});
    mFrame = mView->GetTreeFrame();
    // Cells measure 50 wide and 19 high. The tests' row and width arithmetic rests on these two
    // numbers, and the fill counts show how often rows were rebuilt.
    mRenderer = new CountingRenderer(50, 19);
    mView->SetColumnRenderer(0, mRenderer);
    mView->SetModel(mModel.get());
  }
  void TearDown() override {
    // The model is destroyed with the fixture object, which happens after TearDown, so the view is
    // detached while both still exist.
    mView->SetModel(nullptr);
    ViewTest::TearDown();
  }

  // The texts of the shown rows, top down.
  std::vector<std::u16string> Shown() const {
    std::vector<std::u16string> texts;
    // A slot is a position on screen, not a row index: after scrolling, slot 0 holds the first
    // visible row. Slots can outnumber the rows shown, so hidden ones are skipped.
    for (int32_t slot = 0; slot < mFrame->CountRowSlots(); ++slot) {
      if (mFrame->GetRowPane(slot)->GetVisibleFlag()) texts.push_back(mFrame->GetContentPane(slot, 0)->GetText());
    }
    return texts;
  }
  std::vector<Path> Selected() const {
    const NimUITreeSelection* selection = mView->GetSelection();
    return std::vector<Path>(selection->SelectedBegin(), selection->SelectedEnd());
  }
  // Hands the key directly to the frame, so focus plays no part. The result tells whether the
  // frame consumed the key, which can be true even when nothing changes.
  bool Key(uint32_t code, uint32_t modifiers = 0) {
    NimUIKeyRecord key;
    key.keyCode = code;
    key.modifiers = modifiers;
    return mFrame->HandleKey(key);
  }
  // Clicks 5 pixels below the top of a slot, so slot 2 is hit at 2 * 19 + 5 = 43. The default h of
  // 100 lies to the right of the disclosure buttons at the depths used here. The slot need not
  // hold a row, which lets tests click in empty space.
  void ClickSlot(int32_t slot, double h = 100) {
    int32_t v = 0;
    int32_t hPoint = 0;
    NimUIClickDriver::LocalToScreen(mFrame, slot * 19 + 5, h, &v, &hPoint);
    NimUIClickDriver::Click(mWindow, v, hPoint);
  }
  void ClickButton(int32_t slot) {
    TreeDisclosureButton* button = mFrame->GetDisclosureButton(slot);
    int32_t v = 0;
    int32_t h = 0;
    NimUIClickDriver::LocalToScreen(button, 4, 4, &v, &h);
    // Checks that the click really landed on the button and not on the row. A failed ASSERT leaves
    // this helper alone; the calling test goes on.
    ASSERT_EQ(button, NimUIClickDriver::Click(mWindow, v, h));
  }

  std::unique_ptr<NimUIStringTreeTableModel> mModel;
  NimUIPaneTreeView* mView = nullptr;
  NimUIPaneTreeViewFrame* mFrame = nullptr;
  CountingRenderer* mRenderer = nullptr;
};

TEST_F(TreeViewTest, ANewViewHasOneColumnNoSelectorNoVisibleHeaderAndItsRootVisible) {
  auto* view = new NimUIPaneTreeView(mRoot, 0);
  EXPECT_EQ(FourCharCode("trev"), view->GetPaneKind());
  EXPECT_EQ(FourCharCode("tref"), view->GetTreeFrame()->GetPaneKind());
  EXPECT_EQ(1, view->GetTreeFrame()->GetColumnCount());
  EXPECT_EQ(1, view->GetHeader()->GetColumnCount());
  EXPECT_FALSE(view->GetHeader()->GetVisibleFlag());
  EXPECT_EQ(nullptr, view->GetHeaderPane());
  EXPECT_TRUE(view->GetTreeFrame()->IsRootVisible());
  EXPECT_TRUE(view->GetRootPath().IsRoot());
  EXPECT_EQ(nullptr, view->GetTreeFrame()->GetSelector());
  EXPECT_EQ(view->GetTreeFrame(), view->GetFocusParent());
  delete view;

  // With nothing expanded, the visible root is the single row. As there is no selector yet,
  // clicking it selects nothing.
  EXPECT_EQ(Texts({"root"}), Shown());
  ClickSlot(0);
  EXPECT_TRUE(Selected().empty());
  mRenderer->ResetCounts();
  // The root is already visible, so setting the same value again must not refill or clear any
  // cell.
  mView->SetRootVisible(true);
  EXPECT_EQ(0, mRenderer->fills + mRenderer->clears);
}

TEST_F(TreeViewTest, RowsAreTheVisibleNodesDepthFirstAndAHiddenRootIsAlwaysExpanded) {
  mFrame->SetExpanded(Path(), true);
  mFrame->SetExpanded(Path{0}, true);
  // A1 is listed because A is expanded, but X is not because A1 is still collapsed. The left edges
  // below follow 4 + 19 * depth: 4, 23 and 42.
  EXPECT_EQ((std::vector<Path>{Path(), Path{0}, Path{0, 0}, Path{1}}), mFrame->GetDisplayedPaths());
  EXPECT_EQ(Texts({"root", "A", "A1", "B"}), Shown());
  EXPECT_EQ(4, mFrame->GetCellPane(0, 0)->GetFrame().left);
  EXPECT_EQ(23, mFrame->GetCellPane(1, 0)->GetFrame().left);
  EXPECT_EQ(42, mFrame->GetCellPane(2, 0)->GetFrame().left);

  mView->SetRootVisible(false);
  // Collapsing the hidden root must not empty the view, since no row would be left to expand it
  // again.
  mFrame->SetExpanded(Path(), false);
  EXPECT_EQ(Texts({"A", "A1", "B"}), Shown());
  // Top-level cells start 4 pixels in, each level 19 further; button and gap take one level.
  NimUIPane* top = mFrame->GetCellPane(0, 0);
  NimUIPane* child = mFrame->GetCellPane(1, 0);
  EXPECT_EQ(4, top->GetFrame().left);
  EXPECT_EQ(23, child->GetFrame().left);
  // Indentation moves the left edge only; the right edge stays at the view's width of 200, so
  // deeper cells are narrower.
  EXPECT_EQ(200, child->GetFrame().right);
  // The content's left edge is measured within its cell. The cell is 200 - 4 = 196 wide, and the
  // 19 pixels for button and gap leave 177 for the content.
  EXPECT_EQ(19, mFrame->GetContentPane(0, 0)->GetFrame().left);
  EXPECT_EQ(200 - 4 - 19, mFrame->GetContentPane(0, 0)->GetFrame().Width());

  // Buttons: expanded A disclosed, B closed, X's parent A1 closed, a leaf none.
  EXPECT_TRUE(mFrame->GetDisclosureButton(0)->GetVisibleFlag());
  EXPECT_TRUE(mFrame->GetDisclosureButton(0)->IsDisclosed());
  EXPECT_TRUE(mFrame->GetDisclosureButton(1)->GetVisibleFlag());
  EXPECT_FALSE(mFrame->GetDisclosureButton(1)->IsDisclosed());
  EXPECT_EQ((Path{0, 0}), mFrame->GetDisclosureButton(1)->GetPath());
  mFrame->SetExpanded(Path{0, 0}, true);
  // With A1 open the rows are A, A1, X, B, so slot 2 is the leaf X.
  EXPECT_FALSE(mFrame->GetDisclosureButton(2)->GetVisibleFlag());
  // A node that is no leaf but has no children shows no button either.
  mModel->InsertNode(mModel->GetRoot(), 2, new NimUIStringTreeTableModel(1, Node("D", false, {})));
  EXPECT_EQ(Texts({"A", "A1", "X", "B", "D"}), Shown());
  EXPECT_FALSE(mFrame->GetDisclosureButton(4)->GetVisibleFlag());

  // Inverted, children come last first at every level.
  mView->GetHeader()->SetSortDirection(0);
  // The order is reversed among siblings, not across the whole list: a parent still comes before
  // its children.
  EXPECT_EQ(Texts({"D", "B", "A", "A1", "X"}), Shown());
  EXPECT_TRUE(mFrame->GetRowPane(1)->GetHiliteState().IsAlternateRow());
}

TEST_F(TreeViewTest, OnlyTheRowsThatFitHaveSlotsAndATallTreeScrollsWithItsBar) {
  EXPECT_EQ(19, mFrame->GetRowHeight());
  EXPECT_EQ(5, mFrame->CountRowSlots());
  // One pixel more than five rows exposes part of a sixth, so a sixth slot is made. Shrinking back
  // to 95 keeps that slot for reuse.
  mView->SetFrame(NimUIRect{0, 0, 96, 200});
  EXPECT_EQ(6, mFrame->CountRowSlots());
  mView->SetFrame(NimUIRect{0, 0, 95, 200});
  EXPECT_EQ(6, mFrame->CountRowSlots());

  NimUIStringTreeTableNode* root = Node("many", false, {});
  for (int32_t index = 0; index < 30; ++index) root->AppendChild(Node(std::to_string(index).c_str(), true, {}));
  mModel->SetRootNode(root);
  mView->SetRootVisible(false);
  NimUIPaneScrollBar* bar = mView->GetVerticalBar();
  int32_t total = 0;
  int32_t page = 0;
  bar->GetState(&total, &page, nullptr);
  EXPECT_EQ(30, total);
  // The page counts the rows that fit completely, 95 / 19 = 5, and not the six slots that exist.
  EXPECT_EQ(5, page);
  EXPECT_EQ(5, bar->GetPageStep());
  EXPECT_TRUE(bar->GetVisibleFlag());
  EXPECT_EQ(6, mFrame->CountRowSlots());

  // Simulates the user paging with the bar, so the scroll reaches the frame from the control and
  // not through a call on the view.
  dynamic_cast<NimUITestScrollBarImp*>(bar->GetImp())->UserScroll(NimUITestScrollBarImp::kUserPageDown);
  EXPECT_EQ(5, mFrame->GetFirstVisibleRow());
  EXPECT_EQ(Texts({"5", "6", "7", "8", "9"}), Shown());
  mView->ScrollToPath(Path{29});
  // Scrolling goes just far enough: row 29 becomes the last of five, which puts row 29 - 5 + 1 =
  // 25 on top. Row 2, above the visible range, becomes the top row itself.
  EXPECT_EQ(25, mFrame->GetFirstVisibleRow());
  int32_t position = 0;
  bar->GetState(nullptr, nullptr, &position);
  EXPECT_EQ(25, position);
  mView->ScrollToPath(Path{2});
  EXPECT_EQ(2, mFrame->GetFirstVisibleRow());
  // No node has this path, so the position stays where it was.
  mView->ScrollToPath(Path{40});
  EXPECT_EQ(2, mFrame->GetFirstVisibleRow());
  EXPECT_EQ(6, mFrame->CountRowSlots());
}

TEST_F(TreeViewTest, WhileRowsHaveNoHeightScrollingChangesNothing) {
  NimUIStringTreeTableNode* root = Node("many", false, {});
  for (int32_t index = 0; index < 30; ++index) root->AppendChild(Node(std::to_string(index).c_str(), true, {}));
  mModel->SetRootNode(root);
  mView->SetRootVisible(false);
  // A renderer of height 0 gives rows no height, a case in which anything dividing by the row
  // height has to be guarded. No slots and a page step of 0 are expected.
  mView->SetColumnRenderer(0, new CountingRenderer(50, 0));
  EXPECT_EQ(0, mFrame->GetRowHeight());
  EXPECT_EQ(0, mFrame->CountRowSlots());
  EXPECT_EQ(0, mView->GetVerticalBar()->GetPageStep());
  mView->ScrollToPath(Path{29});
  EXPECT_EQ(0, mFrame->GetFirstVisibleRow());
  mView->SetSelectionMode(NimUIPaneTreeView::kSingleSelection);
  // With nothing selected, Up starts from the last row. Selection by key works without any row on
  // screen, and the scroll that would follow it changes nothing.
  EXPECT_TRUE(Key(kNimUIKeyUp));
  EXPECT_EQ((std::vector<Path>{Path{29}}), Selected());
  EXPECT_EQ(0, mFrame->GetFirstVisibleRow());
  ClickSlot(0);
  EXPECT_EQ((std::vector<Path>{Path{29}}), Selected());
}

TEST_F(TreeViewTest, CollapsingAParentDeselectsItsShownChildrenWithOneChange) {
  mView->SetRootVisible(false);
  mView->SetSelectionMode(NimUIPaneTreeView::kSingleSelection);
  mFrame->SetExpanded(Path{0}, true);
  mView->GetSelection()->SetSelected(Path{0, 0}, true);
  EXPECT_TRUE(mFrame->GetRowPane(1)->GetHiliteState().IsSelected());
  mFrame->TakeFocus();
  // The recorders are attached after the child is selected, so they count just what the clicks
  // below cause.
  ViewRecorder selection(mView->GetSelection());
  ViewRecorder view(mView);
  mRenderer->ResetCounts();

  ClickButton(0);
  EXPECT_FALSE(mFrame->IsExpanded(Path{0}));
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(1, selection.Count(kSelectionChanged));
  EXPECT_EQ((std::vector<Path>{Path{0}}), view.PathsOf(kCollapsed));
  // One rebuild: the rows left shown, filled once.
  EXPECT_EQ(2, mRenderer->fills);
  EXPECT_EQ(Texts({"A", "B"}), Shown());

  ClickButton(0);
  EXPECT_EQ(Texts({"A", "A1", "B"}), Shown());
  // Expanding again brings the row back but not its selection, so the selection count below is
  // still 1.
  EXPECT_FALSE(mFrame->GetRowPane(1)->GetHiliteState().IsSelected());
  EXPECT_EQ((std::vector<Path>{Path{0}}), view.PathsOf(kExpanded));
  EXPECT_EQ(1, selection.Count(kSelectionChanged));

  // Directly, too.
  mView->GetSelection()->SetSelected(Path{0, 0}, true);
  selection.entries.clear();
  mFrame->SetExpanded(Path{0}, false);
  EXPECT_EQ(1, selection.Count(kSelectionChanged));
  // False means no change: the node is already collapsed.
  EXPECT_FALSE(mFrame->SetExpanded(Path{0}, false));
  Path invalid;
  // A cleared path is invalid and differs from Path(), which names the root and can be expanded.
  invalid.Clear();
  EXPECT_FALSE(mFrame->SetExpanded(invalid, true));
}

TEST_F(TreeViewTest, ModifiersWidenExpansionToSiblingsAndSubtrees) {
  mView->SetRootVisible(false);
  ViewRecorder view(mView);
  mFrame->BeginUpdate();
  // Shift takes in the siblings, so B at Path{1} opens together with A although only A was named.
  EXPECT_TRUE(mFrame->ExpandOrCollapse(Path{0}, true, kNimUIModifierShift));
  mFrame->EndUpdate();
  EXPECT_EQ((std::vector<Path>{Path{0}, Path{1}}), view.PathsOf(kExpanded));
  EXPECT_EQ(Texts({"A", "A1", "B", "B1"}), Shown());

  view.entries.clear();
  mView->SetSelectionMode(NimUIPaneTreeView::kSingleSelection);
  mView->GetSelection()->SetSelected(Path{0}, true);
  EXPECT_TRUE(Key(kNimUIKeyLeft, kNimUIModifierAlt));
  // Alt covers the whole subtree, but A1 was not expanded, so A alone is reported. Messages are
  // sent for real changes.
  EXPECT_EQ((std::vector<Path>{Path{0}}), view.PathsOf(kCollapsed));
  EXPECT_TRUE(Key(kNimUIKeyRight, kNimUIModifierAlt));
  // The order matters: the child A1 is reported before A, so the subtree is already open inside
  // when A itself opens. The leaf X is not reported.
  EXPECT_EQ((std::vector<Path>{Path{0, 0}, Path{0}}), view.PathsOf(kExpanded));
  EXPECT_EQ(Texts({"A", "A1", "X", "B", "B1"}), Shown());
  view.entries.clear();
  EXPECT_TRUE(Key(kNimUIKeyLeft, kNimUIModifierAlt));
  EXPECT_EQ((std::vector<Path>{Path{0, 0}, Path{0}}), view.PathsOf(kCollapsed));

  // Shift and Alt: the subtrees of the node and its siblings.
  view.entries.clear();
  EXPECT_TRUE(Key(kNimUIKeyRight, kNimUIModifierShift | kNimUIModifierAlt));
  // B was still expanded from the first step, so it sends no message. Here A is reported before
  // A1, the reverse of the order with Alt alone.
  EXPECT_EQ((std::vector<Path>{Path{0}, Path{0, 0}}), view.PathsOf(kExpanded));
  EXPECT_TRUE(mFrame->IsExpanded(Path{1}));
  // On the root: its whole tree, then the root.
  mView->SetRootVisible(true);
  mFrame->SetExpanded(Path(), false);
  // The root is already collapsed, yet the call returns true: the nodes below it are collapsed as
  // well. That is why expanding the root afterwards shows A and B closed.
  EXPECT_TRUE(mFrame->ExpandOrCollapse(Path(), false, kNimUIModifierShift | kNimUIModifierAlt));
  EXPECT_FALSE(mFrame->IsExpanded(Path{0, 0}));
  EXPECT_TRUE(mFrame->ExpandOrCollapse(Path(), true, kNimUIModifierShift));
  EXPECT_EQ(Texts({"root", "A", "B"}), Shown());
  // Plain: only a change is taken.
  EXPECT_FALSE(mFrame->ExpandOrCollapse(Path(), true, 0));
}

TEST_F(TreeViewTest, ArrowKeysMoveTheLeadExpandAndCollapse) {
  mView->SetRootVisible(false);
  // Without a selector there is no lead to move, so Down is not consumed, while Left is.
  EXPECT_FALSE(Key(kNimUIKeyDown));
  EXPECT_TRUE(Key(kNimUIKeyLeft));
  mView->SetSelectionMode(NimUIPaneTreeView::kSingleSelection);
  mFrame->TakeFocus();
  // This key takes the route through the focus, which is why the frame took it first. With nothing
  // selected, Up picks the last row, B.
  EXPECT_TRUE(NimUIClickDriver::PressKey(kNimUIKeyUp));
  EXPECT_EQ((std::vector<Path>{Path{1}}), Selected());
  // At the last row Down is consumed but does not wrap around; Up at the first row behaves alike
  // further down.
  EXPECT_TRUE(Key(kNimUIKeyDown));
  EXPECT_EQ((std::vector<Path>{Path{1}}), Selected());
  // Right on a collapsed node expands it; on an expanded one it is consumed.
  EXPECT_TRUE(Key(kNimUIKeyRight));
  EXPECT_TRUE(mFrame->IsExpanded(Path{1}));
  EXPECT_TRUE(Key(kNimUIKeyRight));
  EXPECT_EQ((std::vector<Path>{Path{1}}), Selected());
  EXPECT_TRUE(Key(kNimUIKeyDown));
  EXPECT_EQ((std::vector<Path>{Path{1, 0}}), Selected());
  // Left on a leaf goes to its parent; on an expanded node it collapses; on a top-level node with
  // the root hidden it changes nothing.
  EXPECT_TRUE(Key(kNimUIKeyLeft));
  EXPECT_EQ((std::vector<Path>{Path{1}}), Selected());
  EXPECT_TRUE(Key(kNimUIKeyLeft));
  EXPECT_FALSE(mFrame->IsExpanded(Path{1}));
  EXPECT_TRUE(Key(kNimUIKeyLeft));
  EXPECT_EQ((std::vector<Path>{Path{1}}), Selected());
  mView->GetSelection()->Clear();
  EXPECT_TRUE(Key(kNimUIKeyDown));
  EXPECT_EQ((std::vector<Path>{Path{0}}), Selected());
  EXPECT_TRUE(Key(kNimUIKeyUp));
  EXPECT_EQ((std::vector<Path>{Path{0}}), Selected());
  // In single selection, Down with Shift is left unconsumed, as is an ordinary letter.
  EXPECT_FALSE(Key(kNimUIKeyDown, kNimUIModifierShift));
  EXPECT_FALSE(Key('A'));
}

TEST_F(TreeViewTest, AClickOnAButtonExpandsWithoutSelectingAndTheViewPassesTheNewsOnOnce) {
  mView->SetRootVisible(false);
  mView->SetSelectionMode(NimUIPaneTreeView::kSingleSelection);
  ViewRecorder view(mView);
  ClickButton(1);
  EXPECT_TRUE(mFrame->IsExpanded(Path{1}));
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ((std::vector<Path>{Path{1}}), view.PathsOf(kExpanded));
  ClickSlot(2);
  EXPECT_EQ((std::vector<Path>{Path{1, 0}}), Selected());
  // Below the last row: the single selector keeps the selection.
  ClickSlot(4);
  EXPECT_EQ((std::vector<Path>{Path{1, 0}}), Selected());

  auto* other = new NimUIPaneTreeView(mRoot, 0);
  NimSys::BroadcastSingleParameter<Path> parameter(Path{7});
  // News from another view, or from another view's frame, must not be passed on, so the count
  // stays at the one message from the click.
  mView->ListenToMessage(other, kExpanded, &parameter);
  mView->ListenToMessage(other->GetTreeFrame(), kExpanded, &parameter);
  EXPECT_EQ(1, view.Count(kExpanded));

  // Disabled, the frame ignores clicks and commands.
  mView->Disable();
  ClickSlot(0);
  EXPECT_EQ((std::vector<Path>{Path{1, 0}}), Selected());
  NimUICommand selectAll;
  selectAll.code = FourCharCode("sela");
  EXPECT_FALSE(mFrame->ObeyCommand(selectAll));
  mView->Enable();
  // Enabling is not enough: select all is refused as long as the single selector is in place, and
  // accepted once the platform selector replaces it.
  EXPECT_FALSE(mFrame->ObeyCommand(selectAll));
  mView->SetSelectionMode(NimUIPaneTreeView::kPlatformSelection);
  NimUIMenuItem item;
  item.SetCommand(FourCharCode("sela"));
  EXPECT_TRUE(mFrame->UpdateMenuItem(&item));
  EXPECT_TRUE(item.IsEnabled());
  EXPECT_TRUE(mFrame->ObeyCommand(selectAll));
  // Select all takes the shown rows. A is collapsed, so A1 is not among them.
  EXPECT_EQ((std::vector<Path>{Path{0}, Path{1}, Path{1, 0}}), Selected());
  // Without a selector the selected paths stay.
  mView->SetSelectionMode(NimUIPaneTreeView::kNoSelection);
  EXPECT_EQ(3, mView->GetSelection()->GetSelectedCount());
}

TEST_F(TreeViewTest, TheExpandedSetAndTheSelectionFollowTheModel) {
  mView->SetRootVisible(false);
  mFrame->SetExpanded(Path{0}, true);
  mFrame->SetExpanded(Path{0, 0}, true);
  mView->GetSelection()->SetSelected(Path{0, 0}, true);
  // Inserting N at index 0 moves A from {0} to {1} and A1 from {0, 0} to {1, 0}. Expansion and
  // selection are stored as paths, so they must be shifted to stay with their nodes.
  mModel->InsertNode(mModel->GetRoot(), 0, new NimUIStringTreeTableModel(1, Node("N", true, {})));
  EXPECT_TRUE(mFrame->IsExpanded(Path{1}));
  EXPECT_TRUE(mFrame->IsExpanded(Path{1, 0}));
  EXPECT_FALSE(mFrame->IsExpanded(Path{0}));
  EXPECT_EQ((std::vector<Path>{Path{1, 0}}), Selected());
  EXPECT_EQ(Texts({"N", "A", "A1", "X", "B"}), Shown());

  // The removed node is handed back and deleted here. B now takes over Path{1} and must not
  // inherit A's expanded state.
  delete mModel->RemoveNode(mModel->GetRoot(), 1);
  EXPECT_FALSE(mFrame->IsExpanded(Path{1}));
  EXPECT_FALSE(mFrame->IsExpanded(Path{1, 0}));
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(Texts({"N", "B"}), Shown());

  // A bracket of changes rebuilds once, at its end.
  mRenderer->ResetCounts();
  mModel->BeginUpdate();
  mModel->InsertNode(mModel->GetRoot(), 2, new NimUIStringTreeTableModel(1, Node("C", true, {})));
  mModel->InsertNode(mModel->GetRoot(), 3, new NimUIStringTreeTableModel(1, Node("D", true, {})));
  EXPECT_EQ(0, mRenderer->fills);
  mModel->EndUpdate();
  // Four rows are shown at the end and each is filled once; a rebuild per insertion would have
  // given 3 + 4 = 7.
  EXPECT_EQ(4, mRenderer->fills);
  EXPECT_EQ(Texts({"N", "B", "C", "D"}), Shown());
}

TEST_F(TreeViewTest, AModelChangeCollapsesEverythingClearsTheSelectionAndScrollsToTheTop) {
  mView->SetRootVisible(false);
  mFrame->SetExpanded(Path{0}, true);
  mFrame->SetExpanded(Path{0, 0}, true);
  mFrame->SetExpanded(Path{1}, true);
  mView->GetSelection()->SetSelected(Path{1, 0}, true);
  // A height of 57 fits three rows. B1 is row 4 of A, A1, X, B, B1, so bringing it into view puts
  // row 4 - 3 + 1 = 2 on top.
  mView->SetFrame(NimUIRect{0, 0, 57, 200});
  mView->ScrollToPath(Path{1, 0});
  EXPECT_EQ(2, mFrame->GetFirstVisibleRow());
  // The nodes themselves are unchanged, but this message says nothing about what changed, so no
  // stored path can be carried over and all state is reset.
  mModel->BroadcastModelChanged();
  EXPECT_FALSE(mFrame->IsExpanded(Path{0}));
  EXPECT_FALSE(mFrame->IsExpanded(Path{1}));
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(0, mFrame->GetFirstVisibleRow());
  EXPECT_EQ(Texts({"A", "B"}), Shown());
}

TEST_F(TreeViewTest, LosingTheFocusReHighlightsWithoutRefillingAndWidthsCountTheIndentation) {
  mView->SetRootVisible(false);
  mFrame->TakeFocus();
  EXPECT_TRUE(mFrame->GetRowPane(0)->GetHiliteState().IsFocused());
  mRenderer->ResetCounts();
  mRoot->TakeFocus();
  // Focus affects the highlight alone, so the rows are restyled without asking the renderer for
  // their contents again.
  EXPECT_EQ(0, mRenderer->fills);
  EXPECT_FALSE(mFrame->GetRowPane(0)->GetHiliteState().IsFocused());
  EXPECT_EQ(Texts({"A", "B"}), Shown());

  // Cells are 50 wide; a top-level row adds one level and the inset.
  EXPECT_EQ(50 + 19 + 4, mFrame->GetPreferredColumnWidth(0));
  mFrame->SetExpanded(Path{0}, true);
  // A1 is now shown one level deeper, and the widest row decides: 50 + 38 + 4 = 92. X does not
  // count while A1 is collapsed.
  EXPECT_EQ(50 + 2 * 19 + 4, mView->GetPreferredColumnWidth(0));
  EXPECT_THROW(mFrame->GetPreferredColumnWidth(1), std::out_of_range);
  mView->SetColumnNominalWidth(0, 120);
  EXPECT_EQ(120, mView->GetHeader()->GetColumnNominalWidth(0));
  // While drops are not accepted, each drag call returns false, even with a null argument.
  EXPECT_FALSE(mFrame->DragEnter(nullptr));
  EXPECT_FALSE(mFrame->DragOver(nullptr));
  EXPECT_FALSE(mFrame->Drop(nullptr));
  mView->SetAcceptsDrops(true);
  EXPECT_TRUE(mFrame->AcceptsDrops());
  mView->SetAcceptsDrops(false);
}
}  // namespace
