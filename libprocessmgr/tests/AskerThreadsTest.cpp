// The kept threads on which the manager asks processors.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "libprocessmgr/GQXLPMAskerThreads.h"

namespace {

// A gate the tasks wait at until it is opened.
class Gate {
 public:
  void Open() {
    std::lock_guard<std::mutex> hold(mLock);
    mOpen = true;
    mChanged.notify_all();
  }
  void Wait() {
    std::unique_lock<std::mutex> hold(mLock);
    mChanged.wait(hold, [this] { return mOpen; });
  }
  bool WaitFor(std::chrono::milliseconds time) {
    std::unique_lock<std::mutex> hold(mLock);
    return mChanged.wait_for(hold, time, [this] { return mOpen; });
  }

 private:
  std::mutex mLock;
  std::condition_variable mChanged;
  bool mOpen = false;
};

// Questions one after the other reuse the one thread; one that waits for good (a processor that
// does not answer) holds up no other, which gets a thread of its own.
TEST(AskerThreadsTest, ThreadsAreKeptAndNoQuestionWaitsBehindAnother) {
  GQXLPMAskerThreads threads;
  for (int i = 0; i < 5; ++i) {
    Gate done;
    ASSERT_TRUE(threads.Run([&done] { done.Open(); }));
    ASSERT_TRUE(done.WaitFor(std::chrono::seconds(10)));
    // The thread is back waiting once it has left the task.
    for (int wait = 0; wait < 1000 && threads.WaitingCount() != 1; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(threads.ThreadCount(), 1);

  Gate stuck;
  Gate answered;
  ASSERT_TRUE(threads.Run([&stuck] { stuck.Wait(); }));
  ASSERT_TRUE(threads.Run([&answered] { answered.Open(); }));
  EXPECT_TRUE(answered.WaitFor(std::chrono::seconds(10)));
  EXPECT_EQ(threads.ThreadCount(), 2);
  stuck.Open();
}

// The threads' end waits for the questions still running, so that none outlives what it uses.
TEST(AskerThreadsTest, TheEndWaitsForTheQuestionsStillRunning) {
  std::atomic<int> finished{0};
  {
    GQXLPMAskerThreads threads;
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(threads.Run([&finished] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ++finished;
      }));
    }
  }
  EXPECT_EQ(finished.load(), 3);
}

}  // namespace
