#include "watchdog/GQXWServiceLocator.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "GQXCSoapH.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/holder/GAutoPtr.h"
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

template <class Proxy>
void Push(GAutoPtr<Proxy> proxy, const GQXCRunningServicesWire& wire, const GString& failure) {
  int unused = 0;
  if (proxy->UpdateRunningServices(wire, unused) != SOAP_OK)
    GQXCDebugStream::Get() << failure << GQXCSoapText::FaultText(proxy.Get()) << std::endl;
}

GString InstanceFailure(const char* text, const GBuffer& instanceID) {
  GString failure(text);
  failure += GString::FromUTF8(instanceID.CStr(), instanceID.Length());
  failure += GString(" :");
  return failure;
}

bool IsQuitting() {
  GQXWProcessMonitor* monitor = GetProcessMonitor();
  return monitor != nullptr && monitor->IsQuitting();
}

}  // namespace

GQXWServiceLocator::GQXWServiceLocator(GPrefsStore* settings, GPrefsStore* session, int watchdogPort)
    : GQXCPrefsServiceLocator(settings, session), mWatchdogPort(watchdogPort), mOwnUser(GSystem::GetUserID()) {
  for (const DefaultLocation& location : kDefaults)
    AddPossibleListenLocation(GBuffer(location.serviceName), GBuffer(location.instanceID), GString(kLoopback),
                              GRangeList(GString(location.range)));
}

GQXWServiceLocator::~GQXWServiceLocator() = default;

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
  if (mWatchdogPort != kWatchdogPort && instanceID.IsEmpty() &&
      GBufferEqual(serviceName, GBuffer(GQXCServiceNames::kWatchDog))) {
    ipAddress = GString(kLoopback);
    port = mWatchdogPort;
    portRange = GRangeList(GString(mWatchdogPort));
    return;
  }
  GQXCPrefsServiceLocator::GetPossibleListenLocations(serviceName, instanceID, ipAddress, port, portRange);
}

void GQXWServiceLocator::SetListenLocation(const GBuffer& serviceName, const GBuffer& instanceID,
                                           const GString& ipAddress, int port, int processID) {
  SetListenLocationFor(mOwnUser, serviceName, instanceID, ipAddress, port, processID);
}

void GQXWServiceLocator::GetConnectLocation(const GBuffer& serviceName, const GBuffer& instanceID,
                                            GString& ipAddress, int& port) {
  if (GetProxyLocation(serviceName, instanceID, ipAddress, port)) return;
  GQXCRunningServices* services = GetRunningServices();
  GQXCRunningService entry;
  if (services == nullptr || !services->Find(serviceName, instanceID, entry)) return;
  // The watched processes' entries go when their process ends; a monitor's (or one a caller
  // registered) is checked here.
  if (entry.mProcessID > 0) {
    GProcessServices* processes = GGetProcessServices();
    if (processes != nullptr && !processes->IsProcessRunning(entry.mProcessID)) return;
  }
  ipAddress = entry.mIPAddress;
  port = entry.mCurrentPort;
}

void GQXWServiceLocator::ServiceStarted(const GBuffer& serviceName, const GBuffer& instanceID, int port) {
  ServiceStartedFor(mOwnUser, serviceName, instanceID, port);
}

void GQXWServiceLocator::ServiceStopped(const GBuffer& serviceName, const GBuffer& instanceID) {
  ServiceStoppedFor(mOwnUser, serviceName, instanceID);
}

bool GQXWServiceLocator::SetListenLocationFor(long callerUser, const GBuffer& serviceName, const GBuffer& instanceID,
                                              const GString& ipAddress, int port, int processID) {
  Trace("GQXWServiceLocator::SetListenLocation", serviceName, instanceID);
  if (!MayChangeEntry(serviceName, instanceID, callerUser)) return false;
  GQXCPrefsServiceLocator::SetListenLocation(serviceName, instanceID, ipAddress, port, processID);
  if (GQXCRunningServices* services = GetRunningServices()) {
    GQXCRunningService entry;
    entry.mProcessID = processID;
    entry.mCurrentPort = port;
    entry.mIPAddress = ipAddress;
    entry.mUserID = callerUser;
    services->Set(serviceName, instanceID, entry);
  }
  SendServiceStatusUpdates();
  return true;
}

bool GQXWServiceLocator::ServiceStartedFor(long callerUser, const GBuffer& serviceName, const GBuffer& instanceID,
                                           int) {
  Trace("GQXWServiceLocator::ServiceStarted", serviceName, instanceID);
  if (!MayChangeEntry(serviceName, instanceID, callerUser)) return false;
  SendServiceStatusUpdates();
  return true;
}

bool GQXWServiceLocator::ServiceStoppedFor(long callerUser, const GBuffer& serviceName, const GBuffer& instanceID) {
  Trace("GQXWServiceLocator::ServiceStopped", serviceName, instanceID);
  if (!MayChangeEntry(serviceName, instanceID, callerUser)) return false;
  if (GQXCRunningServices* services = GetRunningServices()) services->Remove(serviceName, instanceID);
  if (!IsQuitting()) SendServiceStatusUpdates();
  return true;
}

bool GQXWServiceLocator::IsKeptName(const GBuffer& serviceName, const GBuffer& instanceID) {
  static const char* const kNames[] = {
      GQXCServiceNames::kWatchDog,           GQXCServiceNames::kEngine,        GQXCServiceNames::kJobManager,
      GQXCServiceNames::kLibProcessScheduler, GQXCServiceNames::kCleaner,      GQXCServiceNames::kFolderInputMonitor,
      GQXCServiceNames::kLibProcessManager,  GQXCServiceNames::kLibProcessor, GQXCServiceNames::kLogger,
      GQXCServiceNames::kMonitor};
  bool known = false;
  for (const char* name : kNames) known = known || GBufferEqual(serviceName, GBuffer(name));
  if (!known || instanceID.Length() > kMaxInstanceIDBytes) return false;
  for (int i = 0; i < instanceID.Length(); ++i) {
    const unsigned char c = static_cast<unsigned char>(instanceID.Data()[i]);
    if (!std::isalnum(c) && std::strchr(".-_@$", c) == nullptr) return false;
  }
  return true;
}

bool GQXWServiceLocator::IsKeptEntry(const GBuffer& serviceName, const GBuffer& instanceID) const {
  if (!IsKeptName(serviceName, instanceID)) return false;
  GQXCRunningServices* services = GetRunningServices();
  if (services != nullptr && services->Contains(serviceName, instanceID)) return true;
  if (services != nullptr && services->GetServices().Count() >= kMaxEntries) return false;
  if (GPrefsStore* session = GetSessionStore()) {
    GTable<GBuffer> keys;
    session->GetKeys(GBuffer(kGroup), keys);
    const GBuffer own = MakeKey(serviceName, " PortNumber", instanceID);
    bool stored = false;
    for (int i = 0; i < keys.Count() && !stored; ++i) stored = GBufferEqual(keys[i], own);
    if (!stored && keys.Count() >= kMaxSessionKeys) return false;
  }
  return true;
}

bool GQXWServiceLocator::MayChangeEntry(const GBuffer& serviceName, const GBuffer& instanceID, long callerUser) const {
  if (callerUser < 0 || !IsKeptEntry(serviceName, instanceID)) return false;
  if (callerUser == kRootUser) return true;
  GQXCRunningServices* services = GetRunningServices();
  GQXCRunningService entry;
  if (services == nullptr || !services->Find(serviceName, instanceID, entry)) return true;
  const long owner = entry.mUserID < 0 ? mOwnUser : entry.mUserID;
  return owner == callerUser;
}

bool GQXWServiceLocator::IsServicePlace(const GString& ipAddress, int port) {
  return ipAddress == GString(kLoopback) && IsServicePort(port);
}

bool GQXWServiceLocator::IsServicePort(int port) { return port >= 1 && port <= 65535; }

void GQXWServiceLocator::SendServiceStatusUpdates() {
  TraceRunningServicesInDetail("GQXWSoapCalls::SendServiceStatusUpdatesToAllComponents");
  GQXCDebugStream::Get() << "GQXWServiceLocator::SendServiceStatusUpdates()" << std::endl;
  GQXCRunningServices* services = GetRunningServices();
  GQXCProxyManager* proxies = GetProxyManager();
  if (services == nullptr || proxies == nullptr) return;
  GQXCRunningServicesWire wire;
  GQXCRunningServices::RunningServicesToSoap(services->GetServices(), wire);
  const GBuffer none;
  const char* const prefix = "GQXWSoapCalls::SendServiceStatusUpdatesToAllComponents for ";
  auto failure = [prefix](const char* name) { return GStringConcat(GString(prefix), GString(name)); };
  if (services->Contains(GBuffer(GQXCServiceNames::kEngine), none))
    Push(proxies->GetEngineProxy(), wire, failure("Engine "));
  if (services->Contains(GBuffer(GQXCServiceNames::kLogger), none))
    Push(proxies->GetLoggerProxy(), wire, failure("Logger "));
  if (services->Contains(GBuffer(GQXCServiceNames::kFolderInputMonitor), none))
    Push(proxies->GetFolderInputMonitorProxy(), wire, failure("FolderInputMonitor "));
  if (services->Contains(GBuffer(GQXCServiceNames::kCleaner), none))
    Push(proxies->GetCleanerProxy(), wire, failure("Cleaner "));
  GTable<GBuffer> monitors;
  services->GetInstanceIDs(GBuffer(GQXCServiceNames::kMonitor), monitors);
  for (int i = 0; i < monitors.Count(); ++i)
    Push(proxies->GetMonitorProxy(monitors[i]), wire,
         InstanceFailure("GQXWSoapCalls::SendServiceStatusUpdatesToAllComponents for MonitorUI ", monitors[i]));
  if (services->Contains(GBuffer(GQXCServiceNames::kLibProcessManager), none))
    Push(proxies->GetLibProcessManagerProxy(), wire, failure("LibProcessMgr "));
  GTable<GBuffer> processors;
  services->GetInstanceIDs(GBuffer(GQXCServiceNames::kLibProcessor), processors);
  for (int i = 0; i < processors.Count(); ++i)
    Push(proxies->GetLibProcessorProxy(processors[i]), wire,
         InstanceFailure("GQXWSoapCalls::SendServiceStatusUpdatesToAllComponents for LibProcessor ", processors[i]));
}

GQXWServiceLocator* GetWatchdogServiceLocator() { return dynamic_cast<GQXWServiceLocator*>(GetServiceLocator()); }
