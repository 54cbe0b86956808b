/*
 * Supplies the system's clock, whose wait ends early on a wake, and a sleep-based default wait for
 * other clocks.
 */
#include "server/GQXCLoopClock.h"

#include "base/system/GStopwatch.h"
#include "base/system/GSystem.h"
#include "soap/frame/GQXCLoopWake.h"

namespace {

class SystemLoopClock : public GQXCLoopClock {
 public:
  double Now() override { return GStopwatch::Now(); }
  void Sleep(int milliseconds) override { GSystem::Sleep(milliseconds); }
  bool Wait(int milliseconds, GQXCLoopWake& wake) override { return wake.WaitFor(milliseconds); }
};

}  // namespace

GQXCLoopClock::~GQXCLoopClock() = default;

bool GQXCLoopClock::Wait(int milliseconds, GQXCLoopWake& wake) {
  // A wake taken here skips the sleep; one arriving during it is reported only afterwards.
  if (wake.Take()) return true;
  Sleep(milliseconds);
  return wake.Take();
}

GQXCLoopClock& GQXCLoopClock::System() {
  static SystemLoopClock clock;
  return clock;
}
