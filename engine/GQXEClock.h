#pragma once

class GDateTime;

// The engine's readings of time: the wall clock of the file-size records and the monotonic
// seconds that pace the size checks. The engine runs on the system's clock; a test installs one
// it moves itself, so that waiting times of seconds or hours are checked without waiting.
class GQXEClock {
 public:
  virtual ~GQXEClock();

  // The current time, whole seconds in UTC (as GDateTime's default constructor gives it).
  virtual GDateTime Now() = 0;
  // Seconds on a clock that never goes back; only differences mean anything.
  virtual double Seconds() = 0;

  // The installed clock: the system's unless a test installed another.
  static GQXEClock& Get();
  // Not owned; null puts the system's clock back.
  static void Set(GQXEClock* clock);
};
