/*
 * Runs the three kinds of repeater on a test clock advanced in milliseconds and checks when their
 * actions happen. Counting wraps a repeater class to record actions, their times and stops, and to
 * make CanStart refuse. Tests mark events as waiting to separate the idle-only repeaters, which
 * lose such ticks, from the plain timer, which does not.
 */
#include <gtest/gtest.h>

#include "gui/repeater/NimUIIdleRepeater.h"
#include "gui/repeater/NimUIOneShotOnIdleTime.h"
#include "gui/repeater/NimUIOneShotTimer.h"
#include "gui/testing/NimUITestFixture.h"
#include "gui/testing/NimUITestRepeaterImps.h"

namespace {
// Counts its actions and stops; CanStart answers what the test sets.
template <class Repeater>
class Counting : public Repeater {
 public:
  explicit Counting(double seconds) : Repeater(seconds) {}
  bool CanStart() override { return allowed; }
  void DidStop() override { ++stops; }
  void Action() override {
    ++actions;
    actionTimes.push_back(NimUITestClock::Now());
  }
  // The base class depends on the template parameter, so the inherited call needs this->. The cast
  // gives null if the timer is of another type.
  NimUITestRepeaterImp* Imp() const { return dynamic_cast<NimUITestRepeaterImp*>(this->GetRepeaterImp()); }

  bool allowed = true;
  int actions = 0;
  int stops = 0;
  std::vector<int64_t> actionTimes;
};

class RepeaterTest : public NimUITestFixture {};
}  // namespace

TEST_F(RepeaterTest, AnIdleRepeaterTicksAtOnceAndThenEveryIdleInterval) {
  Counting<NimUIIdleRepeater> idle(1.0);
  EXPECT_TRUE(idle.Start());
  EXPECT_EQ(1, idle.actions);
  EXPECT_TRUE(idle.Start());
  // The second Start returned true without reaching the platform timer.
  EXPECT_EQ(1, idle.Imp()->GetStartCount());
  NimUITestClock::Advance(2000);
  EXPECT_EQ((std::vector<int64_t>{0, 1000, 2000}), idle.actionTimes);

  // While events keep arriving (a window being dragged) the ticks are lost, not queued.
  NimUITestClock::SetEventsWaiting(true);
  // The ticks due at 3000, 4000 and 5000 are lost, so the count stays at 3 and the next action
  // comes at 6000.
  NimUITestClock::Advance(3000);
  NimUITestClock::SetEventsWaiting(false);
  EXPECT_EQ(3, idle.actions);
  NimUITestClock::Advance(1000);
  EXPECT_EQ(6000, idle.actionTimes.back());

  // A posted event waiting for the application counts as well.
  mApplication->PostEvent(new NimUIEvent(0x74657374), [](NimUIEvent*) {});
  // The tick at 7000 is lost to the posted event; once that is pumped, the tick at 8000 makes the
  // fifth action.
  NimUITestClock::Advance(1000);
  EXPECT_EQ(4, idle.actions);
  AppImp()->PumpEvents();
  NimUITestClock::Advance(1000);
  EXPECT_EQ(5, idle.actions);

  idle.Stop();
  EXPECT_EQ(1, idle.stops);
  NimUITestClock::Advance(5000);
  EXPECT_EQ(5, idle.actions);
}

TEST_F(RepeaterTest, AnIdleOneShotWaitsForItsDelayAndThenForAQuietMoment) {
  Counting<NimUIOneShotOnIdleTime> once(0.5);
  EXPECT_TRUE(once.StartOnce());
  NimUITestClock::Advance(499);
  EXPECT_EQ(0, once.actions);
  NimUITestClock::SetEventsWaiting(true);
  NimUITestClock::Advance(1);
  // The tick due at 500 was skipped before it reached Tick, which would have cleared the flag.
  EXPECT_TRUE(once.IsRunning());
  NimUITestClock::Advance(400);
  NimUITestClock::SetEventsWaiting(false);
  NimUITestClock::Advance(1000);
  EXPECT_EQ((std::vector<int64_t>{1000}), once.actionTimes) << "retried one delay after the busy tick";
  EXPECT_FALSE(once.IsRunning());
  EXPECT_FALSE(once.Imp()->IsTiming());
  EXPECT_EQ(0, once.stops) << "firing is not stopping";

  // It can be started again after it fired.
  EXPECT_TRUE(once.StartOnce());
  // The clock stands at 1900 when the repeater is started again, so the second action is due at
  // 2400.
  NimUITestClock::Advance(500);
  EXPECT_EQ(2, once.actions);
}

TEST_F(RepeaterTest, AOneShotTimerFiresOnceOneDelayLaterWhateverWaits) {
  Counting<NimUIOneShotTimer> timer(1.5);
  NimUITestClock::SetEventsWaiting(true);
  EXPECT_TRUE(timer.StartOnce());
  NimUITestClock::Advance(1000);
  EXPECT_FALSE(timer.StartOnce()) << "a running one-shot is not restarted";
  // The clock now stands at 1499, one millisecond before the first start's due time; the refused
  // second start has not moved it.
  NimUITestClock::Advance(499);
  EXPECT_EQ(0, timer.actions);
  NimUITestClock::Advance(10000);
  // A single entry after ten more seconds shows that the timer did not repeat.
  EXPECT_EQ((std::vector<int64_t>{1500}), timer.actionTimes);

  EXPECT_TRUE(timer.StartOnce());
  timer.Stop();
  EXPECT_EQ(1, timer.stops);
  NimUITestClock::Advance(10000);
  // Still the one action from before: Stop came ahead of the second due time.
  EXPECT_EQ(1, timer.actions);
}

TEST_F(RepeaterTest, ADelayUnderOneMillisecondTicksAtOnce) {
  // 0.0004 seconds is 0.4 ms, which is cut to 0, so the action runs inside StartOnce and the timer
  // is already stopped when the call returns.
  Counting<NimUIOneShotTimer> timer(0.0004);
  EXPECT_TRUE(timer.StartOnce());
  EXPECT_EQ(1, timer.actions);
  EXPECT_FALSE(timer.IsRunning());
  EXPECT_FALSE(timer.Imp()->IsTiming());
}

TEST_F(RepeaterTest, ARepeaterWhoseCanStartRefusesNeverStarts) {
  Counting<NimUIIdleRepeater> idle(1.0);
  Counting<NimUIOneShotOnIdleTime> once(0.5);
  Counting<NimUIOneShotTimer> timer(0.5);
  idle.allowed = once.allowed = timer.allowed = false;
  EXPECT_FALSE(idle.Start());
  EXPECT_FALSE(once.StartOnce());
  EXPECT_FALSE(timer.StartOnce());
  NimUITestClock::Advance(5000);
  EXPECT_EQ(0, idle.actions + once.actions + timer.actions);
  // Zero starts show that CanStart is asked before the platform timer is touched.
  EXPECT_EQ(0, idle.Imp()->GetStartCount() + once.Imp()->GetStartCount() + timer.Imp()->GetStartCount());
}

TEST_F(RepeaterTest, ARepeaterDeletedByItsOwnActionIsNotTouchedAgain) {
  struct SelfDeleting : NimUIIdleRepeater {
    explicit SelfDeleting(int* count) : NimUIIdleRepeater(0.1), mCount(count) {}
    void Action() override {
      ++*mCount;
      delete this;
    }
    int* mCount;
  };
  int count = 0;
  auto* repeater = new SelfDeleting(&count);
  // Waiting events suppress the immediate tick, so the deletion happens in a later timer tick and
  // not inside Start.
  NimUITestClock::SetEventsWaiting(true);
  repeater->Start();
  NimUITestClock::SetEventsWaiting(false);
  NimUITestClock::Advance(1000);
  // The advance spans ten intervals of 100 ms; one action means that no tick came after the
  // deletion.
  EXPECT_EQ(1, count);
}
