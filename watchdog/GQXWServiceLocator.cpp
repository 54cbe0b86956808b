/*
 * Records where each service listens, under which process and user, and pushes that table to the
 * registered services when it changes. A change is first checked against the caller's user, the
 * name, the configured places and the table's limits; then the handle map and the process-wide
 * running-services table are updated together, and the push comes last. Handles in mProcesses stay
 * bound to one process and tell whether an entry's process still runs. Ended entries are dropped
 * before each push, so peers get a table that has just been cleaned up.
 */
#include "watchdog/GQXWServiceLocator.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <vector>

#include "GQXCSoapH.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/holder/GAutoPtr.h"
#include "base/process/GExternalProcess.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/holder/GRangeList.h"
#include "base/prefs/GPrefsStore.h"
#include "base/process/GProcessServices.h"
#include "base/system/GSystem.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCLProxy.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCRunningService.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/frame/GQXCServiceNames.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXEProxy.h"
#include "soap/frame/GQXFIMProxy.h"
#include "soap/frame/GQXLPMProxy.h"
#include "soap/frame/GQXLPProxy.h"
#include "soap/frame/GQXLogProxy.h"
#include "soap/frame/GQXMUProxy.h"
#include "watchdog/GQXWGlobals.h"
#include "watchdog/GQXWSoapCalls.h"
#include "watchdog/GQXWProcessMonitor.h"

namespace {

const char kLoopback[] = "127.0.0.1";
constexpr long kRootUser = 0;

// One row of the defaults. The range is text for GRangeList, either "first-last" or a single port
// such as "50700".
struct DefaultLocation {
  const char* serviceName;
  const char* instanceID;
  const char* range;
};

// No two ranges share a port, and none reaches the watchdog's own 50700 or the ports after it
// (50701-50899), which are left for the watchdogs of further servers ("-w"); the processors lie
// below every other range (AddLibProcessorLocations). The monitor's callback range (50100-50199)
// is kept by the monitor's own locator.
const DefaultLocation kDefaults[] = {
    {GQXCServiceNames::kEngine, "", "50000-50099"},
    {GQXCServiceNames::kFolderInputMonitor, "", "50200-50299"},
    {GQXCServiceNames::kCleaner, "", "50300-50399"},
    {GQXCServiceNames::kLogger, "", "50400-50499"},
    {GQXCServiceNames::kLibProcessManager, "", "50500-50599"},
    {GQXCServiceNames::kLibProcessScheduler, "", "50600-50699"},
    {GQXCServiceNames::kJobManager, "", "50900-50999"},
    {GQXCServiceNames::kLibProcessor, "VC", "51000-51099"},
    {GQXCServiceNames::kWatchDog, "", "50700"},
};

void Trace(const char* operation, const GBuffer& serviceName, const GBuffer& instanceID) {
  GQXCDebugStream::Get() << operation << " " << serviceName << " " << instanceID << std::endl;
}

// The table as it is now: a push still waiting for a peer is replaced by the next one.
template <class Proxy>
void Push(const char* serviceName, const GBuffer& instanceID, GAutoPtr<Proxy> proxy,
          const std::shared_ptr<const GQXCRunningServicesWire>& wire, const GString& failure) {
  // The posted call captures the shared pointer by value, so the table outlives the function that
  // built it. All peers of one push read the same const copy, and nothing may change it after
  // posting.
  GQXWPostCall(GBuffer(serviceName), instanceID, "UpdateRunningServices", std::move(proxy), failure, 0,
               [wire](Proxy& made) {
                 int unused = 0;
                 return made.UpdateRunningServices(*wire, unused);
               });
}

// Ends the message with the instance id and " :", so a failed push names its peer: for the
// processor "p1" the text closes with "LibProcessor p1 :".
GString InstanceFailure(const char* text, const GBuffer& instanceID) {
  GString failure(text);
  failure += GString::FromUTF8(instanceID.CStr(), instanceID.Length());
  failure += GString(" :");
  return failure;
}

// Without a process monitor the answer is false, so pushes still go out while none is installed.
bool IsQuitting() {
  GQXWProcessMonitor* monitor = GetProcessMonitor();
  return monitor != nullptr && monitor->IsQuitting();
}

}  // namespace

GQXWServiceLocator::GQXWServiceLocator(GPrefsStore* settings, GPrefsStore* session, int watchdogPort)
    : GQXCPrefsServiceLocator(settings, session),
      mWatchdogPort(watchdogPort),
      mOwnUser(GSystem::GetUserID()),
      mOwnProcessID(0) {
  // Without process services the id stays 0, which IsEntryProcessRunning never takes for the
  // watchdog's own process.
  if (GProcessServices* processes = GGetProcessServices()) mOwnProcessID = processes->GetCurrentProcessID();
  for (const DefaultLocation& location : kDefaults)
    AddPossibleListenLocation(GBuffer(location.serviceName), GBuffer(location.instanceID), GString(kLoopback),
                              GRangeList(GString(location.range)));
}

GQXWServiceLocator::~GQXWServiceLocator() = default;

// Gives the processors "p1" to "p<count>" adjoining port blocks of equal size. With a first port F
// and N ports each, p1 gets F to F+N-1 and p2 starts at F+N, so no two blocks overlap. A count of
// 0 adds nothing.
void GQXWServiceLocator::AddLibProcessorLocations(int count) {
  for (int k = 1; k <= count; ++k) {
    GBuffer instance("p");
    instance += GBuffer(k);
    const int first = kLibProcessorFirstPort + kLibProcessorPorts * (k - 1);
    GString range(first);
    range += GString("-");
    range += GString(first + kLibProcessorPorts - 1);
    AddPossibleListenLocation(GBuffer(GQXCServiceNames::kLibProcessor), instance, GString(kLoopback),
                              GRangeList(range));
  }
}

void GQXWServiceLocator::GetPossibleListenLocations(const GBuffer& serviceName, const GBuffer& instanceID,
                                                    GString& ipAddress, int& port, GRangeList& portRange) {
  // A watchdog on another port answers for itself with exactly that port: started on 50701, it
  // returns port 50701 and a range of only 50701, whatever the stored settings say. Other
  // services, and a watchdog name with an instance id, take the stored places.
  if (mWatchdogPort != kWatchdogPort && instanceID.IsEmpty() &&
      GBufferEqual(serviceName, GBuffer(GQXCServiceNames::kWatchDog))) {
    ipAddress = GString(kLoopback);
    port = mWatchdogPort;
    portRange = GRangeList(GString(mWatchdogPort));
    return;
  }
  GQXCPrefsServiceLocator::GetPossibleListenLocations(serviceName, instanceID, ipAddress, port, portRange);
}

// Calls from inside the watchdog act as its own user. The refusal result is dropped here; a caller
// that needs it uses SetListenLocationFor.
void GQXWServiceLocator::SetListenLocation(const GBuffer& serviceName, const GBuffer& instanceID,
                                           const GString& ipAddress, int port, int processID) {
  SetListenLocationFor(mOwnUser, serviceName, instanceID, ipAddress, port, processID);
}

// A proxy location wins over the running-services table. When the table has no entry, or the
// entry's process has ended, the function returns without assigning the outputs from it, so the
// caller should set them to recognisable values first.
void GQXWServiceLocator::GetConnectLocation(const GBuffer& serviceName, const GBuffer& instanceID,
                                            GString& ipAddress, int& port) {
  if (GetProxyLocation(serviceName, instanceID, ipAddress, port)) return;
  GQXCRunningServices* services = GetRunningServices();
  GQXCRunningService entry;
  if (services == nullptr || !services->Find(serviceName, instanceID, entry)) return;
  // The watched processes' entries go when their process ends; a monitor's (or one a caller
  // registered) is checked here, through the handle that stays bound to its process.
  if (!IsEntryProcessRunning(HandleKey(serviceName, instanceID), entry.mProcessID)) return;
  ipAddress = entry.mIPAddress;
  port = entry.mCurrentPort;
}

// The port is passed on but not used: ServiceStartedFor leaves that parameter unnamed, and the
// entry's port comes from SetListenLocationFor.
void GQXWServiceLocator::ServiceStarted(const GBuffer& serviceName, const GBuffer& instanceID, int port) {
  ServiceStartedFor(mOwnUser, serviceName, instanceID, port);
}

void GQXWServiceLocator::ServiceStopped(const GBuffer& serviceName, const GBuffer& instanceID) {
  ServiceStoppedFor(mOwnUser, serviceName, instanceID);
}

// Registers or replaces an entry on behalf of callerUser. False means the check refused the change
// and nothing was stored. The order matters: handle and table entry are in place before the push,
// which first drops entries whose process has ended and then sends what is left.
bool GQXWServiceLocator::SetListenLocationFor(long callerUser, const GBuffer& serviceName, const GBuffer& instanceID,
                                              const GString& ipAddress, int port, int processID,
                                              const std::shared_ptr<GExternalProcess>& process) {
  Trace("GQXWServiceLocator::SetListenLocation", serviceName, instanceID);
  if (!MayChangeEntry(serviceName, instanceID, callerUser)) return false;
  // Only the places of the configured services are asked for again after a restart; a monitor's
  // place is kept by the monitor itself, so its entries leave nothing behind in the session file.
  if (IsConfigured(serviceName, instanceID))
    GQXCPrefsServiceLocator::SetListenLocation(serviceName, instanceID, ipAddress, port, processID);
  const std::string key = HandleKey(serviceName, instanceID);
  // A handle is kept only when it belongs to the process being registered. Otherwise the old one
  // is erased, so that a handle of the service's previous process cannot answer for the new one;
  // IsEntryProcessRunning opens a fresh handle when it next needs one.
  if (process != nullptr && process->GetProcessID() == processID)
    mProcesses[key] = process;
  else
    mProcesses.erase(key);
  if (GQXCRunningServices* services = GetRunningServices()) {
    GQXCRunningService entry;
    entry.mProcessID = processID;
    entry.mCurrentPort = port;
    entry.mIPAddress = ipAddress;
    // The caller becomes the owner, and CheckChange later lets only this user or root change the
    // entry.
    entry.mUserID = callerUser;
    services->Set(serviceName, instanceID, entry);
  }
  SendServiceStatusUpdates();
  return true;
}

// Stores nothing: the place was registered by SetListenLocationFor, and a start only makes the
// watchdog push the table again. The caller needs the same permission as for a change.
bool GQXWServiceLocator::ServiceStartedFor(long callerUser, const GBuffer& serviceName, const GBuffer& instanceID,
                                           int) {
  Trace("GQXWServiceLocator::ServiceStarted", serviceName, instanceID);
  if (!MayChangeEntry(serviceName, instanceID, callerUser)) return false;
  SendServiceStatusUpdates();
  return true;
}

// Removes the handle and the table entry together. For a service without an entry CheckChange
// applies the limits for new entries, so a stop can be refused with kTableFull.
bool GQXWServiceLocator::ServiceStoppedFor(long callerUser, const GBuffer& serviceName, const GBuffer& instanceID) {
  Trace("GQXWServiceLocator::ServiceStopped", serviceName, instanceID);
  if (!MayChangeEntry(serviceName, instanceID, callerUser)) return false;
  mProcesses.erase(HandleKey(serviceName, instanceID));
  if (GQXCRunningServices* services = GetRunningServices()) services->Remove(serviceName, instanceID);
  // During a quit the services stop one after another, and a push for each would go to peers that
  // are ending too.
  if (!IsQuitting()) SendServiceStatusUpdates();
  return true;
}

// Judges only the form of the names, without looking at settings or the table. The service must be
// one of the listed names; an empty instance id is allowed. For example "p1" passes, while "p 1"
// gives kBadInstanceID because of the space.
GQXWServiceLocator::Refusal GQXWServiceLocator::CheckName(const GBuffer& serviceName, const GBuffer& instanceID) {
  static const char* const kNames[] = {
      GQXCServiceNames::kWatchDog,           GQXCServiceNames::kEngine,        GQXCServiceNames::kJobManager,
      GQXCServiceNames::kLibProcessScheduler, GQXCServiceNames::kCleaner,      GQXCServiceNames::kFolderInputMonitor,
      GQXCServiceNames::kLibProcessManager,  GQXCServiceNames::kLibProcessor, GQXCServiceNames::kLogger,
      GQXCServiceNames::kMonitor};
  bool known = false;
  for (const char* name : kNames) known = known || GBufferEqual(serviceName, GBuffer(name));
  if (!known) return kUnknownService;
  if (instanceID.Length() > kMaxInstanceIDBytes) return kBadInstanceID;
  for (int i = 0; i < instanceID.Length(); ++i) {
    // std::isalnum is undefined for negative values, which bytes above 127 would be where char is
    // signed.
    const unsigned char c = static_cast<unsigned char>(instanceID.Data()[i]);
    if (!std::isalnum(c) && std::strchr(".-_@$", c) == nullptr) return kBadInstanceID;
  }
  return kAllowed;
}

// A service instance counts as configured when the settings hold a non-empty port range for it.
// Without a settings store nothing is configured, and CheckChange then accepts only monitors.
bool GQXWServiceLocator::IsConfigured(const GBuffer& serviceName, const GBuffer& instanceID) const {
  GPrefsStore* settings = GetSettingsStore();
  return settings != nullptr &&
         !settings->GetValue(GBuffer(kGroup), MakeKey(serviceName, " PortRange", instanceID)).IsEmpty();
}

// The tests run from the caller to the form of the name, then the configuration, then the table;
// the first that fails gives the reason. An existing entry is decided by ownership alone, and the
// limits apply only to new ones.
GQXWServiceLocator::Refusal GQXWServiceLocator::CheckChange(const GBuffer& serviceName, const GBuffer& instanceID,
                                                            long callerUser) const {
  if (callerUser < 0) return kUnknownCaller;
  const Refusal form = CheckName(serviceName, instanceID);
  if (form != kAllowed) return form;
  // Monitors come and go with instance ids that the settings do not list, so they skip the
  // configuration test and are held to the counts below instead.
  const bool monitor = GBufferEqual(serviceName, GBuffer(GQXCServiceNames::kMonitor));
  if (!monitor && !IsConfigured(serviceName, instanceID)) return kUnknownInstance;
  GQXCRunningServices* services = GetRunningServices();
  if (services == nullptr) return kAllowed;
  GQXCRunningService entry;
  if (services->Find(serviceName, instanceID, entry)) {
    // An entry with a negative user has no recorded owner and counts as the watchdog's own. If the
    // watchdog runs as user 1000, such an entry may be changed by 1000 and by root, but user 1001
    // gets kOtherUser.
    const long owner = entry.mUserID < 0 ? mOwnUser : entry.mUserID;
    return callerUser == kRootUser || owner == callerUser ? kAllowed : kOtherUser;
  }
  // Existing entries have returned above, so a full table still lets a service replace its own
  // entry.
  if (services->GetServices().Count() >= kMaxEntries) return kTableFull;
  if (!monitor) return kAllowed;
  // Counts the monitors in one pass, those of this caller and those of all users, with the same
  // rule for entries without an owner. Root has no exemption here.
  int ofUser = 0;
  int all = 0;
  GHashTableIterator<GQXCServiceKey, GQXCRunningService> it(services->GetServices());
  while (it.Next()) {
    if (!GBufferEqual(it.Key().GetServiceName(), serviceName)) continue;
    ++all;
    const long owner = it.Value().mUserID < 0 ? mOwnUser : it.Value().mUserID;
    if (owner == callerUser) ++ofUser;
  }
  // The test is >= because the new entry is not counted yet: a user who already has
  // kMaxMonitorsPerUser monitors is refused the next one. The user's own limit is reported first
  // when both are reached.
  if (ofUser >= kMaxMonitorsPerUser) return kTooManyOfUser;
  if (all >= kMaxMonitors) return kTooManyOfService;
  return kAllowed;
}

bool GQXWServiceLocator::MayChangeEntry(const GBuffer& serviceName, const GBuffer& instanceID, long callerUser) const {
  return CheckChange(serviceName, instanceID, callerUser) == kAllowed;
}

// Turns a refusal into a message that starts with the operation; kAllowed gives an empty string.
std::string GQXWServiceLocator::RefusalText(Refusal refusal, const char* operation, const GBuffer& serviceName,
                                            const GBuffer& instanceID) {
  // The caller's own bytes are shown only as far as they are plain and short.
  auto shown = [](const GBuffer& bytes) {
    std::string text;
    for (int i = 0; i < bytes.Length() && i < kMaxInstanceIDBytes; ++i) {
      const unsigned char c = static_cast<unsigned char>(bytes.Data()[i]);
      // Bytes outside printable ASCII become '?', so "a", a newline and "b" are shown as "a?b" and
      // cannot break the message's line.
      text += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
    }
    if (bytes.Length() > kMaxInstanceIDBytes) text += "...";
    return "\"" + text + "\"";
  };
  std::string text = std::string(operation) + ": ";
  switch (refusal) {
    case kAllowed:
      return std::string();
    case kUnknownCaller:
      return text + "the calling user is unknown";
    case kUnknownService:
      return text + "unknown service name " + shown(serviceName);
    case kBadInstanceID:
      return text + "the instance id must be at most " + std::to_string(kMaxInstanceIDBytes) +
             " letters, digits or \".-_@$\"";
    case kUnknownInstance:
      return text + "no place is configured for the service " + shown(serviceName) + " with the instance id " +
             shown(instanceID);
    case kTableFull:
      return text + "the table of running services is full (" + std::to_string(kMaxEntries) + " entries)";
    case kTooManyOfUser:
      return text + "this user already has " + std::to_string(kMaxMonitorsPerUser) + " entries of " +
             shown(serviceName);
    case kTooManyOfService:
      return text + "there are already " + std::to_string(kMaxMonitors) + " entries of " + shown(serviceName);
    case kOtherUser:
      return text + "another user registered this service";
  }
  // Reached only by a value that has no case above; the text is then just the operation and its
  // colon.
  return text;
}

// Joins both names into one map key. Without the separator "ab" with "c" and "a" with "bc" would
// share a key. The explicit lengths copy the bytes without relying on a terminator, and an empty
// buffer's data pointer is not used.
std::string GQXWServiceLocator::HandleKey(const GBuffer& serviceName, const GBuffer& instanceID) {
  std::string key(serviceName.IsEmpty() ? "" : serviceName.Data(), static_cast<size_t>(serviceName.Length()));
  key += '\n';
  key.append(instanceID.IsEmpty() ? "" : instanceID.Data(), static_cast<size_t>(instanceID.Length()));
  return key;
}

// Tells whether an entry's process still runs, and keeps mProcesses up to date on the way: it may
// drop a handle, or open and store one. Callers must not hold an iterator to this key across the
// call.
bool GQXWServiceLocator::IsEntryProcessRunning(const std::string& key, int processID) {
  // The watchdog needs no handle to know that it runs itself. The test for > 0 keeps an unknown
  // own id of 0 from matching an entry without a process.
  if (processID == mOwnProcessID && processID > 0) return true;
  auto held = mProcesses.find(key);
  // The entry has moved to another process since the handle was stored. With a handle for 4100 and
  // an entry for 4200, the handle goes and one for 4200 is opened below.
  if (held != mProcesses.end() && held->second->GetProcessID() != processID) {
    mProcesses.erase(held);
    held = mProcesses.end();
  }
  if (held == mProcesses.end()) {
    // An entry kept from before (the session file of an earlier watchdog) or set in this process
    // without a handle: its process is held from now on, if it still runs.
    if (processID <= 0) return false;
    try {
      held = mProcesses.emplace(key, std::make_shared<GExternalProcess>(processID)).first;
    } catch (const GException&) {
      // A process that cannot be opened counts as ended.
      return false;
    }
  }
  if (held->second->IsRunning()) return true;
  mProcesses.erase(held);
  return false;
}

// Drops the entries whose process has ended and returns whether there were any. It sends no push
// itself, which lets SendServiceStatusUpdates call it without recursion.
bool GQXWServiceLocator::RemoveEndedEntries() {
  GQXCRunningServices* services = GetRunningServices();
  if (services == nullptr) return false;
  const GQXWProcessMonitor* monitor = GetProcessMonitor();
  // The keys are collected first and removed after the loop, because removing them here would
  // change the table under its iterator.
  GTable<GQXCServiceKey> ended;
  std::map<std::string, std::shared_ptr<GExternalProcess>> kept;
  {
    GHashTableIterator<GQXCServiceKey, GQXCRunningService> it(services->GetServices());
    while (it.Next()) {
      const int pid = it.Value().mProcessID;
      const std::string key = HandleKey(it.Key().GetServiceName(), it.Key().GetInstanceID());
      // Entries of watched processes stay without a test, since they leave the table when the
      // process monitor sees their process end. A handle they already have is carried over.
      if (monitor != nullptr && pid > 0 && monitor->IsWatchedProcessID(pid)) {
        auto held = mProcesses.find(key);
        if (held != mProcesses.end()) kept.insert(*held);
        continue;
      }
      if (!IsEntryProcessRunning(key, pid)) {
        ended.Append(it.Key());
        continue;
      }
      // Looked up only after the check, which may have just stored a new handle. The watchdog's
      // own entries can pass the check without one.
      auto held = mProcesses.find(key);
      if (held != mProcesses.end()) kept.insert(*held);
    }
  }
  // Handles of entries that left the table some other way go too.
  mProcesses.swap(kept);
  for (const GQXCServiceKey& key : ended) {
    GQXCDebugStream::Get() << "GQXWServiceLocator: the process of " << key.GetServiceName() << " "
                           << key.GetInstanceID() << " has ended" << std::endl;
    services->Remove(key.GetServiceName(), key.GetInstanceID());
    // The outbox knows its peers by the same service and instance names, so it is told of each
    // entry that leaves.
    if (GQXCOutbox* outbox = GetWatchdogOutbox())
      outbox->Forget(GQXWPeerName(key.GetServiceName(), key.GetInstanceID()));
  }
  return ended.Count() > 0;
}

// Cleans the table outside a push and tells the peers only if something was removed. During a quit
// the entries still go and the result is still true, but no push follows.
bool GQXWServiceLocator::DropEndedEntries() {
  GQXWServiceLocator* locator = GetWatchdogServiceLocator();
  if (locator == nullptr || !locator->RemoveEndedEntries()) return false;
  if (!IsQuitting()) SendServiceStatusUpdates();
  return true;
}

bool GQXWServiceLocator::IsServicePlace(const GString& ipAddress, int port) {
  return ipAddress == GString(kLoopback) && IsServicePort(port);
}

bool GQXWServiceLocator::IsServicePort(int port) { return port >= 1 && port <= 65535; }

void GQXWServiceLocator::SendServiceStatusUpdates() {
  // A process that has ended is neither sent the table nor kept in it: its port may be another
  // program's by now.
  if (GQXWServiceLocator* locator = GetWatchdogServiceLocator()) locator->RemoveEndedEntries();
  TraceRunningServicesInDetail("GQXWSoapCalls::SendServiceStatusUpdatesToAllComponents");
  GQXCDebugStream::Get() << "GQXWServiceLocator::SendServiceStatusUpdates()" << std::endl;
  GQXCRunningServices* services = GetRunningServices();
  GQXCProxyManager* proxies = GetProxyManager();
  // Ended entries are already gone by now, even when there is nothing to push with.
  if (services == nullptr || proxies == nullptr) return;
  // The table is converted once, after the cleanup, and then shared as const by all the pushes
  // below, so each peer gets the same state.
  auto wire = std::make_shared<GQXCRunningServicesWire>();
  GQXCRunningServices::RunningServicesToSoap(services->GetServices(), *wire);
  const std::shared_ptr<const GQXCRunningServicesWire> table = wire;
  const GBuffer none;
  const char* const prefix = "GQXWSoapCalls::SendServiceStatusUpdatesToAllComponents for ";
  auto failure = [prefix](const char* name) { return GStringConcat(GString(prefix), GString(name)); };
  // Only services with an entry are sent the table, so no proxy is requested for one that is not
  // registered. JobManager and LibProcessScheduler entries travel in the table but get no push of
  // their own here.
  if (services->Contains(GBuffer(GQXCServiceNames::kEngine), none))
    Push(GQXCServiceNames::kEngine, none, proxies->GetEngineProxy(), table, failure("Engine "));
  if (services->Contains(GBuffer(GQXCServiceNames::kLogger), none))
    Push(GQXCServiceNames::kLogger, none, proxies->GetLoggerProxy(), table, failure("Logger "));
  if (services->Contains(GBuffer(GQXCServiceNames::kFolderInputMonitor), none))
    Push(GQXCServiceNames::kFolderInputMonitor, none, proxies->GetFolderInputMonitorProxy(), table,
         failure("FolderInputMonitor "));
  if (services->Contains(GBuffer(GQXCServiceNames::kCleaner), none))
    Push(GQXCServiceNames::kCleaner, none, proxies->GetCleanerProxy(), table, failure("Cleaner "));
  // Monitors and processors can have several instances, so their ids are read from the table and
  // each gets its own proxy and push. With p1 and p2 registered, two processor pushes go out.
  GTable<GBuffer> monitors;
  services->GetInstanceIDs(GBuffer(GQXCServiceNames::kMonitor), monitors);
  for (int i = 0; i < monitors.Count(); ++i)
    Push(GQXCServiceNames::kMonitor, monitors[i], proxies->GetMonitorProxy(monitors[i]), table,
         InstanceFailure("GQXWSoapCalls::SendServiceStatusUpdatesToAllComponents for MonitorUI ", monitors[i]));
  if (services->Contains(GBuffer(GQXCServiceNames::kLibProcessManager), none))
    Push(GQXCServiceNames::kLibProcessManager, none, proxies->GetLibProcessManagerProxy(), table,
         failure("LibProcessMgr "));
  GTable<GBuffer> processors;
  services->GetInstanceIDs(GBuffer(GQXCServiceNames::kLibProcessor), processors);
  for (int i = 0; i < processors.Count(); ++i)
    Push(GQXCServiceNames::kLibProcessor, processors[i], proxies->GetLibProcessorProxy(processors[i]), table,
         InstanceFailure("GQXWSoapCalls::SendServiceStatusUpdatesToAllComponents for LibProcessor ", processors[i]));
}

// Null when no service locator is installed or the installed one is of another type, so callers
// must test the result.
GQXWServiceLocator* GetWatchdogServiceLocator() { return dynamic_cast<GQXWServiceLocator*>(GetServiceLocator()); }
