#include <time.h>

#include "base/system/GStopwatch.h"

double GStopwatch::Now() {
  timespec now;
  if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) {
    // CLOCK_MONOTONIC cannot fail on Linux; the wall clock is the last resort the system has.
    clock_gettime(CLOCK_REALTIME, &now);
  }
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
