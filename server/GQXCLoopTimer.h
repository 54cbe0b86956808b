#pragma once

class GQXCMainLoop;

// Periodic work of a main loop, kept in time rather than in passes: the loop sleeps until there
// is work, so a count of passes no longer measures time. A period that used to be a number of
// passes is that number times the tick sleep.
class GQXCLoopTimer {
 public:
  // The first time falls due `firstSeconds` after the timer's first look at the loop's clock,
  // then every `periodSeconds`.
  GQXCLoopTimer(double periodSeconds, double firstSeconds);

  // True once per period, in the first look at or after the due time; the next time is one
  // period later (counted from now when the loop fell more than a period behind). Either way the
  // loop is told to pass again by the next due time.
  bool IsDue(GQXCMainLoop& loop);
  double GetPeriod() const { return mPeriod; }

 private:
  double mPeriod;
  double mFirst;
  double mDue;
  bool mArmed;
};
