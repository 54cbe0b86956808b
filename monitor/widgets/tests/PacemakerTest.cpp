/*
 * Checks the timer-driven senders, one signalling at a fixed interval and one only while no events
 * wait, and the counted start-up and shutdown of the widget library. The tests subscribe a counter
 * to a signal, create a sender by kind and interval, move the test clock by hand and compare the
 * number of deliveries. The senders are reached through global getters, so the fixture deletes
 * them after each test. The start-up test also follows the base library's own start count.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/locale/GLocalization.h"
#include "base/signal/GLibrarySignals.h"
#include "base/signal/GReceiver.h"
#include "base/startup/GLibraryStartup.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "gui/testing/NimUITestRepeaterImps.h"
#include "monitor/widgets/GauSenderHelpers.h"
#include "monitor/widgets/GauStartup.h"
#include "monitor/widgets/IdleSenderHelper.h"
#include "monitor/widgets/RepeaterSenderHelper.h"
#include "WidgetTestFixture.h"

namespace {
// Counts the deliveries of one signal; it may run a nested stretch of the event loop, as a tool
// that opens a dialog would.
class SignalCounter : public GReceiver<> {
 public:
  explicit SignalCounter(int number) { Subscribe(number); }
  void Receive(int, GEmptyMessage&) override {
    ++count;
    if (nestedMs > 0) {
      const int64_t ms = nestedMs;
      // Cleared before the clock moves, so that a tick delivered inside the nested stretch would
      // be counted but could not nest again.
      nestedMs = 0;
      NimUITestClock::Advance(ms);
    }
  }
  int count = 0;
  int64_t nestedMs = 0;
};

std::string Text(int id) {
  const GBuffer bytes = GGetString(id).ToUTF8();
  return std::string(bytes.CStr(), static_cast<size_t>(bytes.Length()));
}

class PacemakerTest : public WidgetTestFixture {
 protected:
  void TearDown() override {
    GauDeleteSenderHelpers();
    WidgetTestFixture::TearDown();
  }
};

TEST_F(PacemakerTest, TheRepeaterSenderMadeTwiceTicksOnceEveryInterval) {
  SignalCounter ticks(kRepeaterSignal);
  GauCreateSenderHelper(1, 0.2);
  // The second call must not add a second ticker: one sender at 0.2 s gives 1000 / 200 = 5 ticks,
  // two would give 10.
  GauCreateSenderHelper(1, 0.2);
  ASSERT_NE(nullptr, GauGetRepeaterSender());
  NimUITestClock::Advance(1000);
  EXPECT_EQ(5, ticks.count);
  // Busy or idle alike.
  NimUITestClock::SetEventsWaiting(true);
  NimUITestClock::Advance(400);
  EXPECT_EQ(7, ticks.count);
  NimUITestClock::SetEventsWaiting(false);

  // A tick that arrives while a receiver of the previous one still runs is dropped.
  ticks.nestedMs = 1000;
  NimUITestClock::Advance(200);
  // The nested 1000 ms span five intervals, yet the count rises only from 7 to 8, for the tick
  // that opened them.
  EXPECT_EQ(8, ticks.count);

  GauDeleteSenderHelper(1);
  EXPECT_EQ(nullptr, GauGetRepeaterSender());
  NimUITestClock::Advance(1000);
  EXPECT_EQ(8, ticks.count);
  // Kind 0 is the idle sender and 1 the repeater; 7 matches neither and creates nothing.
  GauCreateSenderHelper(7, 0.2);
  EXPECT_EQ(nullptr, GauGetRepeaterSender());
  EXPECT_EQ(nullptr, GauGetIdleSender());
}

TEST_F(PacemakerTest, TheIdleSenderStartsAtOnceAndSkipsBusyTicks) {
  SignalCounter idle(kIdleSignal);
  GauCreateSenderHelper(0, 1.0);
  ASSERT_NE(nullptr, GauGetIdleSender());
  EXPECT_TRUE(GauGetIdleSender()->IsRunning());
  // Creation itself sends one signal, so the 2000 ms that follow bring the count to 1 + 2 = 3.
  EXPECT_EQ(1, idle.count);
  NimUITestClock::Advance(2000);
  EXPECT_EQ(3, idle.count);
  NimUITestClock::SetEventsWaiting(true);
  NimUITestClock::Advance(2000);
  EXPECT_EQ(3, idle.count);
  NimUITestClock::SetEventsWaiting(false);
  // Ticks skipped while busy are not made up: the next idle second adds one, not three.
  NimUITestClock::Advance(1000);
  EXPECT_EQ(4, idle.count);
  GauDeleteSenderHelpers();
  EXPECT_EQ(nullptr, GauGetIdleSender());
}

TEST_F(PacemakerTest, NestedStartsRegisterTheTextsOnceAndOnlyTheLastStopTearsDown) {
  const int libraryBefore = GGetLibraryStartCount();
  GauStartup();
  GauStartup();
  EXPECT_EQ(2, GauGetStartCount());
  EXPECT_EQ(libraryBefore + 1, GGetLibraryStartCount());
  EXPECT_EQ("Select \"%1\"", Text(2421));
  EXPECT_EQ("OK", Text(11));
  EXPECT_EQ("Passwords do not match", Text(2443));
  EXPECT_EQ("Y:", Text(11010109));
  EXPECT_EQ("Present value", Text(11010102));

  GauCreateSenderHelper(0, 1.0);
  GauCreateSenderHelper(1, 0.2);
  GauShutdown();
  EXPECT_EQ(1, GauGetStartCount());
  EXPECT_NE(nullptr, GauGetRepeaterSender());
  // The base library is started by the first start alone and stays up until the count falls to 0,
  // so one stop of two leaves it and both senders in place.
  EXPECT_EQ(libraryBefore + 1, GGetLibraryStartCount());
  GauShutdown();
  EXPECT_EQ(0, GauGetStartCount());
  EXPECT_EQ(nullptr, GauGetRepeaterSender());
  EXPECT_EQ(nullptr, GauGetIdleSender());
  EXPECT_EQ(libraryBefore, GGetLibraryStartCount());
  // A stop without a matching start leaves the count at 0 instead of driving it negative.
  GauShutdown();
  EXPECT_EQ(0, GauGetStartCount());
}
}  // namespace
