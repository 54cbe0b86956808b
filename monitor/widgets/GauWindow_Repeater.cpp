/*
 * Drives a window's RepeaterTick from a repeater, with a running flag that turns a second Start or
 * Stop into a no-op.
 */
#include "monitor/widgets/GauWindow_Repeater.h"

#include "gui/repeater/NimUIRepeaterImp.h"
#include "monitor/widgets/GauReentrancyGuard.h"
#include "monitor/widgets/GauWindow.h"

GauWindow_Repeater::GauWindow_Repeater(GauWindow* window) : mReentrancy(1), mWindow(window), mRunning(false) {}

GauWindow_Repeater::~GauWindow_Repeater() { Stop(); }

void GauWindow_Repeater::Tick() {
  // Held until RepeaterTick returns, so the guard covers nested ticks.
  GauReentrancyGuard guard(mReentrancy);
  if (guard.Entered()) mWindow->RepeaterTick();
}

void GauWindow_Repeater::Start() {
  if (mRunning) return;
  GetRepeaterImp()->Start(0.01, 0.01, false);
  mRunning = true;
}

void GauWindow_Repeater::Stop() {
  if (!mRunning) return;
  GetRepeaterImp()->Stop();
  mRunning = false;
}
