/*
 * Tests that GStartThread runs its entry on a new thread and reports a lack of room with code
 * 40253.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <thread>

#include "base/error/GException.h"
#include "base/thread/GStartThread.h"

namespace {
// The worker sets done last, so a test that has seen done may read ranOn, which is not atomic.
struct Handshake {
  std::atomic<int> value{0};
  std::atomic<bool> done{false};
  GThreadHandle ranOn;
};

void Worker(void* argument) {
  Handshake* handshake = static_cast<Handshake*>(argument);
  handshake->ranOn = GThreadHandle::Current();
  handshake->value = 42;
  handshake->done = true;
}
void Sleeper(void*) {
  // pause returns after a handled signal, so the loop keeps the thread and its stack alive.
  for (;;) pause();
}
}  // namespace

TEST(StartThreadTest, RunsTheEntryWithItsArgumentOnANewThread) {
  Handshake handshake;
  GThreadHandle handle = GStartThread(Worker, &handshake);
  // A detached thread cannot be joined, so the test polls, with up to 5000 sleeps of at least 1
  // ms.
  for (int i = 0; i < 5000 && !handshake.done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(handshake.done);
  EXPECT_EQ(42, handshake.value);
  EXPECT_TRUE(handle == handshake.ranOn);
  EXPECT_FALSE(GThreadHandle::Current() == handshake.ranOn);
}

TEST(StartThreadTest, NoRoomForAnotherThreadRaises40253) {
  // In a child process whose address space has room for little more than it uses: threads are
  // started (each keeping its stack) until one finds no room for its stack.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The first number in statm is the process's total address space in pages; the limit is that
    // size plus 32 MiB.
    long pages = 0;
    FILE* statm = fopen("/proc/self/statm", "r");
    if (statm == nullptr || fscanf(statm, "%ld", &pages) != 1) _exit(2);
    fclose(statm);
    struct rlimit limit;
    limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + 32 * 1024 * 1024;
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
    int code = 0;
    try {
      for (int i = 0; i < 1000; ++i) GStartThread(Sleeper, nullptr);
    } catch (const GException& e) {
      code = e.GetCode();
    }
    // Ends the child with its sleeping threads, without returning into the test runner. Status 1
    // means a wrong or absent code, 2 and 3 a failed preparation.
    _exit(code == 40253 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status));
}
