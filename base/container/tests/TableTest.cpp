/*
 * Checks how GTable grows, how its iterators keep their place while the table changes under them,
 * how elements are found and compared, and what happens when a table is handed its own elements. A
 * typical test fills a table, walks or changes it, then compares the values visited and the values
 * left with literal lists. A table from MakeTable belongs to the calling test, which deletes it,
 * in one case while an iterator is still running.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/container/GTable.h"
#include "base/string/GString.h"

namespace {
// Appends one value at a time, so three values leave a capacity of 4. The caller owns the result.
GTable<int>* MakeTable(std::initializer_list<int> values) {
  GTable<int>* t = new GTable<int>();
  for (int v : values) t->Append(v);
  return t;
}

// A vector copy lets EXPECT_EQ compare and print the whole content at once.
std::vector<int> Contents(const GTable<int>& t) { return std::vector<int>(t.begin(), t.end()); }
}  // namespace

TEST(TableTest, CapacityDoublesFromTwo) {
  GTable<int> t;
  EXPECT_EQ(0, t.Capacity());
  std::vector<int> capacities;
  for (int i = 0; i < 5; ++i) {
    t.Append(i);
    capacities.push_back(t.Capacity());
  }
  // The first, third and fifth appends grow the storage: 0 to 2, 2 to 4, 4 to 8.
  EXPECT_EQ((std::vector<int>{2, 2, 4, 4, 8}), capacities);
}

TEST(TableTest, AppendRangeGrowsInOneStepUnlessIterating) {
  const int items[] = {1, 2, 3, 4, 5};
  GTable<int> t;
  t.Append(0);
  t.Append(0);
  t.AppendRange(items, 5);
  // Two elements fill the capacity of 2; the range then takes exactly 2 + 5 = 7 places instead of
  // doubling.
  EXPECT_EQ(7, t.Capacity());
  EXPECT_EQ((std::vector<int>{0, 0, 1, 2, 3, 4, 5}), Contents(t));

  GTable<int> iterated;
  iterated.Append(0);
  iterated.Append(0);
  GTableIterator<int> it(iterated);
  iterated.AppendRange(items, 5);
  // With an iterator attached the capacity doubles from 2 to 4 to 8, and the iterator, not yet
  // started, still meets all 7 elements.
  EXPECT_EQ(8, iterated.Capacity());
  int visited = 0;
  while (it.Next()) ++visited;
  EXPECT_EQ(7, visited);
}

TEST(TableTest, RemovingTheCurrentElementVisitsEveryOtherOnce) {
  for (bool backward : {false, true}) {
    GTable<int>* t = MakeTable({10, 20, 30, 40, 50});
    std::vector<int> visited;
    GTableIterator<int> it(*t, backward);
    while (it.Next()) {
      visited.push_back(it.Current());
      // Forward, removing 10 at index 0 moves 20 down to index 0, so the next step must land on 0
      // again; going on to 1 would skip 20. Backward, only elements already visited move down.
      if (it.Current() == 30 || it.Current() == 10) t->RemoveAt(it.Index());
    }
    std::vector<int> expected = backward ? std::vector<int>{50, 40, 30, 20, 10} : std::vector<int>{10, 20, 30, 40, 50};
    EXPECT_EQ(expected, visited) << backward;
    EXPECT_EQ((std::vector<int>{20, 40, 50}), Contents(*t));
    delete t;
  }
}

TEST(TableTest, ElementInsertedInPlaceOfRemovedCurrentIsNotVisited) {
  GTable<int>* t = MakeTable({1, 2, 3});
  std::vector<int> visited;
  GTableIterator<int> it(*t);
  while (it.Next()) {
    visited.push_back(it.Current());
    if (it.Current() == 2) {
      int index = it.Index();
      // The content goes from {1, 2, 3} to {1, 3}, {1, 99, 3} and {1, 99, 3, 7}. The iterator must
      // remember that 99 stands in the removed element's place, so that its next step goes to 3.
      t->RemoveAt(index);
      t->Insert(index, 99);      // replaces the current element: skipped
      t->Insert(t->Count(), 7);  // after the current one: visited
    }
  }
  EXPECT_EQ((std::vector<int>{1, 2, 3, 7}), visited);
  EXPECT_EQ((std::vector<int>{1, 99, 3, 7}), Contents(*t));
  delete t;
}

TEST(TableTest, InsertionBeforeTheCurrentElementKeepsItsPlace) {
  GTable<int>* t = MakeTable({1, 2, 3});
  std::vector<int> visited;
  GTableIterator<int> it(*t);
  while (it.Next()) {
    visited.push_back(it.Current());
    // The current element moves from index 1 to 2 and the iterator's index must follow. Otherwise
    // the next step would meet 2 again, insert again, and the loop would not end.
    if (it.Current() == 2) t->Insert(0, 0);
  }
  EXPECT_EQ((std::vector<int>{1, 2, 3}), visited);
  delete t;
}

TEST(TableTest, BackwardIterationVisitsLastToFirst) {
  GTable<int>* t = MakeTable({0, 1, 2});
  std::vector<int> positions;
  GTableIterator<int> it(*t, true);
  while (it.Next()) positions.push_back(it.Index());
  EXPECT_EQ((std::vector<int>{2, 1, 0}), positions);
  delete t;
}

TEST(TableTest, RemoveAllEndsTheIterationInBothDirections) {
  for (bool backward : {false, true}) {
    GTable<int>* t = MakeTable({1, 2, 3});
    int visits = 0;
    GTableIterator<int> it(*t, backward);
    while (it.Next()) {
      ++visits;
      // The old index must not survive this: backward, stepping from 2 to 1 would reach a place
      // that no longer holds an element.
      t->RemoveAll();
    }
    EXPECT_EQ(1, visits);
    EXPECT_EQ(0, t->Count());
    delete t;
  }
}

TEST(TableTest, DestroyingTheTableDetachesRunningIterators) {
  GTable<int>* t = MakeTable({1, 2});
  GTableIterator<int> it(*t);
  ASSERT_TRUE(it.Next());
  // The iterator outlives the table here, so the table's destructor has to reset it; the calls
  // below have no table left to read.
  delete t;
  EXPECT_EQ(GTableIteratorBase::kDetached, it.GetState());
  EXPECT_EQ(-1, it.Index());
  EXPECT_FALSE(it.Next());
}  // the iterator's end must not touch the deleted table

TEST(TableTest, RemoveOutsideTheRangeDoesNothing) {
  GTable<int>* t = MakeTable({1, 2});
  // One step outside either end: -1 is below the first index and 2 equals the count.
  t->RemoveAt(-1);
  t->RemoveAt(2);
  EXPECT_EQ((std::vector<int>{1, 2}), Contents(*t));
  delete t;
}

TEST(TableTest, FindPrefersTheElementAnIterationStandsOn) {
  GTable<int>* t = MakeTable({5, 6, 5});
  EXPECT_EQ(0, t->Find(5));
  GTableIterator<int> it(*t);
  // Three steps put the iterator on index 2, the second 5. Find then returns 2, although the same
  // search gave 0 before the iteration.
  it.Next();
  it.Next();
  it.Next();
  EXPECT_EQ(2, t->Find(5));
  EXPECT_EQ(-1, t->Find(7));
  delete t;
}

TEST(TableTest, EqualityIsByPosition) {
  GTable<int> a, b;
  // Neither table has storage yet, so equality must hold with no element to compare.
  EXPECT_TRUE(a.Equals(b));
  GTable<int>* c = MakeTable({1, 2});
  GTable<int>* d = MakeTable({2, 1});
  GTable<int>* e = MakeTable({1, 2});
  EXPECT_FALSE(c->Equals(*d));
  EXPECT_TRUE(c->Equals(*e));
  EXPECT_TRUE(c->Equals(*c));
  delete c;
  delete d;
  delete e;
}

TEST(TableTest, RemoveAllKeepsTheStorage) {
  GTable<int>* t = MakeTable({1, 2, 3});
  t->RemoveAll();
  EXPECT_EQ(0, t->Count());
  // Three appends grew the capacity to 4, which stays for reuse when the count drops to 0.
  EXPECT_EQ(4, t->Capacity());
  delete t;
}

TEST(TableTest, StringElementsAreCopiedDestroyedAndComparedAsText) {
  GTable<GString> t;
  t.Append("alpha");
  t.Append(GString::FromUTF8("beta"));
  t.Insert(0, "zero");
  t.RemoveAt(0);
  EXPECT_EQ(1, t.Find("beta"));  // an ASCII literal finds the Unicode element
  GTable<GString> copy;
  copy.CopyFrom(t);
  EXPECT_TRUE(copy.Equals(t));
}

namespace {
// Writes its id to a shared log on destruction, so the log shows which objects were deleted and in
// what order. The log must outlive the objects.
struct Tracked {
  explicit Tracked(std::vector<int>* log, int id) : mLog(log), mId(id) {}
  ~Tracked() { mLog->push_back(mId); }
  std::vector<int>* mLog;
  int mId;
};
}  // namespace

TEST(TableTest, OwnedPointersAreDeletedLastToFirst) {
  std::vector<int> log;
  GTable<Tracked*> t;
  for (int i = 0; i < 3; ++i) t.Append(new Tracked(&log, i));
  t.DeleteAt(1);
  t.Append(new Tracked(&log, 3));
  t.DeleteAll();
  // DeleteAt(1) logs 1 and leaves ids 0, 2; appending 3 gives 0, 2, 3, which DeleteAll logs from
  // the end as 3, 2, 0.
  EXPECT_EQ((std::vector<int>{1, 3, 2, 0}), log);
  EXPECT_EQ(0, t.Count());
}

// A table's own element as the value to insert: the block may be freed by the growth and the
// element may be shifted away before the copy is made.
TEST(TableTest, InsertingOneOfItsOwnElementsCopiesTheRightValue) {
  struct Case {
    int count;  // elements 100, 101, ...; a count that is a power of two fills the table
    int index;  // where to insert
    int from;   // which element to insert
  } cases[] = {
      {2, 2, 0},     // append t[0] to a full table
      {4, 0, 3},     // insert the last at the front of a full table
      {64, 64, 0},   // a large block, freed to the heap
      {64, 10, 40},  // grown, then shifted
      {3, 0, 1},     // room left: the element is shifted up before the copy
      {3, 1, 2},     // shifted as well
      {3, 2, 0},     // before the insertion point: stays where it is
  };
  for (const Case& c : cases) {
    GTable<GString> t;
    std::vector<std::string> expected;
    for (int i = 0; i < c.count; ++i) {
      std::string text = "element " + std::to_string(100 + i);
      t.Append(GString::FromUTF8(text.c_str()));
      expected.push_back(text);
    }
    expected.insert(expected.begin() + c.index, expected[c.from]);
    // For {64, 10, 40} the text "element 140" must arrive at index 10, with the old elements 10 to
    // 63 one place higher.
    t.Insert(c.index, t[c.from]);
    // The loop below indexes expected by the table's count, so a wrong count has to stop the test
    // here.
    ASSERT_EQ(c.count + 1, t.Count());
    for (int i = 0; i < t.Count(); ++i) {
      EXPECT_TRUE(GStringEqual(GString::FromUTF8(expected[i].c_str()), t[i]))
          << "count " << c.count << " index " << c.index << " from " << c.from << ": element " << i;
    }
  }
}

TEST(TableTest, AppendingItsOwnElementsAsARangeDoublesThem) {
  for (bool iterating : {false, true}) {
    GTable<int>* t = MakeTable({1, 2, 3, 4});
    GTableIterator<int>* it = iterating ? new GTableIterator<int>(*t) : nullptr;
    // Four elements fill the capacity of 4, so the table must grow while the source range lies in
    // its own block.
    t->AppendRange(t->Data(), 4);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4}), Contents(*t)) << iterating;
    delete it;
    delete t;
  }
}
