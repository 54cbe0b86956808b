/*
 * Wraps the message with the logger's current time and emits it on kGQXLogEventSignal.
 */
#include "logger/GQXLogSignals.h"

#include "base/signal/GSignal.h"
#include "common/job/GQXCLogMessage.h"
#include "logger/GQXLogClock.h"

void GQXLogPostEvent(const GQXCDataString& message) {
  GQXCLogMessage event(GQXLogClock::GetNow(), message);
  GSignal<GQXCLogMessage>::Get(kGQXLogEventSignal)->Emit(event);
}
