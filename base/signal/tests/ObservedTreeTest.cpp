/*
 * Applies change records to a small sample tree and compares the resulting shape, the
 * notifications and where the affected nodes end up. A record names a place by a path of child
 * indexes from the root. An attached log notes the record and the shape during each notification,
 * so the tests see the tree as an observer sees it and can tell one notification from none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/signal/GObservedTree.h"
#include "base/signal/GObserver.h"

namespace {
using Tree = GObservedTree<std::string>;
using Node = Tree::Node;
using Change = Tree::Change;

// "a(b,c(d))": a node's text, then its children in parentheses.
std::string Shape(const Node* node) {
  if (node == nullptr) return "";
  std::string text = node->Item();
  if (node->ChildCount() > 0) {
    text += "(";
    for (int i = 0; i < node->ChildCount(); ++i) {
      if (i > 0) text += ",";
      text += Shape(node->Child(i));
    }
    text += ")";
  }
  return text;
}

// Notes the kind of change, or -1 without a record, and the tree's shape at that moment. The casts
// hold only while the log is attached to nothing but a Tree.
class ChangeLog : public GObserver {
 public:
  using GObserver::Update;
  void Update(GSubject* subject) override {
    const Change* change = static_cast<Tree*>(subject)->GetChange();
    kinds.push_back(change != nullptr ? change->mKind : -1);
    shapes.push_back(Shape(static_cast<Tree*>(subject)->GetRoot()));
  }
  std::vector<int> kinds;
  std::vector<std::string> shapes;
};

void SetPath(GTable<int>& path, std::initializer_list<int> indexes) {
  path.RemoveAll();
  for (int i : indexes) path.Append(i);
}

// root(a,b(b1,b2),c)
Node* Sample() {
  Node* root = new Node("root");
  // The pointer can be dropped, since the parent's child list now owns the node.
  new Node("a", root);
  Node* b = new Node("b", root);
  new Node("b1", b);
  new Node("b2", b);
  new Node("c", root);
  return root;
}
}  // namespace

TEST(ObservedTreeTest, EachChangeNotifiesOnceWithItsRecord) {
  Tree tree(Sample());
  ChangeLog log;
  tree.Attach(&log);

  Change insert(Tree::kInsert, new Node("new"));
  // Child 1 of the root is b, and position 2 in it is just past b2, so the node is appended.
  SetPath(insert.mPath, {1, 2});
  EXPECT_TRUE(tree.Apply(insert));
  EXPECT_EQ(nullptr, insert.mSubtree);

  Change remove(Tree::kRemove);
  SetPath(remove.mPath, {0});
  EXPECT_TRUE(tree.Apply(remove));
  ASSERT_NE(nullptr, remove.mSubtree);
  EXPECT_EQ("a", remove.mSubtree->Item());
  EXPECT_EQ(nullptr, remove.mSubtree->Parent());

  Change replace(Tree::kReplace, new Node("C"));
  // With a gone, b is child 0 and c is child 1.
  SetPath(replace.mPath, {1});
  EXPECT_TRUE(tree.Apply(replace));
  EXPECT_EQ("c", replace.mSubtree->Item());

  Change notify(Tree::kNotifyOnly);
  EXPECT_TRUE(tree.Apply(notify));

  EXPECT_EQ((std::vector<int>{3, 4, 1, 0}), log.kinds);
  EXPECT_EQ((std::vector<std::string>{"root(a,b(b1,b2,new),c)", "root(b(b1,b2,new),c)", "root(b(b1,b2,new),C)",
                                      "root(b(b1,b2,new),C)"}),
            log.shapes);
  EXPECT_EQ(nullptr, tree.GetChange());
  tree.NotifyObservers();  // outside a change the record is absent
  EXPECT_EQ(-1, log.kinds.back());
}

// Target indexes count in the tree before the move. Moving {0} to {2} takes a out, which shifts c
// from 2 to 1, so a goes in at 1; for {0} to {1, 1} only the first index drops, giving {0, 1}.
// Taking b1 from {1, 0} shifts nothing at the root, so {0} stays. A refused move leaves the shape
// as it was and notifies nobody.
TEST(ObservedTreeTest, MoveCorrectsTheTargetForTheRemoval) {
  struct Case {
    std::initializer_list<int> from, to;
    bool moved;
    const char* shape;
  } cases[] = {
      {{0}, {2}, true, "root(b(b1,b2),a,c)"},      // before c, as it was
      {{0}, {3}, true, "root(b(b1,b2),c,a)"},
      {{2}, {0}, true, "root(c,a,b(b1,b2))"},
      {{0}, {1, 1}, true, "root(b(b1,a,b2),c)"},  // into a later sibling
      {{1, 0}, {0}, true, "root(b1,a,b(b2),c)"},
      {{1}, {1}, false, "root(a,b(b1,b2),c)"},    // onto itself
      {{1}, {1, 0}, false, "root(a,b(b1,b2),c)"}, // into its own subtree
      {{5}, {0}, false, "root(a,b(b1,b2),c)"},
      {{0}, {7}, false, "root(a,b(b1,b2),c)"},
      {{0}, {0, 0, 0}, false, "root(a,b(b1,b2),c)"},
  };
  for (const Case& c : cases) {
    Tree tree(Sample());
    ChangeLog log;
    tree.Attach(&log);
    Change move(Tree::kMove);
    SetPath(move.mPath, c.from);
    SetPath(move.mTargetPath, c.to);
    EXPECT_EQ(c.moved, tree.Apply(move)) << c.shape;
    EXPECT_EQ(c.shape, Shape(tree.GetRoot()));
    EXPECT_EQ(c.moved ? 1u : 0u, log.kinds.size()) << c.shape;
  }
}

TEST(ObservedTreeTest, ReplacingTheWholeTreeAndBadPlaces) {
  Tree tree(Sample());
  ChangeLog log;
  tree.Attach(&log);
  Change badInsert(Tree::kInsert, new Node("x"));
  // b has two children, so 2 is the last valid position and 5 is refused.
  SetPath(badInsert.mPath, {1, 5});
  EXPECT_FALSE(tree.Apply(badInsert));
  EXPECT_NE(nullptr, badInsert.mSubtree);  // still the record's, deleted with it
  Change badRemove(Tree::kRemove);
  SetPath(badRemove.mPath, {3});
  EXPECT_FALSE(tree.Apply(badRemove));
  EXPECT_TRUE(log.kinds.empty());

  Change all(Tree::kReplaceRoot, new Node("Root"));
  EXPECT_TRUE(tree.Apply(all));
  EXPECT_EQ("Root", Shape(tree.GetRoot()));
  EXPECT_EQ((std::vector<int>{5}), log.kinds);

  // The path is left empty, which names the root itself.
  Change removeRoot(Tree::kRemove);
  EXPECT_TRUE(tree.Apply(removeRoot));
  EXPECT_EQ(nullptr, tree.GetRoot());
  // TakeSubtree hands the node from the removal record to the insertion record, so it does not end
  // up with two owners.
  Change insertRoot(Tree::kInsert, removeRoot.TakeSubtree());
  EXPECT_TRUE(tree.Apply(insertRoot));
  EXPECT_EQ("Root", Shape(tree.GetRoot()));
}
