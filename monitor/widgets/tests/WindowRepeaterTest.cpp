/*
 * Tests the periodic tick of a window and the geometry it takes from the preferences. Time comes
 * from a test clock that moves only when Advance is called, so the due times can be counted
 * exactly. A counting window can nest a stretch of the clock, stop itself or throw from within its
 * tick.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <stdexcept>

#include "gui/testing/NimUITestRepeaterImps.h"
#include "monitor/widgets/GauWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"
#include "WidgetTestFixture.h"

using NimSys::FourCharCode;
using NimSys::NoxPreferencesGroupRef;

namespace {
using WindowRepeaterTest = WidgetTestFixture;

// Counts its ticks; a tick may run a nested stretch of the event loop, as a modal dialog would.
class CountingWindow : public GauWindow {
 public:
  explicit CountingWindow(uint32_t attributes = 0x0002) : GauWindow(attributes, FourCharCode("tick")) {}
  void RepeaterTick() override {
    // Counted first, so that a tick which nests, stops or throws is included.
    ++ticks;
    if (nestedMs > 0) {
      const int64_t ms = nestedMs;
      // Cleared before the clock moves on, so a tick delivered inside the nested stretch could not
      // nest again.
      nestedMs = 0;
      NimUITestClock::Advance(ms);
    }
    if (stopAfter > 0 && ticks == stopAfter) StopRepeater();
    if (throwOnTick) throw std::runtime_error("tick failed");
  }
  int ticks = 0;
  int64_t nestedMs = 0;
  int stopAfter = 0;
  bool throwOnTick = false;
};

TEST_F(WindowRepeaterTest, TheRepeaterTicksEveryHundredthUntilStoppedAndStartingTwiceDoesNotRestart) {
  auto* window = new CountingWindow();
  EXPECT_FALSE(window->IsRepeaterRunning());
  // Stopping a repeater that does not run has to be harmless.
  window->StopRepeater();
  window->StartRepeater();
  NimUITestClock::Advance(5);
  window->StartRepeater();
  NimUITestClock::Advance(25);
  // Due at 10, 20 and 30: the second start kept the first timer.
  EXPECT_EQ(3, window->ticks);
  window->stopAfter = 5;
  // There is time for ten more ticks, but the window stops itself at its fifth.
  NimUITestClock::Advance(100);
  EXPECT_EQ(5, window->ticks);
  EXPECT_FALSE(window->IsRepeaterRunning());

  // Deleting a window with a running repeater leaves no timer behind.
  window->StartRepeater();
  delete window;
  // A timer left behind would call into the deleted window here.
  NimUITestClock::Advance(100);
}

TEST_F(WindowRepeaterTest, TicksThatComeWhileATickRunsAreDroppedAndAThrowingTickFreesTheGuard) {
  auto* window = new CountingWindow();
  window->StartRepeater();
  window->nestedMs = 50;
  NimUITestClock::Advance(10);
  // The nested 50 ms brought five ticks, all dropped; the next is due at 70.
  EXPECT_EQ(1, window->ticks);
  window->throwOnTick = true;
  // The clock stands at 60, so the second tick falls due at 70 and throws. If the guard stayed
  // set, the next tick would be dropped and the count would stay at 2.
  EXPECT_THROW(NimUITestClock::Advance(60), std::runtime_error);
  window->throwOnTick = false;
  NimUITestClock::Advance(10);
  EXPECT_EQ(3, window->ticks);
  delete window;
}

TEST_F(WindowRepeaterTest, ToolWindowsTakeAStoredGeometryAndOtherKindsIgnoreIt) {
  const uint32_t kinds[] = {0x0003u, 0x1004u, 0x0002u, 0x0308u};
  std::map<uint32_t, NimUIRect> given;
  for (uint32_t attributes : kinds) {
    auto* window = new CountingWindow(attributes);
    // The rectangles are taken before a geometry is stored, so they serve as the default of each
    // kind.
    given[attributes] = window->GetContentRect();
    delete window;
  }
  NoxPreferencesGroupRef geometry = mApplication->GetPrefsGroup()
                                        ->GetOrCreateGroup("Windows")
                                        ->GetOrCreateGroup("tick")
                                        ->GetOrCreateGroup(1)
                                        ->GetOrCreateGroup("Geometry");
  geometry->SetInteger("X", 70);
  geometry->SetInteger("Y", 80);
  geometry->SetInteger("Width", 300);
  geometry->SetInteger("Height", 200);
  for (uint32_t attributes : kinds) {
    auto* window = new CountingWindow(attributes);
    const bool tool = (attributes & 0xF) == 3 || (attributes & 0xF) == 4;
    // A rectangle holds top, left, bottom, right: Y 80 and X 70 come first, then 80 + 200 = 280
    // and 70 + 300 = 370.
    EXPECT_EQ(tool ? (NimUIRect{80, 70, 280, 370}) : given[attributes], window->GetContentRect()) << attributes;
    EXPECT_EQ(0u, window->GetPersistFlags());
    delete window;
  }
}
}  // namespace
