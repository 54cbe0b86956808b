/*
 * Keeps a running flag in step with the platform timer, so a repeated Start or Stop leaves the
 * timer alone.
 */
#include "gui/repeater/NimUIIdleRepeater.h"

#include "gui/repeater/NimUIRepeaterImp.h"

NimUIIdleRepeater::NimUIIdleRepeater(double interval) : mInterval(interval), mRunning(false) {}

NimUIIdleRepeater::~NimUIIdleRepeater() { Stop(); }

void NimUIIdleRepeater::Tick() {
  if (mRunning) Action();
}

bool NimUIIdleRepeater::Start() {
  if (mRunning) return true;
  if (!CanStart()) return false;
  // Set before the timer starts, because Start may tick at once and Tick acts only while this is
  // true.
  mRunning = true;
  GetRepeaterImp()->Start(0.0, mInterval, true);
  return true;
}

void NimUIIdleRepeater::Stop() {
  if (!mRunning) return;
  mRunning = false;
  GetRepeaterImp()->Stop();
  DidStop();
}
