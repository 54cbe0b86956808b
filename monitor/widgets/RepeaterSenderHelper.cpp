/*
 * Passes timer ticks on as a signal, dropping a tick that arrives inside an earlier one, and keeps
 * in mRunning whether there is a timer to stop.
 */
#include "monitor/widgets/RepeaterSenderHelper.h"

#include "base/signal/GLibrarySignals.h"
#include "gui/repeater/NimUIRepeaterImp.h"
#include "monitor/widgets/GauReentrancyGuard.h"

RepeaterSenderHelper::RepeaterSenderHelper() : mReentrancy(1), mRunning(false) {}

RepeaterSenderHelper::~RepeaterSenderHelper() { Stop(); }

void RepeaterSenderHelper::Tick() {
  GauReentrancyGuard guard(mReentrancy);
  if (guard.Entered()) GSendRepeaterSignal();
}

void RepeaterSenderHelper::Start(double seconds) {
  GetRepeaterImp()->Start(seconds, seconds, false);
  mRunning = true;
}

void RepeaterSenderHelper::Stop() {
  // The destructor also comes here, possibly after Stop or without a Start.
  if (!mRunning) return;
  mRunning = false;
  GetRepeaterImp()->Stop();
}
