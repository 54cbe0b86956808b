#pragma once

#include <cstdint>

class GBuffer;
class GDateTime;
class GQXCLogHistory;
class GQXCLogMessage;
template <class T>
class GTable;

// The logger's calls to the monitors' callback service, each through a fresh proxy. A call is
// made once: a failure is traced with the context text and answered false, never retried.
namespace GQXLogMonitorCalls {
bool AddLogs(const GBuffer& instanceID, const GTable<GQXCLogHistory>& entries, int first, int count);
bool RemoveLogs(const GBuffer& instanceID, const GTable<int64_t>& ids, const char* context);
bool NewEventsAvailable(const GBuffer& instanceID);
bool UpdateEvents(const GBuffer& instanceID, const GTable<GQXCLogMessage>& events, int first);
bool ReceiveLastSpecialEventsDate(const GBuffer& instanceID, const GDateTime& date);
// The instance ids of the running monitors, in the running-services table's order.
void GetRunningMonitors(GTable<GBuffer>& ids);
}  // namespace GQXLogMonitorCalls
