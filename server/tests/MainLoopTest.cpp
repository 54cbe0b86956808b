// The main loop of the server processes: start and stop order of the servers, the quit pass,
// the lock-free mode and the once-a-second repeater signals.
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/error/GException.h"
#include "base/signal/GLibrarySignals.h"
#include "base/signal/GReceiver.h"
#include "base/thread/GCriticalSection.h"
#include "server/GQXCLoopClock.h"
#include "server/GQXCMainLoop.h"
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
  EXPECT_GT(loop.mTicks, 10);
}

}  // namespace
