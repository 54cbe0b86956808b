#pragma once

#include <cstdint>

class GBuffer;
class GDateTime;
class GQXCLogHistory;
class GQXCLogMessage;
template <class T>
class GTable;

// The logger's calls to the monitors' callback service, each through a fresh proxy, made on a
// worker per monitor (the outbox, while it is open) so that a monitor that hangs holds up neither
// the logger's main loop nor the other monitors; each monitor gets its calls in their order. A
// call is made once: a failure is traced with the context text, never retried. A monitor that
// could not be reached or did not answer in 5 s is set aside until it answers again: while it is,
// a further notice of new events replaces one not yet sent, and entries are not queued for it.
namespace GQXLogMonitorCalls {
void AddLogs(const GBuffer& instanceID, const GTable<GQXCLogHistory>& entries, int first, int count);
void RemoveLogs(const GBuffer& instanceID, const GTable<int64_t>& ids, const char* context);
void NewEventsAvailable(const GBuffer& instanceID);
void UpdateEvents(const GBuffer& instanceID, const GTable<GQXCLogMessage>& events, int first);
void ReceiveLastSpecialEventsDate(const GBuffer& instanceID, const GDateTime& date);
// The outbox of the calls, made once the proxy manager is there and closed before it goes; the
// close waits at most 2 s for calls under way.
void OpenOutbox();
void CloseOutbox();
// The instance ids of the running monitors, in the running-services table's order.
void GetRunningMonitors(GTable<GBuffer>& ids);
}  // namespace GQXLogMonitorCalls
