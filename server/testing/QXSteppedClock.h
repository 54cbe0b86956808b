#pragma once

#include "server/GQXCLoopClock.h"

// A main loop's clock for tests that moves only when told or when the loop sleeps, in whole
// milliseconds, so that periods in time can be checked pass by pass.
class QXSteppedClock : public GQXCLoopClock {
 public:
  double Now() override { return static_cast<double>(mMilliseconds) / 1000.0; }
  void Sleep(int milliseconds) override {
    mMilliseconds += milliseconds;
    ++mSleeps;
  }
  void Advance(long milliseconds) { mMilliseconds += milliseconds; }

  long mMilliseconds = 0;
  int mSleeps = 0;
};
