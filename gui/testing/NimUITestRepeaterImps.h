#pragma once

#include <cstdint>
#include <vector>

#include "gui/core/NimUIGeometry.h"
#include "gui/repeater/NimUIRepeaterImp.h"
#include "gui/tracker/ClickAndHoldHelperImp.h"

class NimUIPane;

// The virtual clock that drives the test repeaters: time passes only when a test advances it, and
// events wait while the test says so or while posted events are queued for the application.
class NimUITestClock {
 public:
  static int64_t Now();
  // Fires every timer that falls due up to now + ms, in time order (timers set earlier first on
  // a tie); a timer set by a tick can fire in the same advance.
  static void Advance(int64_t ms);
  static void SetEventsWaiting(bool waiting);
  static bool EventsWaiting();
  // Time 0, no events waiting.
  static void Reset();
};

// A platform repeater on the virtual clock, with the platform's rules: whole milliseconds, a
// first delay of 0 ms sets the interval timer and attempts a tick at once, an idle-only tick is
// skipped while events wait (the timer stays and comes again one period later), and the first
// timer gives way to the interval timer at the first tick that passes. A period under 1 ms ticks
// every millisecond, so that time always moves on.
class NimUITestRepeaterImp : public NimUIRepeaterImp {
 public:
  explicit NimUITestRepeaterImp(NimUIRepeaterBase* owner);
  ~NimUITestRepeaterImp() override;

  void Start(double firstDelay, double interval, bool idleOnly) override;
  void Stop() override;

  bool IsTiming() const { return mTiming; }
  // The period of the timer now set (the first delay until the first tick passed), in ms.
  int64_t GetPeriod() const { return mPeriod; }
  int32_t GetStartCount() const { return mStartCount; }

 private:
  friend class NimUITestClock;
  // One due time has come: the tick is attempted and the timer set again.
  void Fire();
  void SetTimer(int64_t period);

  bool mTiming = false;
  bool mFirst = false;
  bool mIdleOnly = false;
  int64_t mInterval = 0;
  int64_t mPeriod = 0;
  int64_t mDue = 0;
  uint64_t mSequence = 0;
  int32_t mStartCount = 0;
};

// The press-and-hold hook of the test back end: it records every hold.
class NimUITestClickAndHoldImp : public ClickAndHoldHelperImp {
 public:
  struct HoldRecord {
    NimUIPane* pane;
    NimUIPoint point;
  };
  explicit NimUITestClickAndHoldImp(ClickAndHoldHelper* helper) : ClickAndHoldHelperImp(helper) {}
  void Hold(NimUIPane* pane, const NimUIPoint& point) override { mHolds.push_back({pane, point}); }

  const std::vector<HoldRecord>& GetHolds() const { return mHolds; }

 private:
  std::vector<HoldRecord> mHolds;
};

namespace NimUITestRepeaters {
// Installs the repeater factory of the test back end and resets the clock.
void Install();
void Uninstall();
}  // namespace NimUITestRepeaters
