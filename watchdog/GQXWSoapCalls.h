#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "base/container/GTable.h"
#include "base/holder/GAutoPtr.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXCOutbox.h"

// The watchdog's outgoing calls to the other processes, through fresh proxies made on the main
// thread and sent by the outbox, so the main thread never waits for a peer. A failed call is
// traced and forgotten.

// How long one call (a push of the table, a status, a quit) waits for its answer. Every process
// answers these at once and does the work later, so a peer that does not answer in this time
// hangs, or is another program on its port, and is set aside until it answers again.
constexpr int kGQXWCallTimeoutSeconds = 5;
// A monitor set aside this long is taken out of the table: a monitor that hangs for a minute is
// as good as gone, and each push would try it again.
constexpr int kGQXWSilentMonitorSeconds = 60;
// Gives a proxy (a gSOAP context) those limits for connecting, sending and receiving.
template <class Proxy>
void GQXWLimitCallTime(Proxy& proxy, int seconds = kGQXWCallTimeoutSeconds) {
  proxy.connect_timeout = proxy.recv_timeout = proxy.send_timeout = seconds;
}

// The watchdog's outbox, made with the proxy manager at start-up (null before and after): one
// worker per peer, so the main thread, which holds the process lock that the locator's answers,
// the check pass and a stop all need, never waits for a peer.
GQXCOutbox* GetWatchdogOutbox();
void SetWatchdogOutbox(GQXCOutbox* outbox);
// The outbox's name of a service's peer.
std::string GQXWPeerName(const GBuffer& serviceName, const GBuffer& instanceID);
// What a call reports (a trace line; with an event id also event 40331000 with the fault text)
// waits here for the main thread, which writes it at its next pass (GQXWRunReports).
void GQXWQueueReport(const std::string& trace, int32_t eventStringID, const std::string& fault);
void GQXWRunReports();
// False once the outbox has ended: a call its end left to finish by itself reports nothing, as
// the process may be tearing down what a report needs.
bool GQXWIsOutboxOpen();

// Sends one call to the service's peer through the watchdog's outbox (in place, when there is
// none). send(proxy) makes the call and gives gSOAP's result. Of each key only the newest call
// waits: a newer table or status replaces an older one not yet sent. A peer that could not be
// reached or did not answer in time is set aside until it answers again; a fault is an answer. A
// failure is traced with the text and the fault; with an event id it is also event 40331000.
template <class Proxy, class Send>
void GQXWPostCall(const GBuffer& serviceName, const GBuffer& instanceID, const char* key, GAutoPtr<Proxy> made,
                  const GString& failure, int32_t eventStringID, Send send,
                  GQXCOutbox::Done done = GQXCOutbox::Done()) {
  if (made.Get() == nullptr) return;
  GQXWLimitCallTime(*made);
  std::shared_ptr<Proxy> proxy(made.Release());
  const GBuffer failureBytes = failure.ToUTF8();
  std::string trace(failureBytes.IsEmpty() ? "" : failureBytes.Data(), static_cast<size_t>(failureBytes.Length()));
  GQXCOutbox::Call call = [proxy, trace, eventStringID, send]() {
    // Refused, cut off or no reply in time (SOAP_EOF, SOAP_TCP_ERROR) is no answer; anything else
    // came from the peer.
    const int result = send(*proxy);
    if (result == 0) return true;
    const bool answered = result != -1 && result != 28;
    if (!GQXWIsOutboxOpen()) return answered;
    const GBuffer fault = GQXCSoapText::FaultText(proxy.get()).ToUTF8();
    const std::string faultText(fault.IsEmpty() ? "" : fault.Data(), static_cast<size_t>(fault.Length()));
    GQXWQueueReport(trace + faultText, eventStringID, faultText);
    return answered;
  };
  if (GQXCOutbox* outbox = GetWatchdogOutbox()) {
    outbox->Post(GQXWPeerName(serviceName, instanceID), key, std::move(call), std::move(done));
    return;
  }
  const bool taken = call();
  if (done) done(taken ? GQXCOutbox::kTaken : GQXCOutbox::kFailed);
}

// Asks every running component to quit: engine, cleaner, folder input monitor, each library
// processor, library process manager, logger. Monitors learn of it through the status.
void SendQuitMessagesToAllComponents();
// Tells one monitor instance the watchdog status, what the list means and the display string
// ids of the processes concerned. A status outside 0 to 4 goes as Running; a kind other than 0
// as ProcessesWaitingFor.
void SendWatchdogStatusUpdatesToMonitor(const GBuffer& instanceID, int status, int typeProcesses,
                                        const GTable<int32_t>& processNameStringIDs,
                                        GQXCOutbox::Done done = GQXCOutbox::Done());
// The same to every monitor instance of the running-services table, in table order.
void SendWatchdogStatusUpdatesToMonitors(int status, int typeProcesses, const GTable<int32_t>& processNameStringIDs);
// The last status, Quit, to every monitor: waits at most kGQXWLastStatusSeconds for the calls,
// so a monitor that does not answer holds up the watchdog's end no longer.
void SendLastStatusToMonitors(int status, int typeProcesses);
constexpr double kGQXWLastStatusSeconds = 2.0;
// Tells one monitor instance the number of concurrent files; a failure is event 40331000 with
// 40900010 ("Sending the new number of concurrent files to one or more UIs").
void SendConcurrentFilesToMonitor(const GBuffer& instanceID, int count);
// Takes the monitors set aside for kGQXWSilentMonitorSeconds out of the table; true when any went.
// The table is not pushed.
bool RemoveSilentMonitors();

// At the most detailed debug level: the caller's name, the time and the running-services table.
void TraceRunningServicesInDetail(const char* caller);

// Reports a failed call: "Failed: " and the fault text to the debug log, and event 40331000
// ("%1 failed (%2)") with what (a string id) and the fault text on one line.
void WriteFailedEvent(int32_t whatStringID, const GString& faultText);
