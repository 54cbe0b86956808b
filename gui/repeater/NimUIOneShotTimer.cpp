/*
 * Fires a single action by stopping the platform timer at its first tick, before the action runs.
 */
#include "gui/repeater/NimUIOneShotTimer.h"

#include "gui/repeater/NimUIRepeaterImp.h"

NimUIOneShotTimer::NimUIOneShotTimer(double delay) : mDelay(delay), mRunning(false) {}

NimUIOneShotTimer::~NimUIOneShotTimer() { Stop(); }

void NimUIOneShotTimer::Tick() {
  const bool wasRunning = mRunning;
  mRunning = false;
  GetRepeaterImp()->Stop();
  if (wasRunning) Action();
}

bool NimUIOneShotTimer::StartOnce() {
  if (mRunning || !CanStart()) return false;
  mRunning = true;
  // The delay doubles as the interval, but Tick stops the timer before a second tick.
  GetRepeaterImp()->Start(mDelay, mDelay, false);
  return true;
}

void NimUIOneShotTimer::Stop() {
  if (!mRunning) return;
  mRunning = false;
  GetRepeaterImp()->Stop();
  DidStop();
}
