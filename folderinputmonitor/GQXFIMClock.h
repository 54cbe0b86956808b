#pragma once

class GQXCLoopClock;

// The clock the watchers and watched folders measure their intervals on: the folders time check,
// the time a listing took and how long a sub-folder has stood empty. The process runs on the
// system's monotonic clock; a test hands in a clock it moves itself.
class GQXFIMClock {
 public:
  // Seconds; only differences mean anything.
  static double Now();
  // Not owned; null sets the system's clock back.
  static void Set(GQXCLoopClock* clock);
};
