// The main loop of the server processes: start and stop order of the servers, the quit pass,
// the lock-free mode, the once-a-second repeater signals, and the sleep until there is work.
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/error/GException.h"
#include "base/signal/GLibrarySignals.h"
#include "base/signal/GReceiver.h"
#include "base/thread/GCriticalSection.h"
#include "server/GQXCLoopClock.h"
#include "server/GQXCLoopTimer.h"
#include "server/GQXCMainLoop.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCFunctionRequest.h"
#include "soap/frame/GQXCScheduler.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCServer.h"

namespace {

class RecordedServer : public GQXCServer {
 public:
  RecordedServer(std::vector<std::string>& log, std::string name, bool failStart = false, bool failStop = false)
      : mLog(log), mName(std::move(name)), mFailStart(failStart), mFailStop(failStop) {}
  ~RecordedServer() override { mLog.push_back("delete " + mName); }
  void Start() override {
    mLog.push_back("start " + mName);
    if (mFailStart) throw GSimpleException(40720300);
  }
  void Stop() override {
    mLog.push_back("stop " + mName);
    if (mFailStop) throw GSimpleException(40073);
  }

 private:
  std::vector<std::string>& mLog;
  std::string mName;
  bool mFailStart;
  bool mFailStop;
};

// Whether another thread could take the process lock right now.
bool LockIsFree() {
  bool free = false;
  std::thread other([&free] {
    free = GetProcessCriticalSection().TryEnter();
    if (free) GetProcessCriticalSection().Leave();
  });
  other.join();
  return free;
}

// Quits after a number of ticks (never when negative), records its steps.
class TestLoop : public GQXCMainLoop {
 public:
  explicit TestLoop(std::vector<std::string>& log, int quitAfter = 1) : mLog(log), mQuitAfter(quitAfter) {
    SetTickSleep(1);
  }
  void Tick() override {
    ++mTicks;
    if (mCheckLock) mLockFreeInTick = LockIsFree();
    if (mThrowAt == mTicks) throw GSimpleException(40063);
    if (mTicks == mQuitAfter) RequestQuit();
  }
  void OnStart() override { mLog.push_back("OnStart"); }
  void OnStop() override { mLog.push_back("OnStop"); }

  std::vector<std::string>& mLog;
  int mQuitAfter;
  int mTicks = 0;
  int mThrowAt = -1;
  bool mCheckLock = false;
  bool mLockFreeInTick = false;
};

TEST(MainLoop, AServerThatFailsToStartEndsRunAndLeavesTheOthersRunning) {
  std::vector<std::string> log;
  {
    TestLoop loop(log);
    loop.AddServer(new RecordedServer(log, "1"));
    loop.AddServer(new RecordedServer(log, "2"));
    loop.AddServer(new RecordedServer(log, "3", true));
    EXPECT_THROW(loop.Run(), GSimpleException);
    EXPECT_EQ(2, loop.GetStartedCount());
    EXPECT_EQ(0, loop.mTicks);
    EXPECT_TRUE(LockIsFree());
  }
  EXPECT_EQ((std::vector<std::string>{"start 1", "start 2", "start 3", "delete 3", "delete 2", "delete 1"}), log);
}

TEST(MainLoop, StopsTheStartedServersInReverseOrderAfterTheQuitPass) {
  std::vector<std::string> log;
  TestLoop loop(log, 3);
  loop.mCheckLock = true;
  loop.AddServer(new RecordedServer(log, "1"));
  loop.AddServer(new RecordedServer(log, "2", false, true));
  loop.AddServer(new RecordedServer(log, "3"));
  loop.Run();
  EXPECT_EQ(3, loop.mTicks);
  EXPECT_FALSE(loop.mLockFreeInTick);
  EXPECT_EQ(0, loop.GetStartedCount());
  EXPECT_EQ((std::vector<std::string>{"start 1", "start 2", "start 3", "OnStart", "OnStop", "stop 3", "stop 2",
                                      "stop 1"}),
            log);
}

TEST(MainLoop, AnExceptionOfTickStopsTheServersWithoutOnStop) {
  std::vector<std::string> log;
  TestLoop loop(log, -1);
  loop.mThrowAt = 2;
  loop.AddServer(new RecordedServer(log, "1"));
  loop.AddServer(new RecordedServer(log, "2"));
  EXPECT_THROW(loop.Run(), GSimpleException);
  EXPECT_EQ((std::vector<std::string>{"start 1", "start 2", "OnStart", "stop 2", "stop 1"}), log);
  EXPECT_TRUE(LockIsFree());
}

TEST(MainLoop, AQuitBeforeThePassSkipsTickOnlyWithTheLock) {
  std::vector<std::string> log;
  TestLoop locked(log, -1);
  locked.RequestQuit();
  locked.Run();
  EXPECT_EQ(0, locked.mTicks);

  TestLoop unlocked(log, -1);
  unlocked.mCheckLock = true;
  unlocked.SetLockFlag(false);
  unlocked.RequestQuit();
  unlocked.Run();
  EXPECT_EQ(1, unlocked.mTicks);
  EXPECT_TRUE(unlocked.mLockFreeInTick);
}

TEST(MainLoop, TheProcessLockIsTheFramesOne) {
  EXPECT_EQ(&GetGQXCGlobals().GetProcessLock(), &GetProcessCriticalSection());
}

// A clock that moves only while the loop sleeps, in whole milliseconds so that a second is
// exactly a thousand of them; it asks the loop to quit once the time set has passed, as a
// thread would that took the process lock at that moment.
class SteppedClock : public GQXCLoopClock {
 public:
  SteppedClock(GQXCMainLoop& loop, int quitAtMilliseconds) : mLoop(loop), mQuitAt(quitAtMilliseconds) {}
  double Now() override { return mMilliseconds / 1000.0; }
  void Sleep(int milliseconds) override {
    mMilliseconds += milliseconds;
    if (mMilliseconds >= mQuitAt) mLoop.RequestQuit();
  }

 private:
  GQXCMainLoop& mLoop;
  long mQuitAt;
  long mMilliseconds = 0;
};

// Records when signals 100 and 101 arrive, on the loop's clock.
class TickRecorder : public GReceiver<GEmptyMessage> {
 public:
  explicit TickRecorder(GQXCLoopClock& clock) : mClock(clock) {
    Subscribe(kIdleSignal);
    Subscribe(kRepeaterSignal);
  }
  ~TickRecorder() override { UnsubscribeAll(); }
  void Receive(int number, GEmptyMessage&) override { mArrivals.emplace_back(number, mClock.Now()); }
  GQXCLoopClock& mClock;
  std::vector<std::pair<int, double>> mArrivals;
};

TEST(MainLoop, EmitsTheRepeaterSignalsAtMostOnceASecond) {
  std::vector<std::string> log;
  TestLoop loop(log, -1);
  SteppedClock clock(loop, 2300);
  loop.SetClock(&clock);
  TickRecorder ticks(clock);
  const double start = clock.Now();
  loop.Run();
  const double elapsed = clock.Now() - start;

  ASSERT_GE(ticks.mArrivals.size(), 2u);
  ASSERT_EQ(0u, ticks.mArrivals.size() % 2);
  EXPECT_LE(ticks.mArrivals.size() / 2, static_cast<size_t>(elapsed));
  for (size_t i = 0; i < ticks.mArrivals.size(); i += 2) {
    EXPECT_EQ(kIdleSignal, ticks.mArrivals[i].first);
    EXPECT_EQ(kRepeaterSignal, ticks.mArrivals[i + 1].first);
    const double previous = i == 0 ? start : ticks.mArrivals[i - 2].second;
    EXPECT_GE(ticks.mArrivals[i].second - previous, 0.990);
  }
  // Nothing to do: the loop passes for the signals only.
  EXPECT_LE(loop.mTicks, 4);
}

// The loop of a process: one queued request per pass and a piece of periodic work.
class WorkLoop : public GQXCMainLoop {
 public:
  WorkLoop(GQXCLoopClock& clock, double period) : mClock(clock), mTimer(period, period) {
    SetTickSleep(20);
    SetClock(&clock);
  }
  void Tick() override {
    ++mPasses;
    if (mTimer.IsDue(*this)) mFired.push_back(mClock.Now());
    GQXCScheduler::HandlePendingRequest();
  }
  GQXCLoopClock& mClock;
  GQXCLoopTimer mTimer;
  int mPasses = 0;
  std::vector<double> mFired;
};

class MainLoopWork : public ::testing::Test {
 protected:
  void SetUp() override { SetActivationQueue(new GQXCActivationQueue(100)); }
  void TearDown() override { SetActivationQueue(nullptr); }
};

std::vector<double> gRunAt;
GQXCLoopClock* gRunClock = nullptr;

void RecordRun() { gRunAt.push_back(gRunClock->Now()); }

void RecordRunAndQueueAnother() {
  RecordRun();
  GQXCOwnedPtr next = MakeFunctionRequest(&RecordRun);
  GetActivationQueue()->Enqueue(next);
}

TEST_F(MainLoopWork, QueuedRequestsRunWithoutWaitingForATickSleep) {
  // No periodic work to speak of: only the requests and the second's signals wake the loop.
  gRunAt.clear();
  class QueueingClock : public GQXCLoopClock {
   public:
    double Now() override { return mMilliseconds / 1000.0; }
    void Sleep(int milliseconds) override {
      // A connection thread queues a request in the middle of the loop's wait.
      if (mMilliseconds < 1500 && mMilliseconds + milliseconds >= 1500) {
        GQXCOwnedPtr request = MakeFunctionRequest(&RecordRun);
        GetActivationQueue()->Enqueue(request);
        mMilliseconds = 1500;
      } else {
        mMilliseconds += milliseconds;
      }
      if (mMilliseconds >= 5000) mLoop->RequestQuit();
    }
    GQXCMainLoop* mLoop = nullptr;
    long mMilliseconds = 0;
  } queueing;
  WorkLoop work(queueing, 3600.0);
  queueing.mLoop = &work;
  gRunClock = &queueing;
  for (int i = 0; i < 3; ++i) {
    GQXCOwnedPtr request = MakeFunctionRequest(i == 2 ? &RecordRunAndQueueAnother : &RecordRun);
    GetActivationQueue()->Enqueue(request);
  }
  work.Run();
  ASSERT_EQ(5u, gRunAt.size());
  // The queued ones and the one a request queued ran back to back at the start...
  for (int i = 0; i < 4; ++i) EXPECT_EQ(0.0, gRunAt[i]) << i;
  // ...and the one queued during the wait ran when it came, not a tick sleep later.
  EXPECT_EQ(1.5, gRunAt[4]);
  // Five requests, the wake, five seconds of signals and the quit: no pass beyond those.
  EXPECT_LE(work.mPasses, 14);
}

TEST_F(MainLoopWork, PeriodicWorkKeepsItsPeriodInTimeAndAnIdleLoopSleepsBetween) {
  class QuittingClock : public GQXCLoopClock {
   public:
    double Now() override { return mMilliseconds / 1000.0; }
    void Sleep(int milliseconds) override {
      mMilliseconds += milliseconds;
      if (mMilliseconds >= 10000) mLoop->RequestQuit();
    }
    GQXCMainLoop* mLoop = nullptr;
    long mMilliseconds = 0;
  } clock;
  // Fifty tick sleeps of 20 ms: once a second.
  WorkLoop work(clock, 50 * 20 / 1000.0);
  clock.mLoop = &work;
  work.Run();
  ASSERT_GE(work.mFired.size(), 9u);
  for (size_t i = 0; i < work.mFired.size(); ++i) EXPECT_NEAR(1.0 * static_cast<double>(i + 1), work.mFired[i], 1e-6);
  // Ten seconds with nothing queued: about one pass a second, not one per tick sleep (500).
  EXPECT_LE(work.mPasses, 22);
}

}  // namespace
