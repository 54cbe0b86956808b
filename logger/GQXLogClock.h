#pragma once

class GDateTime;

// The logger's wall clock. The duplicate rule, the two-day rewrite, the mail interval and the
// hourly clean-up all read it, so that a test can move time instead of waiting for it.
class GQXLogClock {
 public:
  GQXLogClock() = default;
  GQXLogClock(const GQXLogClock&) = delete;
  GQXLogClock& operator=(const GQXLogClock&) = delete;
  virtual ~GQXLogClock();

  virtual GDateTime Now() const = 0;

  // The installed clock's time, else the system's (UTC).
  static GDateTime GetNow();
  // Not owned; null puts the system's clock back.
  static void Install(GQXLogClock* clock);
};
