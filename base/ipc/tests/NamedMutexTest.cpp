/*
 * Checks a mutex that is found by its kind and name against holders in a forked process, in
 * another thread and in a second object of the same thread. In the tests with a child process, the
 * child takes the mutex first and says so over a channel; letters sent back to it then step it
 * through its release or exit. The thread tests hand their results over in atomics and join the
 * thread before the last check.
 */
#include <atomic>
#include <thread>

#include "base/error/GException.h"
#include "base/ipc/GIPMutexBase.h"
#include "testing/IPCTestSupport.h"

using NamedMutexTest = IPCTest;

namespace {
// Forks a child that takes the mutex of the name, tells 'L' and then does the rest of its part.
pid_t ForkHolder(ChildChannel& channel, const char* name, const std::function<void(GIPMutex&, ChildChannel&)>& rest) {
  pid_t child = channel.Fork([&](ChildChannel& c) {
    GIPMutex mutex(kGIPCMutex, name);
    mutex.Lock();
    c.TellParent('L');
    rest(mutex, c);
    return 0;
  });
  // Orders the two processes: without this read the parent's first try could come before the
  // child's Lock and win the name.
  EXPECT_EQ('L', channel.FromChild());
  return child;
}
}  // namespace

TEST_F(NamedMutexTest, TryFailsWhileAnotherProcessHoldsTheName) {
  ChildChannel channel;
  pid_t child = ForkHolder(channel, "Shared", [](GIPMutex& mutex, ChildChannel& c) {
    c.FromParent();
    mutex.Release();
    c.TellParent('R');
    // Keeps the child alive after its release, so the parent's success comes from Release and not
    // from the end of the process.
    c.FromParent();
  });
  GIPMutex mutex(kGIPCMutex, "Shared");
  // Tried twice to show that a failed try leaves no trace that would let the next one succeed.
  EXPECT_FALSE(mutex.Wait(0));
  EXPECT_FALSE(mutex.Wait(0));
  EXPECT_FALSE(mutex.IsHeld());
  GIPMutex otherKind(kGIPCGeneral, "Shared");
  EXPECT_TRUE(otherKind.Wait(0)) << "the kind prefix is part of the name";
  channel.TellChild('r');
  ASSERT_EQ('R', channel.FromChild());
  EXPECT_TRUE(mutex.Wait(0));
  EXPECT_TRUE(mutex.IsHeld());
  channel.TellChild('x');
  EXPECT_EQ(0, WaitForExit(child));
}

TEST_F(NamedMutexTest, MutexOfAKilledHolderIsAcquired) {
  ChildChannel channel;
  pid_t child = ForkHolder(channel, "Abandoned", [](GIPMutex&, ChildChannel&) { pause(); });
  GIPMutex mutex(kGIPCMutex, "Abandoned");
  EXPECT_FALSE(mutex.Wait(0));
  KillAndReap(child);
  // The child never released, so this succeeds only if a dead process's hold lapses.
  EXPECT_TRUE(mutex.Wait(5));
  mutex.Release();
}

TEST_F(NamedMutexTest, TimedWaitGivesUpAndLockWaitsForTheRelease) {
  ChildChannel channel;
  pid_t child = ForkHolder(channel, "Timed", [](GIPMutex& mutex, ChildChannel& c) {
    c.FromParent();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    mutex.Release();
  });
  GIPMutex mutex(kGIPCMutex, "Timed");
  // The child still waits for its letter here, so no release can cut this wait short.
  EXPECT_FALSE(mutex.Wait(1));
  channel.TellChild('r');
  mutex.Lock();
  EXPECT_TRUE(mutex.IsHeld());
  mutex.Release();
  EXPECT_EQ(0, WaitForExit(child));
}

// Windows mutexes belong to a thread and count its holds, also through a second object of the
// same name; another thread of the same process is shut out like another process.
TEST_F(NamedMutexTest, RecursiveForItsThreadAcrossObjectsOfOneName) {
  GIPMutex first(kGIPCMutex, "Recursive");
  GIPMutex second(kGIPCMutex, "Recursive");
  first.Lock();
  EXPECT_TRUE(second.Wait(0));
  EXPECT_TRUE(first.Wait(0));

  // Starts at -1, so a 0 is a real refusal and not a thread that never ran.
  std::atomic<int> otherThread{-1};
  auto tryFromOtherThread = [&] {
    std::thread t([&] {
      GIPMutex mine(kGIPCMutex, "Recursive");
      bool got = mine.Wait(0);
      otherThread = got ? 1 : 0;
      if (got) mine.Release();
    });
    t.join();
    return otherThread.load();
  };
  EXPECT_EQ(0, tryFromOtherThread());
  // Three holds were taken, by first, second and first again. These two releases leave one, and
  // the last release below ends it.
  first.Release();
  second.Release();
  EXPECT_EQ(0, tryFromOtherThread()) << "one hold is left";
  first.Release();
  EXPECT_EQ(1, tryFromOtherThread());
}

TEST_F(NamedMutexTest, ReleaseWithoutOwnershipRaises) {
  GIPMutex mutex(kGIPCMutex, "NotOwned");
  EXPECT_THROW(mutex.Release(), GException);
  mutex.Lock();
  // The name is held by this process, yet the release must fail, because the hold is the other
  // thread's.
  std::thread t([] {
    GIPMutex other(kGIPCMutex, "NotOwned");
    EXPECT_THROW(other.Release(), GException);
  });
  t.join();
  mutex.Release();
}

TEST_F(NamedMutexTest, AnotherThreadWaitsUntilTheOwnerReleases) {
  GIPMutex mutex(kGIPCMutex, "Handover");
  mutex.Lock();
  std::atomic<bool> acquired{false};
  std::atomic<bool> waiting{false};
  std::thread t([&] {
    GIPMutex other(kGIPCMutex, "Handover");
    // Set just before the wait, so it proves only that the thread has come this far.
    waiting = true;
    acquired = other.Wait(10);
    other.Release();
  });
  EXPECT_TRUE(WaitUntil([&] { return waiting.load(); }));
  // A thread blocked in the wait gives no sign of it: a short grace lets a wait that wrongly
  // succeeds do so before the check.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(acquired.load());
  mutex.Release();
  t.join();
  EXPECT_TRUE(acquired.load());
}

TEST_F(NamedMutexTest, LastHandleRemovesTheFiles) {
  {
    // The scope ends with the mutex still locked, so the destructor alone must clear both files
    // away.
    GIPMutex mutex(kGIPCMutex, "Tidy");
    mutex.Lock();
    EXPECT_EQ(0, access((mFolder + "/Global/CvnMtxTidy.lock").c_str(), F_OK));
  }
  EXPECT_NE(0, access((mFolder + "/Global/CvnMtxTidy.lock").c_str(), F_OK));
  EXPECT_NE(0, access((mFolder + "/Global/CvnMtxTidy.users").c_str(), F_OK));
}
