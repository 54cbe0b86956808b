/*
 * Checks that a counted reference deletes its object with the last holder, and that an auto
 * pointer deletes only what it owns. The test objects count their own deaths through pointers to
 * ints of the test, so ownership shows as plain numbers. Those ints must outlive the objects,
 * which is why the tests declare them first.
 */
#include <gtest/gtest.h>

#include "base/container/GTable.h"
#include "base/holder/GAutoPtr.h"
#include "base/holder/GCountedRef.h"

namespace {
struct Base {
  explicit Base(int* deaths) : mDeaths(deaths) {}
  virtual ~Base() { ++*mDeaths; }
  int* mDeaths;
};
struct Derived : Base {
  Derived(int* deaths, int* derivedDeaths) : Base(deaths), mDerivedDeaths(derivedDeaths) {}
  // Runs before ~Base, which counts as well: one Derived deleted through a Base* adds one to both
  // counters.
  ~Derived() override { ++*mDerivedDeaths; }
  int* mDerivedDeaths;
};
}  // namespace

TEST(CountedRefTest, LastHolderDeletesTheObject) {
  int deaths = 0;
  int derivedDeaths = 0;
  auto* first = new GCountedRef<Base>(new Derived(&deaths, &derivedDeaths));
  auto* second = new GCountedRef<Base>(*first);
  EXPECT_EQ(2, second->UseCount());
  EXPECT_EQ(first->Get(), second->Get());
  delete first;
  EXPECT_EQ(0, deaths);
  EXPECT_EQ(1, second->UseCount());
  delete second;
  EXPECT_EQ(1, deaths);
  EXPECT_EQ(1, derivedDeaths);  // through the virtual destructor
}

TEST(CountedRefTest, ResetAssignmentAndRelease) {
  int deaths = 0;
  GCountedRef<Base> a(new Base(&deaths));
  GCountedRef<Base> b(a);
  a.Reset(nullptr);
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(nullptr, a.Get());
  EXPECT_EQ(0, deaths);
  b.Reset(b.Get());  // the same object again: still held once
  EXPECT_EQ(1, b.UseCount());
  b.Reset(new Base(&deaths));
  EXPECT_EQ(1, deaths);
  a = b;
  a = a;
  EXPECT_EQ(2, b.UseCount());
  b.Release();
  b.Release();  // a released holder is empty: a second release does nothing
  EXPECT_EQ(1, a.UseCount());
  EXPECT_EQ(1, deaths);
  GCountedRef<Base> empty(nullptr);
  GCountedRef<Base> copy(empty);
  EXPECT_TRUE(copy.IsEmpty());
  EXPECT_EQ(0, copy.UseCount());
}

TEST(CountedRefTest, TableElementsAddAndDropReferences) {
  int deaths = 0;
  GCountedRef<Base> held(new Base(&deaths));
  {
    GTable<GCountedRef<Base>> table;
    for (int i = 0; i < 10; ++i) table.Append(held);  // the table grows and moves them bitwise
    // Ten elements plus held itself; moving elements as the table grows must not change the count.
    EXPECT_EQ(11, held.UseCount());
    table.RemoveAt(3);
    EXPECT_EQ(10, held.UseCount());
    // The nine elements left hold the same object and compare equal to held, so the first position
    // is the answer.
    EXPECT_EQ(0, table.Find(held));
  }
  EXPECT_EQ(1, held.UseCount());
  EXPECT_EQ(0, deaths);
}

TEST(AutoPtrTest, DeletesOnlyWhatItOwns) {
  int deaths = 0;
  { GAutoPtr<Base> owning(new Base(&deaths)); }
  EXPECT_EQ(1, deaths);
  // Dies by itself at the end of the test, after the last check; a delete by borrowed would
  // already show as a second death below.
  Base kept(&deaths);
  { GAutoPtr<Base> borrowed(&kept, false); }
  EXPECT_EQ(1, deaths);
  Base* taken = nullptr;
  {
    GAutoPtr<Base> holder(new Base(&deaths));
    taken = holder.Release();
    EXPECT_FALSE(holder.Owns());
    // Release gives up the ownership but not the pointer, so the object outlives holder and the
    // test has to delete it.
    EXPECT_EQ(taken, holder.Get());
  }
  EXPECT_EQ(1, deaths);
  delete taken;
  EXPECT_EQ(2, deaths);
  GAutoPtr<Base> empty(nullptr);
  EXPECT_FALSE(empty.Owns());
}

TEST(AutoPtrTest, MoveTransfersOwnership) {
  int deaths = 0;
  int derivedDeaths = 0;
  GAutoPtr<Base> target;
  {
    GAutoPtr<Base> source(new Derived(&deaths, &derivedDeaths));
    target = static_cast<GAutoPtr<Base>&&>(source);
    EXPECT_FALSE(source.Owns());
  }
  EXPECT_EQ(0, deaths);
  EXPECT_TRUE(target.Owns());
  target.Reset(nullptr);
  EXPECT_EQ(1, derivedDeaths);
  EXPECT_FALSE(target.Owns());
}
