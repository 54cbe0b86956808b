/*
 * Adds up running spans: finished ones lie in mAccumulated, and the current one counts from
 * mStart, which matters only while mRunning is set.
 */
#include "base/system/GStopwatch.h"

void GStopwatch::Start() {
  if (mRunning) return;
  mRunning = true;
  mStart = Now();
}

void GStopwatch::Stop() {
  // A second Stop must not add the same span again.
  if (!mRunning) return;
  mRunning = false;
  mAccumulated += Now() - mStart;
}

void GStopwatch::Restart() {
  mAccumulated = 0.0;
  mRunning = true;
  mStart = Now();
}

void GStopwatch::Reset() {
  mRunning = false;
  mAccumulated = 0.0;
}

double GStopwatch::GetSeconds() const {
  if (!mRunning) return mAccumulated;
  return mAccumulated + (Now() - mStart);
}
