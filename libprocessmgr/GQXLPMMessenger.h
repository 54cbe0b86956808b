#pragma once

#include "soap/frame/GQXCRunningServices.h"

// Applies the watchdog's running-services pushes to the process's table and to the processor
// table, on the main thread. A push is queued once more when its first request runs, so it takes
// effect after the requests that were waiting when it came.
namespace GQXLPMMessenger {

void QueueRunningProcessesUpdate(const GQXCRunningServicesWire& services);
// Applies the table (the listener reports a processor that left as ProcessorStopped first), then
// hands the running processing instances, "VC" left out, to the process manager in push order.
void SOAP_UpdateRunningProcesses(const GQXCRunningServicesWire& services);

}  // namespace GQXLPMMessenger
