/*
 * Tests the string-based models: single strings, string lists, the comparator, tables whose rows
 * are string lists, and a tree table whose nodes carry such rows. An edit at the bottom is
 * expected to surface as an event of the container that holds it, and a ModelRecorder on that
 * container captures kind, position and parent. Raw pointers passed into the models change owner,
 * so several tests watch for the deletion of an object instead of touching it again. Failed calls
 * are checked to leave both contents and listeners undisturbed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/model/NimUIPersistentStringModel.h"
#include "gui/model/NimUIStringListModel.h"
#include "gui/model/NimUIStringModelComparator.h"
#include "gui/model/NimUIStringTableModel.h"
#include "gui/model/NimUIStringTreeTableModel.h"
#include "gui/model/NimUIStringTreeTableNode.h"
#include "gui/model/NimUITreeTableStringModel.h"
#include "gui/model/tests/ModelRecorder.h"

namespace {
using Path = NimUITreePath;
constexpr uint32_t kListChanged = NimUIListModel::kListChanged;
constexpr uint32_t kModelChanged = NimUIModel::kModelChanged;
constexpr uint32_t kTreeChanged = NimUITreeModel::kTreeChanged;

// The row has to be a NimUIStringListModel, as the result of the cast is used directly.
std::u16string FirstText(NimUIModel* row) { return dynamic_cast<NimUIStringListModel*>(row)->GetStringAt(0); }

// The node has two columns, of which only the first gets a text. The caller takes the raw pointer
// and passes it on to a parent node or a model, which then owns it.
NimUIStringTreeTableNode* Node(const std::u16string& text, bool leaf = false) {
  auto* node = new NimUIStringTreeTableNode(2, leaf);
  node->SetColumnText(0, text);
  return node;
}

// The first column of a node's children, read as a view reads them.
std::vector<std::u16string> ChildTexts(NimUITreeModel* model, NimUIModel* row) {
  // Each child is fetched through GetChild, as the tree hands out its rows under a path.
  std::vector<std::u16string> texts;
  for (int32_t i = 0; i < model->GetChildCount(row); ++i) texts.push_back(FirstText(model->GetChild(row, i)));
  return texts;
}

TEST(StringModelTest, StoringTheSameCodeUnitsBroadcastsNothingAndALengthChangeDoes) {
  NimUIPersistentStringModel model(u"ab");
  ModelRecorder recorder(&model);
  model.SetString(u"ab");
  EXPECT_TRUE(recorder.entries.empty());
  // The explicit length of 3 keeps the trailing zero code unit. Built from the literal alone, the
  // string would stop at "ab", equal the stored text and send nothing.
  model.SetString(std::u16string(u"ab\0", 3));
  EXPECT_EQ(1, recorder.Count(kModelChanged));
  EXPECT_EQ(3u, model.GetString().size());
}

TEST(StringModelTest, AStringListPutsANewStringModelInForEveryEdit) {
  NimUIStringListModel list(3);
  ASSERT_EQ(3, list.GetSize());
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(u"", list.GetStringAt(i));

  ModelRecorder recorder(&list);
  NimUIModel* old = list.GetElementAt(1);
  // A second recorder listens to the string model that is about to be replaced. Its list of
  // broadcasters becomes empty when that model is destroyed, which can be checked without using
  // the old pointer.
  ModelRecorder oldWatcher(old);
  list.SetStringAt(1, u"one");
  EXPECT_EQ(u"one", list.GetStringAt(1));
  ASSERT_EQ(1u, recorder.entries.size());
  EXPECT_EQ(2, recorder.entries[0].kind);
  EXPECT_EQ(1, recorder.entries[0].first);
  // The replaced string model is gone.
  EXPECT_TRUE(oldWatcher.GetBroadcasters().empty());

  // The append lands at index 3 of the three-row list. The insertion at 0 then moves it to 4, and
  // moves "one" from 1 to 2.
  list.AppendString(u"last");
  list.InsertStringAt(0, u"first");
  ASSERT_EQ(3u, recorder.entries.size());
  EXPECT_EQ(0, recorder.entries[1].kind);
  EXPECT_EQ(3, recorder.entries[1].first);
  EXPECT_EQ(0, recorder.entries[2].kind);
  EXPECT_EQ(0, recorder.entries[2].first);
  EXPECT_EQ(u"last", list.GetStringAt(4));

  // An edit of a stored string model reaches the list's listeners as a row change.
  dynamic_cast<NimUIStringModel*>(list.GetElementAt(2))->SetString(u"ONE");
  // The event names index 2, where the row stands now, and not index 1, where its string model was
  // put in.
  EXPECT_EQ(2, recorder.entries.back().kind);
  EXPECT_EQ(2, recorder.entries.back().first);

  recorder.entries.clear();
  // Five rows have the indices 0 to 4, so 5 cannot be set. Insertion fails at 6, one beyond the
  // end position.
  EXPECT_THROW(list.SetStringAt(5, u"x"), std::out_of_range);
  EXPECT_THROW(list.InsertStringAt(6, u"x"), std::out_of_range);
  EXPECT_TRUE(recorder.entries.empty());
  EXPECT_EQ(5, list.GetSize());
}

TEST(StringModelTest, TheComparatorOrdersByUnsigned16BitCodeUnitsWithPrefixesFirst) {
  struct Row {
    std::u16string a;
    std::u16string b;
    bool less;
  };
  // The order is by code unit value, not by language: "B" (0x42) comes before "a" (0x61), and
  // U+00E9 after "z" (0x7A). U+FFFF has to sort last; compared as signed 16-bit values it would be
  // -1 and come first.
  const std::vector<Row> rows = {
      {u"B", u"a", true},       {u"a", u"B", false},     {u"ab", u"abc", true},
      {u"abc", u"ab", false},   {u"", u"a", true},       {u"a", u"a", false},
      {u"\u00e9", u"z", false}, {u"z", u"\uffff", true}, {u"\uffff", u"z", false},
  };
  NimUIStringModelComparator comparator;
  for (const Row& row : rows) {
    NimUIPersistentStringModel a(row.a);
    NimUIPersistentStringModel b(row.b);
    EXPECT_EQ(row.less, comparator.Less(&a, &b)) << std::string(row.a.begin(), row.a.end());
  }
  // Models without a text sort as the empty text.
  NimUIPersistentStringModel text(u"a");
  NimUIStringListModel list;
  EXPECT_TRUE(comparator.Less(&list, &text));
  // A null model also counts as empty text, so "a" is not less than it.
  EXPECT_FALSE(comparator.Less(&text, nullptr));
}

TEST(StringTableModelTest, RowsAreStringListsWithTheTablesColumnCount) {
  NimUIStringTableModel table(3);
  ModelRecorder recorder(&table);
  table.AppendRow();
  ASSERT_EQ(1, table.GetSize());
  EXPECT_EQ(0, recorder.entries[0].kind);
  EXPECT_EQ(0, recorder.entries[0].first);
  auto* row = dynamic_cast<NimUIStringListModel*>(table.GetElementAt(0));
  ASSERT_NE(nullptr, row);
  EXPECT_EQ(3, row->GetSize());
  for (int32_t column = 0; column < 3; ++column) EXPECT_EQ(u"", table.GetItemText(0, column));

  // The new row goes in front, so the row held in the local pointer is now at index 1. The entries
  // are cleared to leave only the event of the cell edit.
  table.InsertRow(0);
  recorder.entries.clear();
  table.SetItemText(1, 2, u"cell");
  EXPECT_EQ(u"cell", table.GetItemText(1, 2));
  // The same cell is reached through the row's model and a column, without a row index.
  EXPECT_EQ(u"cell", dynamic_cast<NimUIStringModel*>(table.GetColumnModel(row, 2))->GetString());
  ASSERT_EQ(1u, recorder.entries.size());
  EXPECT_EQ(kListChanged, recorder.entries[0].message);
  EXPECT_EQ(2, recorder.entries[0].kind);
  EXPECT_EQ(1, recorder.entries[0].first);

  recorder.entries.clear();
  // The table has rows 0 and 1 and columns 0 to 2. Each call goes beyond one of these limits, and
  // none may send an event.
  EXPECT_THROW(table.SetItemText(1, 3, u"x"), std::out_of_range);
  EXPECT_THROW(table.SetItemText(2, 0, u"x"), std::out_of_range);
  EXPECT_THROW(table.InsertRow(3), std::out_of_range);
  EXPECT_THROW(table.GetColumnModel(row, 3), std::out_of_range);
  EXPECT_TRUE(recorder.entries.empty());

  // The empty row in front goes, so the row with the edited cell moves from index 1 back to 0 with
  // its text.
  table.RemoveRow(0);
  EXPECT_EQ(1, recorder.entries[0].kind);
  EXPECT_EQ(1, table.GetSize());
  EXPECT_EQ(u"cell", table.GetItemText(0, 2));
}

// A tree model of another kind, which counts its deletion.
class OtherTree : public NimUITreeModel {
 public:
  // The counter must outlive the tree, because the destructor writes through this pointer.
  explicit OtherTree(int* deleted) : mDeleted(deleted) {}
  ~OtherTree() override { ++*mDeleted; }
  NimUIModel* GetRoot() override { return nullptr; }
  int32_t GetChildCount(NimUIModel*) override { return 0; }
  NimUIModel* GetChild(NimUIModel*, int32_t) override { return nullptr; }
  bool IsLeaf(NimUIModel*) override { return true; }

 private:
  int* mDeleted;
};

// Gives each test a fresh two-column tree. The constructor's first root node is only a start and
// is replaced by the full tree in the body; recorders are attached later, so they do not see that
// change.
class StringTreeTableModelTest : public ::testing::Test {
 protected:
  // root: "a" (children "a0" with child "a00", and "a1"), "b".
  StringTreeTableModelTest() : mModel(2, Node(u"root")) {
    NimUIStringTreeTableNode* a = Node(u"a");
    NimUIStringTreeTableNode* a0 = Node(u"a0");
    a0->AppendChild(Node(u"a00", true));
    a->AppendChild(a0);
    a->AppendChild(Node(u"a1", true));
    NimUIStringTreeTableNode* root = Node(u"root");
    root->AppendChild(a);
    root->AppendChild(Node(u"b"));
    mModel.SetRootNode(root);
  }

  // Gives null for a model that is not a tree table row.
  NimUITreeTableStringModel* Row(NimUIModel* model) { return dynamic_cast<NimUITreeTableStringModel*>(model); }

  NimUIStringTreeTableModel mModel;
};

TEST_F(StringTreeTableModelTest, RowsAreStampedWithThePathTheyWereLastHandedOutUnder) {
  NimUIModel* root = mModel.GetRoot();
  EXPECT_TRUE(Row(root)->GetPath().IsRoot());
  EXPECT_EQ(2, mModel.GetColumnCount());
  EXPECT_EQ(2, Row(root)->GetSize());
  EXPECT_EQ((std::vector<std::u16string>{u"a", u"b"}), ChildTexts(&mModel, root));
  // The walk goes down one level at a time, since each GetChild call takes the row that the
  // previous one returned. Three steps through child 0 give a00 the path {0, 0, 0}.
  NimUIModel* a = mModel.GetChild(root, 0);
  NimUIModel* a0 = mModel.GetChild(a, 0);
  NimUIModel* a00 = mModel.GetChild(a0, 0);
  EXPECT_EQ((Path{0, 0, 0}), Row(a00)->GetPath());
  EXPECT_TRUE(mModel.IsLeaf(a00));
  EXPECT_FALSE(mModel.IsLeaf(a0));
  EXPECT_EQ(u"a00", dynamic_cast<NimUIStringModel*>(mModel.GetColumnModel(a00, 0))->GetString());
  // Resolving the path returns the very same row object, not an equal one.
  EXPECT_EQ(a00, ResolveTreePath(&mModel, Path{0, 0, 0}));

  ModelRecorder recorder(&mModel);
  // Four ways to miss: an index past a's two children, a child of a leaf, a row that does not
  // belong to this tree, and a removal past the end. Each one throws the same exception type and
  // sends nothing.
  EXPECT_THROW(mModel.GetChild(a, 2), std::out_of_range);
  EXPECT_THROW(mModel.GetChild(a00, 0), std::out_of_range);
  NimUIPersistentStringModel stranger(u"x");
  EXPECT_THROW(mModel.GetChildCount(&stranger), std::out_of_range);
  EXPECT_THROW(mModel.RemoveNode(a, 2), std::out_of_range);
  EXPECT_TRUE(recorder.entries.empty());
}

TEST_F(StringTreeTableModelTest, RemoveThenInsertMovesASubtreeWithOneRemovalAndOneInsertion) {
  ModelRecorder recorder(&mModel);
  NimUIModel* root = mModel.GetRoot();
  NimUIModel* a = mModel.GetChild(root, 0);
  // The removed node comes back as the root of a tree model of its own, with its child still below
  // it. That model is what InsertNode takes, so the subtree can move without being copied by the
  // caller.
  NimUITreeModel* moved = mModel.RemoveNode(a, 0);
  ASSERT_NE(nullptr, moved);
  EXPECT_EQ(u"a0", FirstText(moved->GetRoot()));
  EXPECT_EQ(std::vector<std::u16string>{u"a00"}, ChildTexts(moved, moved->GetRoot()));

  // b is fetched after the removal, so its row carries a current path. It is still {1}, because
  // the removal took place below a and not among the root's children.
  NimUIModel* b = mModel.GetChild(mModel.GetRoot(), 1);
  // The insertion takes over the moved model, so the pointer is not used after this call.
  mModel.InsertNode(b, 0, moved);
  ASSERT_EQ(2u, recorder.entries.size());
  EXPECT_EQ(kTreeChanged, recorder.entries[0].message);
  EXPECT_EQ(1, recorder.entries[0].kind);
  EXPECT_EQ(Path{0}, recorder.entries[0].parent);
  EXPECT_EQ(0, recorder.entries[0].first);
  EXPECT_EQ(0, recorder.entries[0].last);
  EXPECT_EQ(0, recorder.entries[1].kind);
  EXPECT_EQ(Path{1}, recorder.entries[1].parent);

  EXPECT_EQ(std::vector<std::u16string>{u"a1"}, ChildTexts(&mModel, mModel.GetChild(mModel.GetRoot(), 0)));
  NimUIModel* newA0 = mModel.GetChild(mModel.GetChild(mModel.GetRoot(), 1), 0);
  EXPECT_EQ((Path{1, 0}), Row(newA0)->GetPath());
  EXPECT_EQ(std::vector<std::u16string>{u"a00"}, ChildTexts(&mModel, newA0));
}

TEST_F(StringTreeTableModelTest, InsertNodeAlwaysConsumesTheModelButInsertsOnlyItsOwnKind) {
  ModelRecorder recorder(&mModel);
  int deleted = 0;
  // The foreign model is deleted although nothing is inserted, so a caller must give up its
  // pointer in either case.
  mModel.InsertNode(mModel.GetRoot(), 0, new OtherTree(&deleted));
  EXPECT_EQ(1, deleted);
  EXPECT_EQ(2, mModel.GetChildCount(mModel.GetRoot()));

  auto* subtree = new NimUIStringTreeTableModel(2, Node(u"c"));
  ModelRecorder subtreeWatcher(subtree);
  // The root has two children, so position 3 is out of range. The subtree is deleted even though
  // the call throws, which the watcher shows by having no broadcaster left.
  EXPECT_THROW(mModel.InsertNode(mModel.GetRoot(), 3, subtree), std::out_of_range);
  EXPECT_TRUE(subtreeWatcher.GetBroadcasters().empty());
  EXPECT_TRUE(recorder.entries.empty());
  EXPECT_EQ(2, mModel.GetChildCount(mModel.GetRoot()));

  // Position 2 equals the child count and is valid: the node goes in at the end.
  mModel.InsertNode(mModel.GetRoot(), 2, new NimUIStringTreeTableModel(2, Node(u"c")));
  EXPECT_EQ((std::vector<std::u16string>{u"a", u"b", u"c"}), ChildTexts(&mModel, mModel.GetRoot()));
}

TEST_F(StringTreeTableModelTest, DetachingTheRootLeavesAnEmptyRootAndSettingTheSameRootChangesNothing) {
  ModelRecorder recorder(&mModel);
  // The detached node belongs to the caller, hence the unique_ptr. The model gets an empty
  // two-column root in its place, which is not a leaf, so GetRoot still returns a usable row.
  std::unique_ptr<NimUIStringTreeTableNode> old(mModel.DetachRootNode());
  EXPECT_EQ(1, recorder.Count(kModelChanged));
  EXPECT_EQ(u"root", old->GetRow()->GetStringAt(0));
  NimUIModel* root = mModel.GetRoot();
  EXPECT_EQ(0, mModel.GetChildCount(root));
  EXPECT_FALSE(mModel.IsLeaf(root));
  ASSERT_EQ(2, Row(root)->GetSize());
  EXPECT_EQ(u"", Row(root)->GetStringAt(1));

  // Ownership has to be released before the node goes back to the model; otherwise both would
  // delete it. The raw pointer stays valid afterwards because the model keeps the node.
  NimUIStringTreeTableNode* now = old.release();
  mModel.SetRootNode(now);
  EXPECT_EQ(2, recorder.Count(kModelChanged));
  // Setting the current root again must neither broadcast nor delete the node, as the two children
  // read below show.
  mModel.SetRootNode(now);
  EXPECT_EQ(2, recorder.Count(kModelChanged));
  EXPECT_EQ(2, mModel.GetChildCount(mModel.GetRoot()));

  // A model created without a root node makes an empty one with its own column count.
  NimUIStringTreeTableModel empty(3);
  EXPECT_EQ(3, Row(empty.GetRoot())->GetSize());
  EXPECT_FALSE(empty.IsLeaf(empty.GetRoot()));
}
}  // namespace
