/*
 * Gives the engine its current clock: the one installed through Set, or else a system clock made
 * on first use. The pointer is atomic, so threads may read it during a change.
 */
#include "engine/GQXEClock.h"

#include <atomic>

#include "base/system/GStopwatch.h"
#include "base/time/GDateTime.h"

namespace {

class SystemClock : public GQXEClock {
 public:
  GDateTime Now() override { return GDateTime(); }
  double Seconds() override { return GStopwatch::Now(); }
};

SystemClock& System() {
  static SystemClock clock;
  return clock;
}

std::atomic<GQXEClock*> gInstalled{nullptr};

}  // namespace

GQXEClock::~GQXEClock() = default;

GQXEClock& GQXEClock::Get() {
  GQXEClock* clock = gInstalled.load();
  return clock != nullptr ? *clock : System();
}

void GQXEClock::Set(GQXEClock* clock) { gInstalled.store(clock); }
