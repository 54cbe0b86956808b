#include "server/GQXCLoopTimer.h"

#include "server/GQXCMainLoop.h"

namespace {

// Readings of a clock that counts whole milliseconds do not add up exactly in binary.
constexpr double kSlack = 1e-9;

}  // namespace

GQXCLoopTimer::GQXCLoopTimer(double periodSeconds, double firstSeconds)
    : mPeriod(periodSeconds), mFirst(firstSeconds), mDue(0.0), mArmed(false) {}

bool GQXCLoopTimer::IsDue(GQXCMainLoop& loop) {
  const double now = loop.Now();
  if (!mArmed) {
    mDue = now + mFirst;
    mArmed = true;
  }
  bool due = false;
  if (now + kSlack >= mDue) {
    due = true;
    mDue += mPeriod;
    if (mDue + kSlack <= now) mDue = now + mPeriod;
  }
  loop.WakeBy(mDue);
  return due;
}
