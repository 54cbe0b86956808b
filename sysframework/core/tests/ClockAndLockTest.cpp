/*
 * Checks that millisecond readings subtract correctly across the 32-bit wrap, and that a mutex
 * counts its locks and obeys only the thread holding it.
 */
#include <gtest/gtest.h>

#include <thread>

#include "sysframework/core/NimSysClock.h"
#include "sysframework/core/NimSysMutex.h"

using namespace NimSys;

TEST(MillisecondsTest, ReadingsAcrossTheWrapSubtract) {
  uint32_t before = WrapMilliseconds(0xFFFFFFFAull);
  // The low 32 bits are 5, and 5 - 0xFFFFFFFA modulo 2^32 is 11.
  uint32_t after = WrapMilliseconds(0x100000005ull);
  EXPECT_LT(after, before);
  EXPECT_EQ(11u, after - before);
  uint32_t first = GetMilliseconds();
  EXPECT_LT(GetMilliseconds() - first, 60000u);  // never "negative", i.e. huge
}

TEST(MutexTest, RecursiveAndOwnedByItsThread) {
  Mutex mutex;
  mutex.Lock();
  mutex.Lock();
  bool otherUnlocked = true;
  std::thread([&] { otherUnlocked = mutex.Unlock(); }).join();
  EXPECT_FALSE(otherUnlocked);
  EXPECT_TRUE(mutex.Unlock());
  EXPECT_TRUE(mutex.Unlock());
  EXPECT_FALSE(mutex.Unlock());
  // This thread would wait forever if a lock were left over.
  std::thread([&] {
    mutex.Lock();
    mutex.Unlock();
  }).join();
}
