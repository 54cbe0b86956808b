/*
 * Runs repeaters on simulated time, so that ticks come only from Advance or from a Start without
 * delay. Repeaters enter one shared list when constructed and leave it when destroyed. SetTimer
 * gives them a due time; Advance picks the earliest due one, moves the clock there and lets Fire
 * pass the tick to the owner. Install must run before repeaters are created through the factory.
 */
#include "gui/testing/NimUITestRepeaterImps.h"

#include <algorithm>
#include <memory>

#include "gui/core/NimUIApplication.h"
#include "gui/repeater/NimUIRepeaterBase.h"
#include "gui/repeater/NimUIRepeaterImpFactory.h"
#include "gui/testing/NimUITestImps.h"
#include "gui/tracker/ClickAndHoldHelper.h"

namespace {
int64_t gNow = 0;
bool gEventsWaiting = false;
// Rises with each SetTimer, so that of two timers due at the same time the one set earlier fires
// first; a plain interval tick keeps its number.
uint64_t gNextSequence = 1;
// Never destroyed: a repeater that outlives the tests (a process-wide one) still finds it at exit.
std::vector<NimUITestRepeaterImp*>& Timers() {
  static auto* timers = new std::vector<NimUITestRepeaterImp*>();
  return *timers;
}

// Cuts off the fraction: 0.0165 s gives 16, and 0.0004 s gives 0, which SetTimer raises to 1.
int64_t WholeMilliseconds(double seconds) { return static_cast<int64_t>(seconds * 1000.0); }

class TestRepeaterImpFactory : public NimUIRepeaterImpFactory {
 public:
  NimUIRepeaterImp* CreateRepeaterImp(NimUIRepeaterBase* repeater) override {
    return new NimUITestRepeaterImp(repeater);
  }
  ClickAndHoldHelperImp* CreateClickAndHoldImp(ClickAndHoldHelper* helper) override {
    return new NimUITestClickAndHoldImp(helper);
  }
};
}  // namespace

int64_t NimUITestClock::Now() { return gNow; }

void NimUITestClock::Advance(int64_t ms) {
  const int64_t end = gNow + std::max<int64_t>(ms, 0);
  for (;;) {
    NimUITestRepeaterImp* next = nullptr;
    for (NimUITestRepeaterImp* timer : Timers()) {
      if (!timer->mTiming || timer->mDue > end) continue;
      if (next == nullptr || timer->mDue < next->mDue ||
          (timer->mDue == next->mDue && timer->mSequence < next->mSequence)) {
        next = timer;
      }
    }
    if (next == nullptr) break;
    gNow = next->mDue;
    // The tick may create or destroy repeaters, so the scan starts afresh after it. From 0,
    // Advance(100) fires a 30 ms timer at 30, 60 and 90 and then leaves the clock at 100.
    next->Fire();
  }
  gNow = end;
}

void NimUITestClock::SetEventsWaiting(bool waiting) { gEventsWaiting = waiting; }

bool NimUITestClock::EventsWaiting() {
  if (gEventsWaiting) return true;
  NimUIApplication* application = NimUIApplication::Get();
  auto* imp = application != nullptr ? dynamic_cast<NimUITestApplicationImp*>(application->GetImp()) : nullptr;
  return imp != nullptr && imp->CountQueued() > 0;
}

void NimUITestClock::Reset() {
  gNow = 0;
  gEventsWaiting = false;
}

NimUITestRepeaterImp::NimUITestRepeaterImp(NimUIRepeaterBase* owner) : NimUIRepeaterImp(owner) {
  Timers().push_back(this);
}

NimUITestRepeaterImp::~NimUITestRepeaterImp() {
  std::vector<NimUITestRepeaterImp*>& timers = Timers();
  timers.erase(std::find(timers.begin(), timers.end(), this));
}

void NimUITestRepeaterImp::Start(double firstDelay, double interval, bool idleOnly) {
  ++mStartCount;
  mIdleOnly = idleOnly;
  mInterval = WholeMilliseconds(interval);
  const int64_t first = WholeMilliseconds(firstDelay);
  if (first > 0) {
    mFirst = true;
    SetTimer(first);
    return;
  }
  mFirst = false;
  // The timer must be set before the tick, since the owner may stop or delete it from within.
  SetTimer(mInterval);
  Fire();
}

void NimUITestRepeaterImp::Stop() { mTiming = false; }

void NimUITestRepeaterImp::SetTimer(int64_t period) {
  mTiming = true;
  mPeriod = std::max<int64_t>(period, 1);
  mDue = gNow + mPeriod;
  mSequence = gNextSequence++;
}

void NimUITestRepeaterImp::Fire() {
  if (mIdleOnly && NimUITestClock::EventsWaiting()) {
    // The first delay stays in force after a skipped tick: with 500 ms and events waiting at 500,
    // the next attempt comes at 1000.
    mDue = gNow + mPeriod;
    return;
  }
  if (mFirst) {
    mFirst = false;
    SetTimer(mInterval);
  } else {
    mDue = gNow + mPeriod;
  }
  // The owner may stop, restart or delete this timer; nothing of it is touched afterwards.
  GetOwner()->Tick();
}

namespace NimUITestRepeaters {
void Install() {
  ClickAndHoldHelper::Reset();
  NimUIRepeaterImpFactory::Install(std::make_unique<TestRepeaterImpFactory>());
  NimUITestClock::Reset();
}

void Uninstall() {
  ClickAndHoldHelper::Reset();
  NimUIRepeaterImpFactory::Install(nullptr);
  NimUITestClock::Reset();
}
}  // namespace NimUITestRepeaters
