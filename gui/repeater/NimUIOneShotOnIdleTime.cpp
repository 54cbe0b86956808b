/*
 * Gets a single action out of a repeating idle-only platform timer: the first tick that arrives
 * ends the timer.
 */
#include "gui/repeater/NimUIOneShotOnIdleTime.h"

#include "gui/repeater/NimUIRepeaterImp.h"

NimUIOneShotOnIdleTime::NimUIOneShotOnIdleTime(double delay) : mDelay(delay), mRunning(false) {}

NimUIOneShotOnIdleTime::~NimUIOneShotOnIdleTime() { Stop(); }

void NimUIOneShotOnIdleTime::Tick() {
  const bool wasRunning = mRunning;
  mRunning = false;
  GetRepeaterImp()->Stop();
  // Comes last, with the flag clear and the timer stopped, so Action may call StartOnce again or
  // delete this object.
  if (wasRunning) Action();
}

bool NimUIOneShotOnIdleTime::StartOnce() {
  if (mRunning || !CanStart()) return false;
  mRunning = true;
  GetRepeaterImp()->Start(mDelay, kRetryInterval, true);
  return true;
}

void NimUIOneShotOnIdleTime::Stop() {
  if (!mRunning) return;
  mRunning = false;
  GetRepeaterImp()->Stop();
  DidStop();
}
