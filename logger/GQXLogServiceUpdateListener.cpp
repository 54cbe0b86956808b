/*
 * Gives a newly running monitor the date from which it can ask for missed events.
 */
#include "logger/GQXLogServiceUpdateListener.h"

#include "base/string/GBuffer.h"
#include "base/time/GDateTime.h"
#include "common/job/GQXCLogHistory.h"
#include "logger/GQXLogMonitorCalls.h"
#include "logger/GQXLogReceiver.h"

void GQXLogServiceUpdateListener::ServiceIsRunning(const GBuffer& serviceName, const GBuffer& instanceID) {
  if (!(serviceName == GBuffer("Monitor"))) return;
  GQXLogReceiver* receiver = GetLogReceiver();
  GDateTime date;
  if (receiver != nullptr) {
    date = receiver->GetLastEventDate();
  } else {
    // Same fallback as GQXLogToFile::GetLastEventDate for an empty history, so a monitor gets a
    // date even without a receiver.
    GQXCLogHistory::SetDateToJanuary1980(date);
    date.AddDays(-1);
  }
  GQXLogMonitorCalls::ReceiveLastSpecialEventsDate(instanceID, date);
}
