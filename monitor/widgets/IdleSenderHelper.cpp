/*
 * Sends the idle signal from Action unless the guard on mReentrancy finds an earlier call still
 * running.
 */
#include "monitor/widgets/IdleSenderHelper.h"

#include "base/signal/GLibrarySignals.h"
#include "monitor/widgets/GauReentrancyGuard.h"

IdleSenderHelper::IdleSenderHelper(double interval) : NimUIIdleRepeater(interval), mReentrancy(1) {}

void IdleSenderHelper::Action() {
  GauReentrancyGuard guard(mReentrancy);
  if (guard.Entered()) GSendIdleSignal();
}
