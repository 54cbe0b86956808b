/*
 * Tests that the critical section is recursive for its holder, shuts out other threads, and is
 * left once by its scope lock.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "base/thread/GCriticalSection.h"
#include "base/thread/GCriticalSectionLock.h"

namespace {
// The attempt needs a second thread, because the section is recursive and would let its holder in
// again. A successful attempt is undone at once, so the probe changes nothing.
bool TakenByAnotherThread(GCriticalSection& section) {
  bool entered = false;
  std::thread other([&] {
    entered = section.TryEnter();
    if (entered) section.Leave();
  });
  other.join();
  return !entered;
}
}  // namespace

TEST(CriticalSectionTest, RecursiveForItsHolder) {
  GCriticalSection section;
  {
    GCriticalSectionLock outer(section);
    GCriticalSectionLock inner(section);
    EXPECT_TRUE(inner.IsHeld());
    EXPECT_TRUE(TakenByAnotherThread(section));
  }
  EXPECT_FALSE(TakenByAnotherThread(section));
}

TEST(CriticalSectionTest, EarlyUnlockIsNotRepeatedByTheDestructor) {
  GCriticalSection section;
  section.Enter();  // held once more by this thread, so a second leave would show
  {
    GCriticalSectionLock lock(section);
    lock.Unlock();
    EXPECT_FALSE(lock.IsHeld());
    lock.Unlock();
  }
  EXPECT_TRUE(TakenByAnotherThread(section));
  section.Leave();
  EXPECT_FALSE(TakenByAnotherThread(section));
}

TEST(CriticalSectionTest, ExcludesOtherThreads) {
  GCriticalSection section;
  long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        GCriticalSectionLock lock(section);
        // Reading and writing in two steps makes overlapping threads lose increments; with
        // exclusion, 4 threads of 20000 rounds give exactly 80000.
        long seen = counter;
        counter = seen + 1;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(80000, counter);
}
