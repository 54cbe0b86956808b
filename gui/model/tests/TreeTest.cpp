/*
 * Checks tree paths, the selection built from them and the nodes they lead to, with Google Test.
 * The path cases fix the order and equality that the selection cases then rely on when they
 * compare whole vectors of paths. Selection cases fill a NimUITreeSelection, attach a
 * ModelRecorder where the number of broadcasts matters, report inserted or removed children and
 * look at the paths, lead and anchor that remain. Node cases build small trees and try indices
 * just inside and just outside them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/model/NimUIStringTreeTableModel.h"
#include "gui/model/NimUIStringTreeTableNode.h"
#include "gui/model/NimUITreePath.h"
#include "gui/model/NimUITreeSelection.h"
#include "gui/model/NimUITreeTableStringModel.h"
#include "gui/model/tests/ModelRecorder.h"

namespace {
using Path = NimUITreePath;
constexpr uint32_t kChanged = NimUITreeSelection::kSelectionChanged;

// An invalid path that still holds indices: the root's parent, then walked down.
Path Invalid(std::initializer_list<int32_t> indices) {
  // A new path is the root; popping once more is what makes it invalid.
  Path path;
  path.PopBack();
  for (int32_t index : indices) path.PushBack(index);
  return path;
}

// Copies the paths in the selection's own iteration order, so each comparison checks the order as
// well as the contents.
std::vector<Path> Paths(const NimUITreeSelection& selection) {
  return std::vector<Path>(selection.SelectedBegin(), selection.SelectedEnd());
}

// Selects one path at a time, in the order given. The order matters: the last one becomes lead and
// anchor, which several tests rely on.
void Select(NimUITreeSelection* selection, std::initializer_list<Path> paths) {
  for (const Path& path : paths) selection->SetSelected(path, true);
}

TEST(TreePathTest, PathsSortDepthFirstWithTheRootFirst) {
  // In the order they must sort.
  const std::vector<Path> ordered = {Path(),        Path{0},    Path{1}, Path{1, 0},
                                     Path{1, 0, 7}, Path{1, 2}, Path{2}, Path{10}};
  NimUITreePathLess less;
  for (size_t i = 0; i < ordered.size(); ++i) {
    for (size_t j = 0; j < ordered.size(); ++j) {
      // Each pair is compared both ways and each path with itself, where i < j is false. Path{1,
      // 0, 7} comes before Path{1, 2} because 0 < 2 decides before length does, and Path{2} before
      // Path{10} because indices compare as numbers.
      EXPECT_EQ(i < j, less(ordered[i], ordered[j])) << i << " against " << j;
    }
  }
  std::vector<Path> shuffled = {Path{2}, Path{1, 0}, Path(), Path{-1}, Path{1}};
  std::sort(shuffled.begin(), shuffled.end(), less);
  // A negative index is ordered like any other number: after the root, which is a prefix of it,
  // and before Path{1}.
  EXPECT_EQ((std::vector<Path>{Path(), Path{-1}, Path{1}, Path{1, 0}, Path{2}}), shuffled);
}

TEST(TreePathTest, PopBackWalksUpToTheRootAndThenToAnInvalidPath) {
  Path path{2};
  path.PopBack();
  EXPECT_TRUE(path.IsRoot());
  EXPECT_TRUE(path.IsValid());
  path.PopBack();
  EXPECT_FALSE(path.IsValid());
  EXPECT_FALSE(path.IsRoot());
  EXPECT_EQ(0, path.GetDepth());

  // Validity takes no part in equality or order.
  EXPECT_EQ(Path{3}, Invalid({3}));
  EXPECT_EQ(Path(), Invalid({}));
  // The root and an invalid path without indices are equal, so neither may sort before the other.
  EXPECT_FALSE(NimUITreePathLess()(Path(), Invalid({})));

  Path copy{4, 5};
  copy.Back() = 6;
  copy.PushBack(1);
  // {4, 5} becomes {4, 6} through Back() and {4, 6, 1} through PushBack.
  EXPECT_EQ((Path{4, 6, 1}), copy);
  EXPECT_TRUE((Path{4}).IsAncestorOf(copy));
  EXPECT_TRUE(Path().IsAncestorOf(copy));
  // A path is not its own ancestor; the relation is strict.
  EXPECT_FALSE(copy.IsAncestorOf(copy));
  EXPECT_FALSE((Path{4, 5}).IsAncestorOf(copy));
}

TEST(TreeSelectionTest, InsertedChildrenShiftThePathsBelowTheirParentAtItsDepth) {
  NimUITreeSelection selection;
  Select(&selection, {Path{3, 0}, Path{4}, Path{3, 2, 5}});
  selection.SetLeadPath(Path{3, 1, 9});
  selection.SetAnchorPath(Path{3});
  ModelRecorder recorder(&selection);
  // Two children arrive at 0 and 1 below {3}, so the index at that depth grows by 2: {3, 0}
  // becomes {3, 2} and {3, 2, 5} becomes {3, 4, 5}. The deeper 5 and the path {4} stay as they
  // are.
  selection.NodesInserted(Path{3}, 0, 1);
  EXPECT_EQ((std::vector<Path>{Path{3, 2}, Path{3, 4, 5}, Path{4}}), Paths(selection));
  EXPECT_EQ((Path{3, 3, 9}), selection.GetLeadPath());
  // The parent itself does not move.
  EXPECT_EQ(Path{3}, selection.GetAnchorPath());
  // Two selected paths and the lead moved, yet listeners hear of it once.
  EXPECT_EQ(1, recorder.Count(kChanged));

  // Under the root every path from the index on moves.
  selection.NodesInserted(Path(), 4, 4);
  EXPECT_EQ((std::vector<Path>{Path{3, 2}, Path{3, 4, 5}, Path{5}}), Paths(selection));
  // Children after every selected path change nothing.
  recorder.entries.clear();
  selection.NodesInserted(Path{3}, 5, 6);
  EXPECT_TRUE(recorder.entries.empty());
}

TEST(TreeSelectionTest, RemovedChildrenLeaveWithTheirDescendantsAndLaterSiblingsMoveUp) {
  NimUITreeSelection selection;
  Select(&selection, {Path{2, 0}, Path{1}, Path{1, 3}});
  ModelRecorder recorder(&selection);
  // Root child 1 goes and takes {1} and {1, 3} with it; {2, 0} moves up to {1, 0}. Lead and anchor
  // were on {1, 3}, the last path selected, and so become invalid.
  selection.NodesRemoved(Path(), 1, 1);
  EXPECT_EQ((std::vector<Path>{Path{1, 0}}), Paths(selection));
  EXPECT_FALSE(selection.GetLeadPath().IsValid());
  EXPECT_FALSE(selection.GetAnchorPath().IsValid());
  EXPECT_EQ(1, recorder.Count(kChanged));

  // Below a parent that is not the root, paths under the parent's later siblings stay; an anchor
  // in the removed range takes the moved lead.
  Select(&selection, {Path{0, 1}, Path{0, 4, 2}, Path{1, 4}, Path{0, 2}});
  selection.SetLeadPath(Path{0, 5});
  // {0, 1} and {0, 2} go and {0, 4, 2} moves up by two to {0, 2, 2}. {1, 0} is left from the first
  // half. The lead moves from {0, 5} to {0, 3}, and the anchor, which was on {0, 2}, follows it.
  selection.NodesRemoved(Path{0}, 1, 2);
  EXPECT_EQ((std::vector<Path>{Path{0, 2, 2}, Path{1, 0}, Path{1, 4}}), Paths(selection));
  EXPECT_EQ((Path{0, 3}), selection.GetLeadPath());
  EXPECT_EQ((Path{0, 3}), selection.GetAnchorPath());
}

TEST(TreeSelectionTest, WithoutDescendantsKeepsTheTopmostSelectedPaths) {
  NimUITreeSelection selection;
  Select(&selection, {Path{2, 3}, Path{0, 1}, Path{0}});
  // {0, 1} drops out because {0} above it is selected too. The result has its own lead and anchor,
  // and the source keeps its three paths.
  NimUITreeSelection top = selection.WithoutDescendants();
  EXPECT_EQ((std::vector<Path>{Path{0}, Path{2, 3}}), Paths(top));
  EXPECT_EQ((Path{2, 3}), top.GetLeadPath());
  EXPECT_EQ((Path{2, 3}), top.GetAnchorPath());
  EXPECT_EQ(3, selection.GetSelectedCount());

  // The root is an ancestor of each other path, so once selected it is the sole one left.
  selection.SetSelected(Path(), true);
  EXPECT_EQ(std::vector<Path>{Path()}, Paths(selection.WithoutDescendants()));
}

TEST(TreeSelectionTest, SelectionFollowsTheListRulesWithInvalidPathsForNone) {
  NimUITreeSelection selection;
  EXPECT_FALSE(selection.GetLeadPath().IsValid());
  ModelRecorder recorder(&selection);
  // Clearing broadcasts even when nothing was selected.
  selection.Clear();
  EXPECT_EQ(1, recorder.Count(kChanged));
  Select(&selection, {Path{1}});
  // Selecting a selected path again is no change: the count goes from 1 to 2 for both calls
  // together.
  selection.SetSelected(Path{1}, true);
  EXPECT_EQ(2, recorder.Count(kChanged));
  selection.SetSelected(Path{1}, false);
  EXPECT_FALSE(selection.GetLeadPath().IsValid());
  EXPECT_FALSE(selection.GetAnchorPath().IsValid());

  // The deselection above brought the count to 3. Inside the bracket two changes cancel out, so
  // EndChanges adds no broadcast.
  selection.BeginChanges();
  selection.SetSelected(Path{4}, true);
  selection.SetSelected(Path{4}, false);
  selection.EndChanges();
  EXPECT_EQ(3, recorder.Count(kChanged));

  Select(&selection, {Path{7}});
  NimUITreeSelection copy(selection);
  EXPECT_EQ(Paths(selection), Paths(copy));
  EXPECT_EQ(Path{7}, copy.GetAnchorPath());
  // A copy takes over paths and anchor but not the listeners.
  EXPECT_FALSE(copy.HasListener(&recorder));
}

TEST(TreeNodeTest, ChildrenKnowTheirParentAndBadIndicesThrow) {
  NimUITreeNode root;
  auto* a = new NimUITreeNode;
  auto* b = new NimUITreeNode;
  root.AppendChild(b);
  root.InsertChild(0, a);
  EXPECT_EQ(a, root.GetChild(0));
  EXPECT_EQ(&root, b->GetParent());
  // With two children, -1 and 2 are the nearest indices outside the range.
  for (int32_t index : {-1, 2}) {
    try {
      root.GetChild(index);
      ADD_FAILURE() << "no exception for " << index;
    } catch (const std::out_of_range& error) {
      // The text of the exception is fixed by this test, not just its type.
      EXPECT_EQ(std::string("invalid vector<T> subscript"), error.what());
    }
    EXPECT_THROW(root.DetachChild(index), std::out_of_range);
  }
  NimUITreeNode stray;
  EXPECT_THROW(root.InsertChild(3, &stray), std::out_of_range);
  // A failed insertion must leave the node without a parent.
  EXPECT_EQ(nullptr, stray.GetParent());
  // A detached child belongs to the caller, here to the unique_ptr.
  std::unique_ptr<NimUITreeNode> detached(root.DetachChild(0));
  EXPECT_EQ(a, detached.get());
  EXPECT_EQ(nullptr, a->GetParent());
  EXPECT_EQ(1, root.GetChildCount());
}

TEST(TreeNodeTest, ResolveTreePathAnswersNullOutsideTheTree) {
  auto* root = new NimUIStringTreeTableNode(1, false);
  auto* child = new NimUIStringTreeTableNode(1, false);
  child->AppendChild(new NimUIStringTreeTableNode(1, true));
  root->AppendChild(new NimUIStringTreeTableNode(1, true));
  root->AppendChild(child);
  NimUIStringTreeTableModel model(1, root);
  EXPECT_EQ(model.GetRoot(), ResolveTreePath(&model, Path()));
  // The model hands out a node's row, not the node; the cast makes both sides the same pointer
  // type.
  EXPECT_EQ(static_cast<NimUIModel*>(child->GetRow()), ResolveTreePath(&model, Path{1}));
  EXPECT_NE(nullptr, ResolveTreePath(&model, Path{1, 0}));
  EXPECT_EQ(nullptr, ResolveTreePath(&model, Path{2}));
  EXPECT_EQ(nullptr, ResolveTreePath(&model, Path{1, 1}));
  EXPECT_EQ(nullptr, ResolveTreePath(&model, Path{-1}));
  // This path equals the root under ==, so resolving it to null shows that validity is tested
  // separately.
  EXPECT_EQ(nullptr, ResolveTreePath(&model, Invalid({})));
  EXPECT_EQ(nullptr, ResolveTreePath(nullptr, Path()));
}
}  // namespace
