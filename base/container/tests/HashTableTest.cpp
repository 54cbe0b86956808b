/*
 * Checks the hash table from outside through its diagnostics: capacities, home counts, slot
 * positions and live value counts. Integer keys hash to themselves, so home slots follow from a
 * remainder and the small cases can be worked by hand; string and buffer keys cover larger tables.
 * Pinned digests and positions hold the layout fixed, and a value type with failing copies drives
 * the exception paths.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/container/GHashTable.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"

// 14 is twice the smallest capacity, so the first growth skips 13 and lands on 23. Past the list,
// 43854 needs one doubling and 87707 needs two.
TEST(HashTableTest, NextSizeFollowsTheList) {
  struct Case {
    int n, size;
  } cases[] = {{1, 7}, {7, 7}, {8, 13}, {14, 23}, {43853, 43853}, {43854, 2 * 43853}, {2 * 43853 + 1, 4 * 43853}};
  for (const Case& c : cases) EXPECT_EQ(c.size, GHashTableNextSize(c.n)) << c.n;
}

TEST(HashTableTest, GrowsAtThreeQuarters) {
  GHashTable<int, int> t;
  EXPECT_EQ(7, t.Capacity());
  for (int i = 0; i < 4; ++i) t.Insert(i * 100, i);
  EXPECT_EQ(7, t.Capacity());
  // Fifth entry: 7 * 3 / 4 is 5 in integers, so the table grows to the first size from 14 up, 23.
  t.Insert(400, 4);
  EXPECT_EQ(23, t.Capacity());
  for (int i = 5; i < 16; ++i) t.Insert(i * 100, i);
  EXPECT_EQ(23, t.Capacity());
  t.Insert(1600, 16);
  EXPECT_EQ(67, t.Capacity());
  for (int i = 0; i <= 16; ++i) EXPECT_EQ(i, *t.Find(i * 100));
}

TEST(HashTableTest, KeysOfOneHomeAreWalkedAndFreedSlotsReused) {
  GHashTable<int, int> t;
  t.Insert(3, 30);
  t.Insert(10, 100);  // home 3 as well
  EXPECT_EQ(3, t.FindSlot(3));
  EXPECT_EQ(4, t.FindSlot(10));
  EXPECT_EQ(2, t.SlotHomeCount(3));
  // 17 has home 3 too; the walk ends after the two keys counted there, without needing an empty
  // slot.
  EXPECT_EQ(-1, t.FindSlot(17));
  t.Remove(3);
  // Slot 3 is now free, but its home count of 1 still sends the lookup on to slot 4.
  EXPECT_EQ(4, t.FindSlot(10));
  EXPECT_EQ(1, t.SlotHomeCount(3));
  // The free home slot is noted first, but the walk still passes key 10 to be sure 17 is absent
  // before storing it in slot 3.
  t.Insert(17, 170);
  EXPECT_EQ(3, t.FindSlot(17));
  EXPECT_EQ(2, t.Count());
}

TEST(HashTableTest, InsertingAnExistingKeyReplacesItsValue) {
  GHashTable<int, GString> t;
  t.Insert(1, "one");
  t.Insert(1, "uno");
  EXPECT_EQ(1, t.Count());
  EXPECT_TRUE(GStringEqual("uno", *t.Find(1)));
}

TEST(HashTableTest, BufferHashMatchesTheStoredFormat) {
  EXPECT_EQ(22339u, GBuffer("abc", 3).Hash());
  EXPECT_EQ(0u, GBuffer().Hash());
  EXPECT_EQ(0x51u, GBuffer("A", 1).Hash());
}

TEST(HashTableTest, StringKeysMatchAcrossEncodings) {
  GHashTable<GString, int> t;
  t.Insert("Key", 1);
  EXPECT_NE(nullptr, t.Find(GString::FromUTF8("Key")));
  EXPECT_EQ(nullptr, t.Find("key"));
}

TEST(HashTableTest, RemoveAllEmptiesButKeepsCapacity) {
  GHashTable<GBuffer, int> t;
  for (int i = 0; i < 20; ++i) t.Insert(GBuffer(i), i);
  int capacity = t.Capacity();
  t.RemoveAll();
  EXPECT_EQ(capacity, t.Capacity());
  EXPECT_EQ(0, t.Count());
  GHashTableIterator<GBuffer, int> it(t);
  EXPECT_FALSE(it.Next());
}

TEST(HashTableTest, IterationRunsInSlotOrderAndCountsIterations) {
  GHashTable<int, int> t;
  // Four keys stay below the growth limit of 5, so key k sits in slot k and the order of insertion
  // does not matter.
  for (int k : {6, 1, 5, 2}) t.Insert(k, k * 10);
  std::vector<int> keys;
  {
    GHashTableIterator<int, int> it(t);
    EXPECT_EQ(1, t.Iterations());
    int key = 0, value = 0;
    while (it.Next(key, value)) {
      EXPECT_EQ(key * 10, value);
      keys.push_back(key);
    }
  }
  EXPECT_EQ(0, t.Iterations());
  EXPECT_EQ((std::vector<int>{1, 2, 5, 6}), keys);
}

TEST(HashTableTest, AssignmentKeepsSlotPositions) {
  GHashTable<int, GString> big;
  // Ten keys 1, 8 .. 64, which all share home 1 at capacity 7, grow the table once, to 23, so the
  // assignment must replace small's block of 7.
  for (int i = 0; i < 10; ++i) big.Insert(i * 7 + 1, GString(i));
  GHashTable<int, GString> small;
  small.Insert(99, "x");
  small = big;
  EXPECT_EQ(23, small.Capacity());
  EXPECT_EQ(big.Count(), small.Count());
  for (int pos = 0; pos < big.Capacity(); ++pos) {
    ASSERT_EQ(big.IsSlotOccupied(pos), small.IsSlotOccupied(pos));
    EXPECT_EQ(big.SlotHomeCount(pos), small.SlotHomeCount(pos));
    if (big.IsSlotOccupied(pos)) {
      EXPECT_EQ(big.SlotKey(pos), small.SlotKey(pos));
    }
  }
  small = small;
  EXPECT_EQ(big.Count(), small.Count());
}

TEST(HashTableTest, ManyKeysSurviveGrowthAndRemoval) {
  GHashTable<GBuffer, int> t;
  for (int i = 0; i < 3000; ++i) t.Insert(GBuffer(i), i);
  for (int i = 0; i < 3000; i += 3) t.Remove(GBuffer(i));
  EXPECT_EQ(2000, t.Count());
  for (int i = 0; i < 3000; ++i) {
    const int* v = t.Find(GBuffer(i));
    if (i % 3 == 0) {
      EXPECT_EQ(nullptr, v) << i;
    } else {
      ASSERT_NE(nullptr, v) << i;
      EXPECT_EQ(i, *v);
    }
  }
}

namespace {
GString JobKey(int i) {
  return GString::FromUTF8(("HotFolder/Input/job_" + std::to_string(i * 7919) + ".pdf").c_str());
}

// FNV-1a over the (slot position, value) pairs in slot order: the layout in one number.
uint64_t LayoutDigest(const GHashTable<GString, int>& t) {
  uint64_t h = 14695981039346656037ull;
  auto mix = [&h](uint32_t word) {
    // Takes the bytes low first, so the digest does not depend on the machine's byte order.
    for (int i = 0; i < 4; ++i) {
      h ^= (word >> (8 * i)) & 0xFF;
      h *= 1099511628211ull;
    }
  };
  GHashTableIterator<GString, int> it(t);
  while (it.Next()) {
    mix(static_cast<uint32_t>(it.Position()));
    mix(static_cast<uint32_t>(it.Value()));
  }
  return h;
}
}  // namespace

// The positions of entries are part of the table's behaviour (files written from a table list
// their entries in slot order), so they are pinned here for a large table, after growth and after
// removals whose freed slots are reused.
TEST(HashTableTest, SlotPositionsOfManyStringKeysArePinned) {
  GHashTable<GString, int> t;
  for (int i = 0; i < 10000; ++i) t.Insert(JobKey(i), i);
  // Growth by doubling runs 5471, 10949, 21911; the last step comes at 8211 entries, and the next
  // would need 16433.
  EXPECT_EQ(21911, t.Capacity());
  for (int i = 0; i < 10000; ++i) ASSERT_EQ(i, *t.Find(JobKey(i))) << i;
  EXPECT_EQ(1384485780842448847ull, LayoutDigest(t));
  EXPECT_EQ(4138, t.FindSlot(JobKey(0)));
  EXPECT_EQ(6349, t.FindSlot(JobKey(4242)));
  EXPECT_EQ(16375, t.FindSlot(JobKey(9999)));

  // 2000 keys leave and 1000 come, too few for a growth, so the surviving keys keep their slots.
  for (int i = 0; i < 10000; i += 5) t.Remove(JobKey(i));
  for (int i = 10000; i < 11000; ++i) t.Insert(JobKey(i), i);
  EXPECT_EQ(9000, t.Count());
  EXPECT_EQ(12475395435752023750ull, LayoutDigest(t));
  EXPECT_EQ(-1, t.FindSlot(JobKey(0)));
  EXPECT_EQ(15370, t.FindSlot(JobKey(1)));
  EXPECT_EQ(12909, t.FindSlot(JobKey(10000)));
  EXPECT_EQ(10076, t.FindSlot(JobKey(10999)));
}

namespace {
// A value whose copy fails after a set number of copies; counts its live instances so that a
// leak or a double destruction shows.
struct FragileCopy {
  static int sCopiesLeft;  // -1: copies never fail
  static int sLive;
  explicit FragileCopy(int v) : value(v) { ++sLive; }
  FragileCopy(const FragileCopy& other) : value(other.value) {
    // Throws before counting, as no destructor runs for an object whose constructor failed.
    if (sCopiesLeft == 0) throw std::runtime_error("copy failed");
    if (sCopiesLeft > 0) --sCopiesLeft;
    ++sLive;
  }
  FragileCopy& operator=(const FragileCopy&) = default;
  ~FragileCopy() { --sLive; }
  int value;
};
int FragileCopy::sCopiesLeft = -1;
int FragileCopy::sLive = 0;
using FragileTable = GHashTable<int, FragileCopy>;
}  // namespace

// A copy that fails part-way leaves the target as it was: in particular no home count may
// announce a key that was never copied, or a lookup of an absent key would walk forever.
TEST(HashTableTest, FailedCopyLeavesTheTargetUnchanged) {
  {
    FragileTable source;
    for (int i = 0; i < 12; ++i) source.Insert(1 + 23 * (i % 4) + i / 4, FragileCopy(i));  // four keys per home
    ASSERT_EQ(23, source.Capacity());
    // Each of the 12 value copies fails in turn: with failAt 3, three copies succeed and the
    // fourth throws.
    for (int failAt = 0; failAt < source.Count(); ++failAt) {
      FragileTable target;
      target.Insert(5, FragileCopy(50));
      target.Insert(12, FragileCopy(120));  // home 5 as well
      int live = FragileCopy::sLive;
      FragileCopy::sCopiesLeft = failAt;
      EXPECT_THROW(target = source, std::runtime_error) << failAt;
      FragileCopy::sCopiesLeft = -1;
      EXPECT_EQ(live, FragileCopy::sLive) << failAt;
      ASSERT_EQ(7, target.Capacity()) << failAt;
      ASSERT_EQ(2, target.Count()) << failAt;
      EXPECT_EQ(50, target.Find(5)->value);
      EXPECT_EQ(120, target.Find(12)->value);
      EXPECT_EQ(2, target.SlotHomeCount(5));
      // 19 and 47 have home 5 in the target and must stop after passing 5 and 12; the others meet
      // a home count of zero.
      for (int key : {1, 19, 24, 47, 70}) EXPECT_EQ(nullptr, target.Find(key)) << key;

      FragileCopy::sCopiesLeft = failAt;
      EXPECT_THROW(FragileTable copy(source), std::runtime_error) << failAt;
      FragileCopy::sCopiesLeft = -1;
      EXPECT_EQ(live, FragileCopy::sLive) << failAt;
    }
  }
  // The inner scope has destroyed source, so a remainder here is a leak and a negative count a
  // double destruction.
  EXPECT_EQ(0, FragileCopy::sLive);
}
