/*
 * Answers with the time of the clock that was set, or of the system's clock while none is.
 */
#include "folderinputmonitor/GQXFIMClock.h"

#include <atomic>

#include "server/GQXCLoopClock.h"

namespace {
std::atomic<GQXCLoopClock*> gClock{nullptr};
}  // namespace

double GQXFIMClock::Now() {
  // Loaded once, so a Set(nullptr) between the test and the call cannot lead to a null pointer.
  GQXCLoopClock* clock = gClock.load();
  return clock != nullptr ? clock->Now() : GQXCLoopClock::System().Now();
}

void GQXFIMClock::Set(GQXCLoopClock* clock) { gClock = clock; }
