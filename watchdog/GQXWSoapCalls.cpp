/*
 * Tells the other components what the watchdog wants of them: it asks them to quit and keeps the
 * monitors informed of its status and the number of concurrent files. The senders look up their
 * targets in the running-services table, take a proxy from the proxy manager and hand both to
 * GQXWPostCall with a small function that makes the actual call. Reports come back through a
 * locked queue, filled by GQXWQueueReport and emptied by GQXWRunReports on the main thread. The
 * functions that take the last leave of the monitors or drop silent ones also consult the outbox
 * installed with SetWatchdogOutbox.
 */
#include "watchdog/GQXWSoapCalls.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "GQXCSoapH.h"
#include "base/debug/GQXCDebugLevelScope.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/holder/GAutoPtr.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/time/GDateTime.h"
#include "common/log/GQXCLogSupport.h"
#include "common/message/GQXCDataString.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCLProxy.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/frame/GQXCScheduler.h"
#include "soap/frame/GQXCServiceNames.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXEProxy.h"
#include "soap/frame/GQXFIMProxy.h"
#include "soap/frame/GQXLPMProxy.h"
#include "soap/frame/GQXLPProxy.h"
#include "soap/frame/GQXLogProxy.h"
#include "soap/frame/GQXMUProxy.h"
#include "watchdog/GQXWServiceLocator.h"

namespace {

// "%1 failed (%2)"
constexpr int32_t kFailedEvent = 40331000;
// "Sending the new number of concurrent files to one or more UIs"
constexpr int32_t kSendingConcurrentFiles = 40900010;

// The keys of the calls: a newer call of a key replaces an older one not yet sent.
const char kQuitKey[] = "Quit";
const char kStatusKey[] = "UpdateWatchdogStatus";
const char kConcurrentFilesKey[] = "UpdateConcurrentFiles";

// Owned here: SetWatchdogOutbox deletes the previous outbox when another one, or null, takes its
// place.
GQXCOutbox* gOutbox = nullptr;
// True only while an outbox is installed and no replacement is under way. It is atomic, so it can
// be read without touching the pointer.
std::atomic<bool> gOutboxOpen{false};

// The reports of the outbox's workers, for the main thread. Never freed: a worker left to end
// by itself after the outbox's end may still report.
struct Reports {
  // Guards both lists; hold it only to add or to swap, not while writing to a log.
  std::mutex lock;
  std::vector<std::array<std::string, 2>> traces;
  // The string id of what failed, which is never 0 here, and the fault's text.
  std::vector<std::pair<int32_t, std::string>> events;
};
Reports& PendingReports() {
  static Reports* reports = new Reports;
  return *reports;
}

// Looks for the entry without an instance id, so it suits only services that run once. Processors
// and monitors are found through GetInstanceIDs instead.
bool IsRunning(const GQXCRunningServices& services, const char* name) {
  return services.Contains(GBuffer(name), GBuffer());
}

// A component that hangs does not hold up the quit of the others, each of which has a worker of
// its own: the process monitor ends it when it has not quit in time.
template <class Proxy>
void Quit(const char* serviceName, const GBuffer& instanceID, GAutoPtr<Proxy> proxy, const GString& failure) {
  // The proxy's ownership moves into the posted call. The 0 means no event string id, unlike the
  // call in SendConcurrentFilesToMonitor.
  GQXWPostCall(GBuffer(serviceName), instanceID, kQuitKey, std::move(proxy), failure, 0, [](Proxy& made) {
    int unused = 0;
    return made.Quit(unused);
  });
}

// Status 1 has no case of its own: it and any number outside 0 to 4 are sent as Running.
GQXCSoap::GQXCWatchdogEnums_WatchdogStatus StatusToSoap(int status) {
  switch (status) {
    case 0:
      return GQXCSoap::eGQXCWatchdogEnums_WatchdogStatus_Starting;
    case 2:
      return GQXCSoap::eGQXCWatchdogEnums_WatchdogStatus_Quitting;
    case 3:
      return GQXCSoap::eGQXCWatchdogEnums_WatchdogStatus_QuittingBeforeRestart;
    case 4:
      return GQXCSoap::eGQXCWatchdogEnums_WatchdogStatus_Quit;
    default:
      return GQXCSoap::eGQXCWatchdogEnums_WatchdogStatus_Running;
  }
}

}  // namespace

void TraceRunningServicesInDetail(const char* caller) {
  GQXCDebugStream& trace = GQXCDebugStream::Get();
  // Leaves before the table is walked unless the configured level is the highest, so calling this
  // on every send costs little otherwise.
  if (trace.GetConfiguredLevel() < GQXCDebugStream::kMaxLevel) return;
  GQXCDebugLevelScope level(trace, GQXCDebugStream::kMaxLevel);
  trace << caller << " " << GDateTime() << std::endl;
  GQXCRunningServices* services = GetRunningServices();
  if (services == nullptr) return;
  GHashTableIterator<GQXCServiceKey, GQXCRunningService> it(services->GetServices());
  while (it.Next())
    trace << "ServiceName: " << it.Key().GetServiceName() << " - InstanceID: " << it.Key().GetInstanceID()
          << " - ProcessID: " << it.Value().mProcessID << " - Port: " << it.Value().mCurrentPort << std::endl;
}

// Posts one quit for each component found in the table and does not wait for their ends, so the
// closing trace line says only that the posting is over. Monitors get no quit here. Without a
// table or a proxy manager only the trace lines are written.
void SendQuitMessagesToAllComponents() {
  TraceRunningServicesInDetail("GQXWSoapCalls::SendQuitMessagesToAllComponents");
  GQXCDebugStream& trace = GQXCDebugStream::Get();
  trace << "GQXWSoapCalls::SendQuitMessagesToAllComponents start: " << GDateTime() << std::endl;
  GQXCRunningServices* services = GetRunningServices();
  GQXCProxyManager* proxies = GetProxyManager();
  if (services != nullptr && proxies != nullptr) {
    const GBuffer none;
    if (IsRunning(*services, GQXCServiceNames::kEngine))
      Quit(GQXCServiceNames::kEngine, none, proxies->GetEngineProxy(),
           "GQXWSoapCalls::SendQuitMessagesToAllComponents: error for engine: ");
    if (IsRunning(*services, GQXCServiceNames::kCleaner))
      Quit(GQXCServiceNames::kCleaner, none, proxies->GetCleanerProxy(),
           "GQXWSoapCalls::SendQuitMessagesToAllComponents: error for cleaner: ");
    if (IsRunning(*services, GQXCServiceNames::kFolderInputMonitor))
      Quit(GQXCServiceNames::kFolderInputMonitor, none, proxies->GetFolderInputMonitorProxy(),
           "GQXWSoapCalls::SendQuitMessagesToAllComponents: error for folder input monitor: ");
    GTable<GBuffer> processors;
    // Processors have one entry per instance, so each id gets its own proxy, its own call and a
    // failure text naming it: "p2" gives "error for lib processor p2:".
    services->GetInstanceIDs(GBuffer(GQXCServiceNames::kLibProcessor), processors);
    for (int i = 0; i < processors.Count(); ++i) {
      GString failure("GQXWSoapCalls::SendQuitMessagesToAllComponents: error for lib processor ");
      failure += GString::FromUTF8(processors[i].CStr(), processors[i].Length());
      failure += GString(":");
      Quit(GQXCServiceNames::kLibProcessor, processors[i], proxies->GetLibProcessorProxy(processors[i]), failure);
    }
    if (IsRunning(*services, GQXCServiceNames::kLibProcessManager))
      Quit(GQXCServiceNames::kLibProcessManager, none, proxies->GetLibProcessManagerProxy(),
           "GQXWSoapCalls::SendQuitMessagesToAllComponents: error for lib process manager: ");
    if (IsRunning(*services, GQXCServiceNames::kLogger))
      Quit(GQXCServiceNames::kLogger, none, proxies->GetLoggerProxy(),
           "GQXWSoapCalls::SendQuitMessagesToAllComponents: error for logger: ");
  }
  trace << "GQXWSoapCalls::SendQuitMessagesToAllComponents stop:" << GDateTime() << std::endl;
}

// Without a proxy manager this returns before posting and does not call done, so a caller waiting
// for done needs a time limit of its own, as SendLastStatusToMonitors has.
void SendWatchdogStatusUpdatesToMonitor(const GBuffer& instanceID, int status, int typeProcesses,
                                        const GTable<int32_t>& processNameStringIDs, GQXCOutbox::Done done) {
  GQXCProxyManager* proxies = GetProxyManager();
  if (proxies == nullptr) return;
  // The ids are copied because the posted function can run after the caller's table is gone;
  // SendLastStatusToMonitors passes a temporary one.
  std::vector<int> ids;
  ids.reserve(processNameStringIDs.Count());
  for (int i = 0; i < processNameStringIDs.Count(); ++i) ids.push_back(processNameStringIDs[i]);
  const GQXCSoap::GQXCWatchdogEnums_TypeProcesses type =
      typeProcesses == 0 ? GQXCSoap::eGQXCWatchdogEnums_TypeProcesses_ProcessesInError
                         : GQXCSoap::eGQXCWatchdogEnums_TypeProcesses_ProcessesWaitingFor;
  const GQXCSoap::GQXCWatchdogEnums_WatchdogStatus wireStatus = StatusToSoap(status);
  // All status updates share one key, so a monitor that is slow to be reached may miss a status in
  // between but still gets the newest.
  GQXWPostCall(GBuffer(GQXCServiceNames::kMonitor), instanceID, kStatusKey, proxies->GetMonitorProxy(instanceID),
               GString("GQXWSoapCalls::SendWatchdogStatusUpdatesToMonitor: error: "), 0,
               [wireStatus, type, ids](GQXMUProxy& proxy) {
                 int unused = 0;
                 return proxy.UpdateWatchdogStatus(wireStatus, type, ids, unused);
               },
               std::move(done));
}

void SendWatchdogStatusUpdatesToMonitors(int status, int typeProcesses, const GTable<int32_t>& processNameStringIDs) {
  // A monitor that has ended is not called: its port may be another program's by now.
  GQXWServiceLocator::DropEndedEntries();
  TraceRunningServicesInDetail("GQXWSoapCalls::SendWatchdogStatusUpdatesToMonitors");
  GQXCRunningServices* services = GetRunningServices();
  if (services == nullptr) return;
  GTable<GBuffer> monitors;
  services->GetInstanceIDs(GBuffer(GQXCServiceNames::kMonitor), monitors);
  for (int i = 0; i < monitors.Count(); ++i)
    SendWatchdogStatusUpdatesToMonitor(monitors[i], status, typeProcesses, processNameStringIDs);
}

void SendConcurrentFilesToMonitor(const GBuffer& instanceID, int count) {
  GQXCProxyManager* proxies = GetProxyManager();
  if (proxies == nullptr) return;
  GQXWPostCall(GBuffer(GQXCServiceNames::kMonitor), instanceID, kConcurrentFilesKey,
               proxies->GetMonitorProxy(instanceID), GString("Failed: "), kSendingConcurrentFiles,
               [count](GQXMUProxy& proxy) {
                 int unused = 0;
                 return proxy.UpdateConcurrentFiles(count, unused);
               });
}

// Blocks the caller until every monitor called has had an outcome, good or bad, or until
// kGQXWLastStatusSeconds have passed. With no monitors to call it returns at once.
void SendLastStatusToMonitors(int status, int typeProcesses) {
  GQXWServiceLocator::DropEndedEntries();
  GQXCRunningServices* services = GetRunningServices();
  if (services == nullptr) return;
  GTable<GBuffer> monitors;
  services->GetInstanceIDs(GBuffer(GQXCServiceNames::kMonitor), monitors);
  struct Count {
    std::mutex lock;
    std::condition_variable done;
    int left = 0;
  };
  // Shared with the callbacks, since one may still arrive after the wait has timed out and this
  // function has returned.
  auto count = std::make_shared<Count>();
  GQXCOutbox* outbox = GetWatchdogOutbox();
  const GBuffer monitor(GQXCServiceNames::kMonitor);
  for (const GBuffer& instanceID : monitors) {
    // One that has not answered its last call would only hold up the end.
    if (outbox != nullptr && outbox->IsSetAside(GQXWPeerName(monitor, instanceID))) continue;
    {
      // Counted before the call is posted, so that a quick outcome cannot lower the count first.
      // The lock is released before posting, because the callback takes the same lock.
      std::lock_guard<std::mutex> hold(count->lock);
      ++count->left;
    }
    SendWatchdogStatusUpdatesToMonitor(instanceID, status, typeProcesses, GTable<int32_t>(),
                                       [count](GQXCOutbox::Outcome) {
                                         std::lock_guard<std::mutex> hold(count->lock);
                                         --count->left;
                                         count->done.notify_all();
                                       });
  }
  std::unique_lock<std::mutex> hold(count->lock);
  // The condition is tested before waiting and after each wake-up, so outcomes that came in during
  // the loop are not missed.
  count->done.wait_for(hold, std::chrono::duration<double>(kGQXWLastStatusSeconds),
                       [&count] { return count->left <= 0; });
}

// Returns true when at least one entry went, which tells the caller that the table has changed;
// this function does not send the table itself.
bool RemoveSilentMonitors() {
  GQXCOutbox* outbox = GetWatchdogOutbox();
  GQXCRunningServices* services = GetRunningServices();
  if (outbox == nullptr || services == nullptr) return false;
  const GBuffer monitor(GQXCServiceNames::kMonitor);
  GTable<GBuffer> monitors;
  // The ids are gathered in a separate list first, so entries can be removed from the table inside
  // the loop.
  services->GetInstanceIDs(monitor, monitors);
  bool removed = false;
  for (const GBuffer& instanceID : monitors) {
    const std::string peer = GQXWPeerName(monitor, instanceID);
    // A silence of exactly kGQXWSilentMonitorSeconds is already long enough for removal.
    if (outbox->SilentFor(peer) < std::chrono::seconds(kGQXWSilentMonitorSeconds)) continue;
    GQXCDebugStream::Get() << "GQXWSoapCalls: the monitor " << instanceID << " has not answered for "
                           << kGQXWSilentMonitorSeconds << " seconds and leaves the table" << std::endl;
    outbox->Forget(peer);
    services->Remove(monitor, instanceID);
    removed = true;
  }
  return removed;
}

GQXCOutbox* GetWatchdogOutbox() { return gOutbox; }

// Takes ownership of the outbox; null only ends the current one. Passing the installed outbox
// again changes nothing, which keeps it from being deleted while in use.
void SetWatchdogOutbox(GQXCOutbox* outbox) {
  if (outbox == gOutbox) return;
  GQXCOutbox* old = gOutbox;
  gOutbox = outbox;
  // Closed before the old outbox is deleted and opened only afterwards, so GQXWIsOutboxOpen
  // answers false throughout the old one's destruction, while GetWatchdogOutbox already returns
  // the new one.
  gOutboxOpen = false;
  delete old;
  gOutboxOpen = outbox != nullptr;
}

bool GQXWIsOutboxOpen() { return gOutboxOpen; }

// The line break keeps the two parts apart: "ab" with "c" and "a" with "bc" give different names.
// A service without an instance id still ends in the line break. Outbox lookups for a peer must
// use this same form.
std::string GQXWPeerName(const GBuffer& serviceName, const GBuffer& instanceID) {
  std::string peer(serviceName.IsEmpty() ? "" : serviceName.Data(), static_cast<size_t>(serviceName.Length()));
  peer += '\n';
  peer.append(instanceID.IsEmpty() ? "" : instanceID.Data(), static_cast<size_t>(instanceID.Length()));
  return peer;
}

// Can be called from any thread. An id of 0 queues a trace line; any other id queues an event, for
// which only the fault's text is kept. The main thread is woken after the lock is released, so it
// need not wait for it.
void GQXWQueueReport(const std::string& trace, int32_t eventStringID, const std::string& fault) {
  Reports& reports = PendingReports();
  {
    std::lock_guard<std::mutex> hold(reports.lock);
    if (eventStringID != 0)
      reports.events.emplace_back(eventStringID, fault);
    else
      reports.traces.push_back({trace, fault});
  }
  GQXCScheduler::WakeMainThread();
}

void GQXWRunReports() {
  Reports& reports = PendingReports();
  std::vector<std::array<std::string, 2>> traces;
  std::vector<std::pair<int32_t, std::string>> events;
  {
    std::lock_guard<std::mutex> hold(reports.lock);
    // Swapping empties the queue in one short step. The writing below then happens without the
    // lock, so workers can go on reporting meanwhile. Traces are written before events, whatever
    // order they were queued in.
    traces.swap(reports.traces);
    events.swap(reports.events);
  }
  for (const auto& trace : traces) GQXCDebugStream::Get() << trace[0].c_str() << std::endl;
  for (const auto& event : events)
    WriteFailedEvent(event.first, GString::FromUTF8(event.second.c_str(), static_cast<int>(event.second.size())));
}

void WriteFailedEvent(int32_t whatStringID, const GString& faultText) {
  GQXCDebugStream::Get() << "Failed: " << faultText << std::endl;
  // The event text is one line in the log views.
  GBuffer oneLine = faultText.ToUTF8();
  // Replacing single bytes is sound in UTF-8, where these two values never occur inside a longer
  // character. The length stays the same: "a\r\nb" becomes "a", two spaces and "b". The debug
  // stream above gets the text unchanged.
  for (int i = 0; i < oneLine.Length(); ++i)
    if (oneLine.Data()[i] == '\r' || oneLine.Data()[i] == '\n') oneLine.Data()[i] = ' ';
  GQXCDataString event(kFailedEvent);
  // The order matters: the string id fills %1, what failed, and the text added next fills %2, the
  // reason.
  event.AddStringID(whatStringID);
  event.AddString(GString::FromUTF8(oneLine.CStr(), oneLine.Length()));
  GQXCLogSupport::Log(event);
}
