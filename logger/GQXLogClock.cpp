/*
 * Keeps one installed clock, else the system's time, behind an atomic pointer, so installing and
 * reading may happen on different threads.
 */
#include "logger/GQXLogClock.h"

#include <atomic>

#include "base/time/GDateTime.h"

namespace {
std::atomic<GQXLogClock*> gClock{nullptr};
}  // namespace

GQXLogClock::~GQXLogClock() = default;

GDateTime GQXLogClock::GetNow() {
  const GQXLogClock* clock = gClock.load();
  return clock != nullptr ? clock->Now() : GDateTime();
}

void GQXLogClock::Install(GQXLogClock* clock) { gClock.store(clock); }
