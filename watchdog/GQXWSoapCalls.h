#pragma once

#include <cstdint>

#include "base/container/GTable.h"

class GBuffer;
class GString;

// The watchdog's outgoing calls to the other processes, made from the main thread through fresh
// proxies. A failed call is traced and forgotten.

// How long a call of the main thread (a push of the table, a status, a quit) waits for its
// answer. Every process answers these at once and does the work later, so a peer that does not
// answer in this time hangs, or is another program on its port; the main thread, which a stop
// and the restarts need, is held up no longer than this by each one.
constexpr int kGQXWCallTimeoutSeconds = 5;
// Gives a proxy (a gSOAP context) those limits for connecting, sending and receiving.
template <class Proxy>
void GQXWLimitCallTime(Proxy& proxy, int seconds = kGQXWCallTimeoutSeconds) {
  proxy.connect_timeout = proxy.recv_timeout = proxy.send_timeout = seconds;
}

// Asks every running component to quit: engine, cleaner, folder input monitor, each library
// processor, library process manager, logger. Monitors learn of it through the status.
void SendQuitMessagesToAllComponents();
// Tells one monitor instance the watchdog status, what the list means and the display string
// ids of the processes concerned. A status outside 0 to 4 goes as Running; a kind other than 0
// as ProcessesWaitingFor. True when the call succeeded.
bool SendWatchdogStatusUpdatesToMonitor(const GBuffer& instanceID, int status, int typeProcesses,
                                        const GTable<int32_t>& processNameStringIDs);
// The same to every monitor instance of the running-services table, in table order.
void SendWatchdogStatusUpdatesToMonitors(int status, int typeProcesses, const GTable<int32_t>& processNameStringIDs);

// At the most detailed debug level: the caller's name, the time and the running-services table.
void TraceRunningServicesInDetail(const char* caller);

// Reports a failed call: "Failed: " and the fault text to the debug log, and event 40331000
// ("%1 failed (%2)") with what (a string id) and the fault text on one line.
void WriteFailedEvent(int32_t whatStringID, const GString& faultText);
