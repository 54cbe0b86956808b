/*
 * Tests the allocator through its public calls and the pool class directly. The fixture tests swap
 * in fake memory probes, heap functions and a "memory low" hook, and counters at file level record
 * how often these ran. The allocator is one object for the whole process, so its state carries
 * over from test to test: SetUp turns caching back on and empties the caches, and TearDown clears
 * the fakes. The pool tests build their own pools and need no fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

#include "base/error/GException.h"
#include "base/memory/GAllocator.h"
#include "base/memory/GFixedSizePool.h"
#include "base/memory/GFixedSizePoolChunk.h"
#include "base/memory/GMemoryPoisoning.h"

namespace {
// Tests set this to 0 and free blocks until it moves, which marks the moment a memory check ran.
int gProbeCalls = 0;
uint64_t PlentyOfMemory() {
  ++gProbeCalls;
  // 8 GiB, far above the 30 MiB of kLowMemoryThreshold.
  return uint64_t(8) << 30;
}
uint64_t LittleMemory() {
  ++gProbeCalls;
  // 1 MiB, below the threshold.
  return 1 << 20;
}
void* FailingHeap(size_t) { return nullptr; }
int gFailuresLeft = 0;
// With the counter at 1, the first call returns null and the later ones reach malloc.
void* FailOnceHeap(size_t n) { return gFailuresLeft-- > 0 ? nullptr : std::malloc(n); }
int gMemoryLowCalls = 0;
// Starts as true, so the false expected later can only come from the hook having run.
bool gMemoryLowPayload = true;
void CountMemoryLow(bool* payload) {
  ++gMemoryLowCalls;
  gMemoryLowPayload = *payload;
}

bool InPool(const GFixedSizePool* pool, const void* block) {
  for (const GFixedSizePoolChunk* c = pool->FirstChunk(); c != nullptr; c = c->mNext) {
    if (c->Contains(block)) return true;
  }
  return false;
}

class AllocatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The probe must be in place before the loop below: a low reading would leave caching off and
    // the loop would not end.
    GAllocator::SetAvailableMemoryProbe(&PlentyOfMemory);
    // A free of a medium block runs the memory check at the latest after a million frees; run it
    // now so that caching is on.
    GAllocator& a = GAllocator::Instance();
    while (!a.IsCachingEnabled()) a.Free(a.Allocate(2000), 2000);
    // Drops blocks cached by earlier tests, so that the byte counts the tests expect from Purge
    // are their own.
    a.Purge(-1);
  }
  void TearDown() override {
    GAllocator::SetAvailableMemoryProbe(nullptr);
    GAllocator::SetHeapFunctions(nullptr, nullptr);
    GAllocator::SetMemoryLowHook(nullptr);
  }
};
}  // namespace

TEST(AllocatorSizeClassTest, RoundsUpToMultiplesOfFour) {
  // A request of 0 still takes the smallest class, and 5 becomes (5 + 3) & ~3 = 8. The pairs 64
  // and 65, and 1021 and 1024, sit at the edges of the pool and cache ranges.
  struct Case {
    size_t request, sizeClass;
  } cases[] = {{0, 4}, {1, 4}, {4, 4}, {5, 8}, {61, 64}, {64, 64}, {65, 68}, {68, 68}, {1021, 1024}, {1024, 1024}};
  for (const Case& c : cases) EXPECT_EQ(c.sizeClass, GAllocator::SizeClass(c.request)) << c.request;
}

TEST_F(AllocatorTest, SmallRequestsComeFromTheirPool) {
  GAllocator& a = GAllocator::Instance();
  for (size_t size : {size_t(1), size_t(4), size_t(64)}) {
    void* block = a.Allocate(size);
    EXPECT_TRUE(InPool(a.Pool(size), block)) << size;
    EXPECT_EQ(GAllocator::SizeClass(size), size_t(a.Pool(size)->BlockSize()));
    a.Free(block, size);
  }
}

TEST_F(AllocatorTest, MediumBlocksAreRecycledBySizeClass) {
  GAllocator& a = GAllocator::Instance();
  void* block68 = a.Allocate(68);
  a.Free(block68, 68);
  EXPECT_EQ(block68, a.Allocate(65));  // 65 bytes take the 68 list
  a.Free(block68, 65);
  void* block100 = a.Allocate(100);
  a.Free(block100, 100);
  EXPECT_EQ(block100, a.Allocate(100));
  a.Free(block100, 100);
  void* block1024 = a.Allocate(1024);
  a.Free(block1024, 1024);
  EXPECT_EQ(block1024, a.Allocate(1021));
  // The block was taken as 1021 bytes and is freed as 1024. Both round to class 1024, so it
  // returns to the list it came from.
  a.Free(block1024, 1024);
}

TEST_F(AllocatorTest, PurgeWithLimitReleasesLargestCachedBlocksFirst) {
  GAllocator& a = GAllocator::Instance();
  // The larger block is freed first, so a purge that merely took the newest block would return 68
  // first and fail here.
  a.Free(a.Allocate(1024), 1024);
  a.Free(a.Allocate(68), 68);
  EXPECT_EQ(1024, a.Purge(1));
  EXPECT_EQ(68, a.Purge(1));
}

TEST_F(AllocatorTest, FreeOfNullDoesNothingAndIsNotCounted) {
  GAllocator& a = GAllocator::Instance();
  int before = a.FreeCounter();
  a.Free(nullptr, 100);
  EXPECT_EQ(before, a.FreeCounter());
}

TEST_F(AllocatorTest, MemoryIsCheckedOncePerMillionMediumFrees) {
  GAllocator& a = GAllocator::Instance();
  // Earlier tests leave the free counter at some unknown value; running up to the next check gives
  // a known start at 0.
  gProbeCalls = 0;
  while (gProbeCalls == 0) a.Free(a.Allocate(2000), 2000);
  EXPECT_EQ(0, a.FreeCounter());
  // From a counter of 0, a million frees pass without a probe, and the check comes with the free
  // after them.
  for (int i = 0; i < GAllocator::kFreesPerMemoryCheck; ++i) a.Free(a.Allocate(2000), 2000);
  EXPECT_EQ(1, gProbeCalls);
  a.Free(a.Allocate(2000), 2000);
  EXPECT_EQ(2, gProbeCalls);
}

TEST_F(AllocatorTest, LowMemoryTurnsCachingOffAndPurges) {
  GAllocator& a = GAllocator::Instance();
  // Puts one block in a cache list, so the low-memory check has something to purge.
  a.Free(a.Allocate(500), 500);
  GAllocator::SetAvailableMemoryProbe(&LittleMemory);
  gProbeCalls = 0;
  while (gProbeCalls == 0) a.Free(a.Allocate(2000), 2000);
  EXPECT_FALSE(a.IsCachingEnabled());
  EXPECT_EQ(0, a.Purge(1));  // nothing cached any more (and no empty chunk left to give back)
  void* block = a.Allocate(500);
  a.Free(block, 500);  // goes back to the heap
  EXPECT_EQ(0, a.Purge(1));
}

TEST_F(AllocatorTest, ExhaustedHeapRaisesMemoryExceptionAndKeepsNoReserve) {
  GAllocator& a = GAllocator::Instance();
  a.Purge(-1);
  GAllocator::SetMemoryLowHook(&CountMemoryLow);
  GAllocator::SetHeapFunctions(&FailingHeap, nullptr);
  gMemoryLowCalls = 0;
  // The exception is caught here as GException and further down as std::bad_alloc, so its type
  // must stay derived from both.
  try {
    // 5000 bytes is over the 1,024-byte cache limit, so the request goes straight to the failing
    // heap.
    a.Allocate(5000);
    FAIL() << "no exception";
  } catch (const GException& e) {
    EXPECT_EQ(2451, e.GetCode());
  }
  EXPECT_EQ(1, gMemoryLowCalls);
  EXPECT_FALSE(gMemoryLowPayload);
  EXPECT_FALSE(GAllocator::HasEmergencyReserve());
  // A second exhaustion also raises; the handler is usable again after the first.
  EXPECT_THROW(a.Allocate(5000), std::bad_alloc);
  EXPECT_EQ(2, gMemoryLowCalls);
}

TEST_F(AllocatorTest, FailedRequestIsRetriedAfterCachesWereReleased) {
  GAllocator& a = GAllocator::Instance();
  a.Free(a.Allocate(300), 300);  // something the handler can release
  // Only one heap call fails: the request for 5000 bytes gets null, the handler releases memory,
  // and the retry reaches malloc.
  gFailuresLeft = 1;
  GAllocator::SetHeapFunctions(&FailOnceHeap, nullptr);
  void* block = a.Allocate(5000);
  ASSERT_NE(nullptr, block);
  // The handler gives up the reserve while it recovers, so finding one here means it was taken
  // again.
  EXPECT_TRUE(GAllocator::HasEmergencyReserve());
  a.Free(block, 5000);
}

// Under AddressSanitizer a block the allocator holds for reuse is unaddressable: reading a freed
// pool block (small sizes) or a freed cached block (medium sizes) is reported, not silently served.
using AllocatorDeathTest = AllocatorTest;

TEST_F(AllocatorDeathTest, ReadOfFreedBlockIsReportedBySanitizer) {
  if (!kGMemoryPoisoning) GTEST_SKIP() << "only built with AddressSanitizer";
  // In this style the child process runs the test binary afresh instead of carrying on from a bare
  // fork, which matters once threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Two sizes are served by pools and two by cache lists. All are multiples of 8, so the last byte
  // lies in a granule that the block does not share, and reading it is certain to be reported.
  for (size_t size : {size_t(16), size_t(64), size_t(200), size_t(1024)}) {
    EXPECT_DEATH(
        {
          GAllocator& a = GAllocator::Instance();
          volatile unsigned char* block = static_cast<unsigned char*>(a.Allocate(size));
          block[size - 1] = 1;
          a.Free(const_cast<unsigned char*>(block), size);
          std::fprintf(stderr, "read %d\n", block[size - 1]);
        },
        "use-after-poison")
        << size;
  }
  // Blocks handed out again are usable in full.
  GAllocator& a = GAllocator::Instance();
  for (size_t size : {size_t(16), size_t(200)}) {
    unsigned char* block = static_cast<unsigned char*>(a.Allocate(size));
    a.Free(block, size);
    unsigned char* again = static_cast<unsigned char*>(a.Allocate(size));
    EXPECT_EQ(block, again);
    // Writing every byte would itself be reported if part of the reused block were still poisoned.
    std::fill(again, again + size, 0xAB);
    a.Free(again, size);
  }
}

TEST(FixedSizePoolTest, ChunksAreMadeOnDemandAndGivenBackWhenEmpty) {
  GFixedSizePool pool(4);
  EXPECT_EQ(0, pool.ChunkCount());
  std::vector<void*> blocks;
  // 16384 / 4 = 4096 blocks fill the first chunk exactly, so the next request has to make a second
  // one.
  for (int i = 0; i < 4096; ++i) blocks.push_back(pool.Allocate());
  EXPECT_EQ(1, pool.ChunkCount());
  blocks.push_back(pool.Allocate());
  EXPECT_EQ(2, pool.ChunkCount());
  EXPECT_TRUE(pool.FirstChunk()->Contains(blocks.back()));  // the new chunk leads the list
  for (void* b : blocks) pool.Free(b);
  // Freeing the last block of a chunk does not release the chunk; that takes ReleaseEmptyChunks.
  EXPECT_EQ(2, pool.ChunkCount());
  EXPECT_EQ(2 * 16384, pool.ReleaseEmptyChunks());
  EXPECT_EQ(0, pool.ChunkCount());
}

TEST(FixedSizePoolTest, BlockCountsFollowTheBlockSize) {
  struct Case {
    // 16384 / 12 gives 1365 blocks, and the 4 bytes left over belong to no block.
    int blockSize, blocks;
  } cases[] = {{4, 4096}, {12, 1365}, {64, 256}};
  for (const Case& c : cases) {
    GFixedSizePool pool(c.blockSize);
    // A new pool has no chunk, so FirstChunk is null until this call.
    void* first = pool.Allocate();
    EXPECT_EQ(c.blocks, pool.FirstChunk()->mBlockCount);
    EXPECT_EQ(c.blocks - 1, pool.FirstChunk()->mFreeCount);
    pool.Free(first);
    // The pool has no destructor that frees its chunks, so they must be given back before it goes
    // out of scope.
    pool.ReleaseEmptyChunks();
  }
}

TEST(FixedSizePoolTest, FreedBlocksAreReusedAndDistinct) {
  GFixedSizePool pool(12);
  std::vector<unsigned char*> blocks;
  // Two chunks of 1365 blocks hold 2730, so 3000 blocks need a third.
  for (int i = 0; i < 3000; ++i) {
    unsigned char* b = static_cast<unsigned char*>(pool.Allocate());
    std::fill(b, b + 12, static_cast<unsigned char>(i));
    blocks.push_back(b);
  }
  // Neighbouring blocks carry different values, so an overlap would show in the last byte.
  for (size_t i = 0; i < blocks.size(); ++i) EXPECT_EQ(static_cast<unsigned char>(i), blocks[i][11]);
  for (size_t i = 0; i < blocks.size(); i += 2) pool.Free(blocks[i]);
  for (size_t i = 0; i < blocks.size(); i += 2) blocks[i] = static_cast<unsigned char*>(pool.Allocate());
  // The 1500 blocks freed were enough for the 1500 requests that followed, so no fourth chunk was
  // made.
  EXPECT_EQ(3, pool.ChunkCount());
  for (unsigned char* b : blocks) pool.Free(b);
  EXPECT_EQ(3 * 16384, pool.ReleaseEmptyChunks());
}

TEST(AllocatorThreadTest, ThreadsShareTheAllocatorSafely) {
  // The first call to Instance must happen while there is one thread, hence before the workers
  // start.
  GAllocator& a = GAllocator::Instance();
  auto work = [&a](int seed) {
    std::vector<std::pair<unsigned char*, size_t>> live;
    bool intact = true;
    for (int i = 0; i < 20000; ++i) {
      // The sizes cover 1 to 300, so both the pools and the cache lists are in use.
      size_t size = 1 + static_cast<size_t>((i * 37 + seed * 11) % 300);
      unsigned char* p = static_cast<unsigned char*>(a.Allocate(size));
      std::fill(p, p + size, static_cast<unsigned char>(seed));
      live.emplace_back(p, size);
      // A block is checked after 64 further allocations by its thread. If another thread had been
      // given the same memory, its seed would show up in the bytes.
      if (live.size() > 64) {
        auto [q, n] = live.front();
        for (size_t k = 0; k < n; ++k) intact = intact && q[k] == static_cast<unsigned char>(seed);
        a.Free(q, n);
        live.erase(live.begin());
      }
    }
    for (auto [q, n] : live) a.Free(q, n);
    return intact;
  };
  std::vector<std::thread> threads;
  std::atomic<int> corrupted{0};
  for (int t = 1; t <= 4; ++t) {
    // The loop changes t while the threads run, so each takes its own copy.
    threads.emplace_back([&, t] {
      if (!work(t)) ++corrupted;
    });
  }
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(0, corrupted.load());
}
