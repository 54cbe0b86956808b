// The tree view of an observed tree of items.
#include <gtest/gtest.h>

#include "base/signal/GObservedTree.h"
#include "base/string/GString.h"
#include "gui/model/NimUIStringTreeTableModel.h"
#include "gui/model/NimUITreePath.h"
#include "gui/view/NimUIPaneTreeViewFrame.h"
#include "monitor/widgets/GauTree.h"
#include "monitor/widgets/GauTreeString.h"
#include "monitor/widgets/tests/WidgetTestSupport.h"

namespace {

using TextTree = GObservedTree<GauTreeString>;
using TextNode = GTreeNode<GauTreeString>;

// An item whose node the user can neither open nor close.
struct FixedItem {
  GString text;
  const GString& GetText() const { return text; }
  bool IsExpandable() const { return false; }
};

using TreeTest = WidgetTest;

TEST_F(TreeTest, TheViewFollowsInsertsRemovalsAndReplacements) {
  TextTree tree(new TextNode(GauTreeString{GString("Root"), false}));
  // A node built with a parent hangs itself into that parent, so no pointer to "a" is kept here.
  new TextNode(GauTreeString{GString("a"), true}, tree.GetRoot());
  auto* view = new GauTree<GauTreeString>(mRoot, &tree);
  NimUIStringTreeTableModel* model = view->GetTreeModel();
  EXPECT_EQ(1, model->GetChildCount(model->GetRoot()));

  TextTree::Change insert(TextTree::kInsert, new TextNode(GauTreeString{GString("b"), true}));
  // The path names the place that the new node is to take: index 1 puts "b" behind "a", which
  // holds index 0.
  insert.mPath.Append(1);
  ASSERT_TRUE(tree.Apply(insert));
  EXPECT_EQ(2, model->GetChildCount(model->GetRoot()));

  TextTree::Change remove(TextTree::kRemove);
  remove.mPath.Append(0);
  ASSERT_TRUE(tree.Apply(remove));
  ASSERT_EQ(1, model->GetChildCount(model->GetRoot()));
  // Removing "a" at index 0 moves "b" up from 1 to 0, so its text is now read at path 0.
  EXPECT_EQ(u"b", view->GetRowText(NimUITreePath{0}));

  auto* replacement = new TextNode(GauTreeString{GString("Root"), false});
  for (const char* text : {"x", "y", "z"}) new TextNode(GauTreeString{GString(text), true}, replacement);
  // This change names no path; the replacement brings its three children along, and they take the
  // place of "b".
  TextTree::Change replace(TextTree::kReplaceRoot, replacement);
  ASSERT_TRUE(tree.Apply(replace));
  EXPECT_EQ(3, model->GetChildCount(model->GetRoot()));
  // The view goes before the tree it observes, which is a local and lives until the end of the
  // test.
  delete view;
}

TEST_F(TreeTest, NodesOfItemsThatCannotBeExpandedStayOpen) {
  GObservedTree<FixedItem> tree(new GTreeNode<FixedItem>(FixedItem{GString()}));
  auto* group = new GTreeNode<FixedItem>(FixedItem{GString("group")}, tree.GetRoot());
  new GTreeNode<FixedItem>(FixedItem{GString("page")}, group);
  auto* view = new GauTree<FixedItem>(mRoot, &tree);
  NimUIPaneTreeViewFrame* frame = view->GetTreeFrame();
  EXPECT_TRUE(frame->IsExpanded(NimUITreePath{0}));
  // The page is displayed only while its group is open, so a count of 3 without an earlier call to
  // expand shows that the view opened the group itself.
  EXPECT_EQ(3u, frame->GetDisplayedPaths().size()) << "the root, the group and its page";

  // The user's collapse is undone at once.
  EXPECT_TRUE(frame->ExpandOrCollapse(NimUITreePath{0}, false, 0));
  EXPECT_TRUE(frame->IsExpanded(NimUITreePath{0}));

  // A group put in later opens too.
  auto* later = new GTreeNode<FixedItem>(FixedItem{GString("later")});
  // The page is attached before the insert, so the group reaches the view with a child already
  // below it.
  new GTreeNode<FixedItem>(FixedItem{GString("page")}, later);
  GObservedTree<FixedItem>::Change insert(GObservedTree<FixedItem>::kInsert, later);
  insert.mPath.Append(1);
  ASSERT_TRUE(tree.Apply(insert));
  EXPECT_TRUE(frame->IsExpanded(NimUITreePath{1}));
  // The three earlier rows plus the later group and its page; a closed group would give 4.
  EXPECT_EQ(5u, frame->GetDisplayedPaths().size());
  delete view;
}

}  // namespace
