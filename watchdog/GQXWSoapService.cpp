#include "watchdog/GQXWSoapService.h"

#include <exception>
#include <memory>
#include <string>

#include "base/error/GException.h"
#include "base/file/GFileSystem.h"
#include "base/holder/GRangeList.h"
#include "base/path/GPathName.h"
#include "base/process/GExternalProcess.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/system/GSystem.h"
#include "base/system/GVersionInfo.h"
#include "base/thread/GCriticalSectionLock.h"
#include "base/time/GDateTime.h"
#include "server/GQXCMainLoop.h"
#include "soap/frame/GQXCCallerAccess.h"
#include "soap/frame/GQXCDumpFolder.h"
#include "soap/frame/GQXCEnumMappers.h"
#include "soap/frame/GQXCServedOperation.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCFunctionRequest.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCLogRequest.h"
#include "soap/frame/GQXCMethodRequestList.h"
#include "soap/frame/GQXCServiceLocator.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXCgSoapConnection.h"
#include "watchdog/GQXWGlobals.h"
#include "watchdog/GQXWPreferences.h"
#include "watchdog/GQXWDumpDebugInfo.h"
#include "watchdog/GQXWProcessMonitor.h"
#include "watchdog/GQXWServiceLocator.h"

namespace {

using GQXCSoapText::FromString;
using GQXCSoapText::ToString;

// The longest account name the answer carries.
constexpr int kMaxUserNameLength = 255;

GBuffer Name(const std::string& bytes) { return GBuffer(bytes.data(), static_cast<int>(bytes.size())); }

void Enqueue(GQXCOwnedPtr request) {
  if (GQXCActivationQueue* queue = GetActivationQueue()) queue->Enqueue(request);
}

void Enqueue(GQXCMethodRequest* request) {
  if (GQXCActivationQueue* queue = GetActivationQueue())
    queue->Enqueue(request);
  else
    delete request;
}

// A trace line with the moment the call arrived, written when the queued work runs.
GQXCLogRequest* ArrivalTrace(const char* text) {
  GString date;
  GDateTime().ToPdfDateString(date);
  GQXCLogRequest* trace = new GQXCLogRequest;
  *trace << text << date << "\n";
  return trace;
}

// The process monitor is looked up when the request runs: it is the runner's, and a request
// never outlives the runner's queue.
enum MonitorOperation { eQuit, eRestart, eTerminate };

void RunMonitorOperation(int operation) {
  GQXWProcessMonitor* monitor = GetProcessMonitor();
  if (monitor == nullptr) return;
  switch (operation) {
    case eQuit:
      monitor->Quit();
      break;
    case eRestart:
      monitor->RestartWatchedProcesses();
      break;
    default:
      monitor->TerminateWatchedProcesses();
      break;
  }
}

// The locator decides again on the main thread: an entry may have changed hands since the call
// was answered.
void RunSetListenLocation(long caller, const GBuffer& serviceName, const GBuffer& instanceID, const GString& address,
                          int port, int processID, const std::shared_ptr<GExternalProcess>& process) {
  if (GQXWServiceLocator* locator = GetWatchdogServiceLocator())
    locator->SetListenLocationFor(caller, serviceName, instanceID, address, port, processID, process);
}

void RunServiceStarted(long caller, const GBuffer& serviceName, const GBuffer& instanceID, int port) {
  if (GQXWServiceLocator* locator = GetWatchdogServiceLocator())
    locator->ServiceStartedFor(caller, serviceName, instanceID, port);
}

void RunServiceStopped(long caller, const GBuffer& serviceName, const GBuffer& instanceID) {
  if (GQXWServiceLocator* locator = GetWatchdogServiceLocator())
    locator->ServiceStoppedFor(caller, serviceName, instanceID);
}

// Why the caller's user may not change the service's entry, answered at once. The answer never
// waits for the main lock: while the main thread holds it (a restart pass, a quit) the change is
// queued with only its name checked here, and the main thread decides when it runs the request,
// as it does for every queued change.
GQXWServiceLocator::Refusal CheckChange(long caller, const GBuffer& serviceName, const GBuffer& instanceID) {
  const GQXWServiceLocator::Refusal form = GQXWServiceLocator::CheckName(serviceName, instanceID);
  if (form != GQXWServiceLocator::kAllowed) return form;
  GCriticalSection& lock = GetProcessCriticalSection();
  if (!lock.TryEnter()) return GQXWServiceLocator::kAllowed;
  GQXWServiceLocator* locator = GetWatchdogServiceLocator();
  // Without a locator (start-up, end) the queued request does nothing.
  const GQXWServiceLocator::Refusal refusal =
      locator != nullptr ? locator->CheckChange(serviceName, instanceID, caller) : GQXWServiceLocator::kAllowed;
  lock.Leave();
  return refusal;
}

int Refuse(soap* context, const char* operation, GQXWServiceLocator::Refusal refusal, const GBuffer& serviceName,
           const GBuffer& instanceID) {
  const std::string text = GQXWServiceLocator::RefusalText(refusal, operation, serviceName, instanceID);
  return soap_sender_fault(context, text.c_str(), nullptr);
}

// The registering process as the caller's own, held from the moment its id was checked so that a
// process that takes the id over later is never taken for it; null when the id is not the
// caller's process (another's, one that ended, 0, 1).
std::shared_ptr<GExternalProcess> HoldCallerProcess(int processID) {
  if (processID <= 0) return nullptr;
  try {
    auto process = std::make_shared<GExternalProcess>(processID);
    if (!GQXCgSoapConnection::IsCallerProcess(processID) || !process->IsRunning()) return nullptr;
    return process;
  } catch (const GException&) {
    return nullptr;
  }
}

void RunSetPreferences(const GBuffer& sender, const GString& userLanguage, const GString& engineLanguage,
                       int numberOfLibProcessors) {
  SetWatchdogPreferences(sender, userLanguage, engineLanguage, numberOfLibProcessors);
}

}  // namespace

int GQXWSoapService::Quit(bool, int&) {
  return GQXCServed(this, "Quit", [] {
    GQXCMethodRequestList* list = new GQXCMethodRequestList;
    list->Append(ArrivalTrace("SoapMethodQuit::Run "));
    GQXCOwnedPtr quit = MakeFunctionRequest(&RunMonitorOperation, static_cast<int>(eQuit));
    list->Append(quit);
    Enqueue(list);
    return SOAP_OK;
  });
}

int GQXWSoapService::GetPossibleListenLocations(const std::string& inServiceName, const std::string& inInstanceID,
                                                GQXCSoap::GQXWgSoapGetPossibleListenLocations& outRecord) {
  return GQXCServed(this, "GetPossibleListenLocations", [&] {
    GString address;
    int port = 0;
    GRangeList range;
    {
      GCriticalSectionLock hold(GetProcessCriticalSection());
      if (GQXCServiceLocator* locator = GetServiceLocator())
        locator->GetPossibleListenLocations(Name(inServiceName), Name(inInstanceID), address, port, range);
    }
    GString rangeText;
    range.Format(rangeText);
    outRecord.mIPAddress = FromString(address);
    outRecord.mPortNumber = port;
    outRecord.mPortNumberRange = FromString(rangeText);
    return SOAP_OK;
  });
}

int GQXWSoapService::SetListenLocation(const std::string& inServiceName, const std::string& inInstanceID,
                                       const std::string& inIPAddress, int inPort, int inProcessID, int&) {
  return GQXCServed(this, "SetListenLocation", [&] {
    // A place no client could connect to, or one off this machine, would only hide the
    // service's real one.
    const GString address = ToString(inIPAddress);
    if (!GQXWServiceLocator::IsServicePlace(address, inPort))
      return soap_senderfault("SetListenLocation: the place must be 127.0.0.1 and a port of 1 to 65535", nullptr);
    const long caller = GQXCgSoapConnection::GetCallerUser();
    const GBuffer serviceName = Name(inServiceName);
    const GBuffer instanceID = Name(inInstanceID);
    const GQXWServiceLocator::Refusal refusal = CheckChange(caller, serviceName, instanceID);
    if (refusal != GQXWServiceLocator::kAllowed)
      return Refuse(this, "SetListenLocation", refusal, serviceName, instanceID);
    // The entry lasts as long as the process it names, so that process must be the caller itself:
    // any other (a system process, one of another user) would keep the entry alive for good.
    const std::shared_ptr<GExternalProcess> process = HoldCallerProcess(inProcessID);
    if (process == nullptr) {
      const std::string text =
          "SetListenLocation: the process " + std::to_string(inProcessID) + " is not the calling process";
      return soap_senderfault(text.c_str(), nullptr);
    }
    Enqueue(MakeFunctionRequest(&RunSetListenLocation, caller, serviceName, instanceID, address, inPort, inProcessID,
                                process));
    return SOAP_OK;
  });
}

int GQXWSoapService::GetConnectLocation(const std::string& inServiceName, const std::string& inInstanceID,
                                        GQXCSoap::GQXWgSoapGetConnectLocation& outRecord) {
  return GQXCServed(this, "GetConnectLocation", [&] {
    GString address;
    int port = 0;
    {
      GCriticalSectionLock hold(GetProcessCriticalSection());
      if (GQXCServiceLocator* locator = GetServiceLocator())
        locator->GetConnectLocation(Name(inServiceName), Name(inInstanceID), address, port);
    }
    outRecord.mIPAddress = FromString(address);
    outRecord.mPortNumber = port;
    return SOAP_OK;
  });
}

int GQXWSoapService::ServiceStarted(const std::string& inServiceName, const std::string& inInstanceID, int inPort,
                                    int&) {
  return GQXCServed(this, "ServiceStarted", [&] {
    if (!GQXWServiceLocator::IsServicePort(inPort))
      return soap_senderfault("ServiceStarted: the port is not 1 to 65535", nullptr);
    const long caller = GQXCgSoapConnection::GetCallerUser();
    const GBuffer serviceName = Name(inServiceName);
    const GBuffer instanceID = Name(inInstanceID);
    const GQXWServiceLocator::Refusal refusal = CheckChange(caller, serviceName, instanceID);
    if (refusal != GQXWServiceLocator::kAllowed)
      return Refuse(this, "ServiceStarted", refusal, serviceName, instanceID);
    Enqueue(MakeFunctionRequest(&RunServiceStarted, caller, serviceName, instanceID, inPort));
    return SOAP_OK;
  });
}

int GQXWSoapService::ServiceStopped(const std::string& inServiceName, const std::string& inInstanceID, int&) {
  return GQXCServed(this, "ServiceStopped", [&] {
    const long caller = GQXCgSoapConnection::GetCallerUser();
    const GBuffer serviceName = Name(inServiceName);
    const GBuffer instanceID = Name(inInstanceID);
    const GQXWServiceLocator::Refusal refusal = CheckChange(caller, serviceName, instanceID);
    if (refusal != GQXWServiceLocator::kAllowed)
      return Refuse(this, "ServiceStopped", refusal, serviceName, instanceID);
    Enqueue(MakeFunctionRequest(&RunServiceStopped, caller, serviceName, instanceID));
    return SOAP_OK;
  });
}

int GQXWSoapService::IsRunningAsLoginItem(GQXCSoap::GQXWgSoapIsRunningAsLoginItem& outRecord) {
  return GQXCServed(this, "IsRunningAsLoginItem", [&] {
    GString user;
    {
      GCriticalSectionLock hold(GetProcessCriticalSection());
      if (!GSystem::GetUserName(user)) user = GString();
    }
    if (user.UnitLength() > kMaxUserNameLength) user = user.Mid(0, kMaxUserNameLength);
    outRecord.mRunningAsLoginItem = false;
    outRecord.mLogInUser = FromString(user);
    return SOAP_OK;
  });
}

int GQXWSoapService::RestartWatchedProcesses(int&) {
  return GQXCServed(this, "RestartWatchedProcesses", [] {
    GQXCMethodRequestList* list = new GQXCMethodRequestList;
    list->Append(ArrivalTrace("SoapMethodRestartWatchedProcesses Start: "));
    GQXCOwnedPtr restart = MakeFunctionRequest(&RunMonitorOperation, static_cast<int>(eRestart));
    list->Append(restart);
    list->Append(ArrivalTrace("SoapMethodRestartWatchedProcesses stop: "));
    Enqueue(list);
    return SOAP_OK;
  });
}

int GQXWSoapService::TerminateWatchedProcesses(int&) {
  return GQXCServed(this, "TerminateWatchedProcesses", [] {
    Enqueue(MakeFunctionRequest(&RunMonitorOperation, static_cast<int>(eTerminate)));
    return SOAP_OK;
  });
}

int GQXWSoapService::SetPreferences(const GQXCSoap::GQXCgSoapWatchDogPreferences& inPrefs, int&) {
  return GQXCServed(this, "SetPreferences", [&] {
    Enqueue(MakeFunctionRequest(&RunSetPreferences, Name(inPrefs.mSender), ToString(inPrefs.mUserLanguage),
                                ToString(inPrefs.mEngineLanguage), inPrefs.mNumberOfConcurrentFilesToProcess));
    return SOAP_OK;
  });
}

int GQXWSoapService::DumpDebugInfo(const std::string& inLogFolderPath, GQXCSoap::GQXCTriState inSetFileLoggingEnabled,
                                   int&) {
  return GQXCServed(this, "DumpDebugInfo", [&] {
    // The dump writes into the folder the caller names, so it must be a real folder given in full.
    GString folder;
    const int refused = GQXCCheckDumpFolder(this, inLogFolderPath, folder);
    if (refused != SOAP_OK) return refused;
    // Off and On pass as they are; anything else changes nothing.
    const int triState = SoapToEnumTriState(inSetFileLoggingEnabled);
    // Takes the process lock itself, and only for its own report: the relayed calls run without
    // it, so a peer that hangs holds up this caller alone.
    GQXWDumpDebugInfo(folder, triState);
    return SOAP_OK;
  });
}

int GQXWSoapService::GetVersionInfo(GQXCSoap::GQXgSoapVersionInfo& outRecord) {
  return GQXCServed(this, "GetVersionInfo", [&] {
    // The record answers for itself; it is made before the server starts and never changes.
    const GVersionInfo* version = GVersionInfo::Get();
    outRecord.mMajor = version != nullptr ? version->GetMajorVersion() : 0;
    outRecord.mMinor = version != nullptr ? version->GetMinorVersion() / 100 : 0;
    return SOAP_OK;
  });
}

int GQXWSoapService::Ping(GQXCSoap::GQXCgSoapControlEnum& outPong) {
  outPong = GQXCSoap::eGQXCgSoapControl_Pong;
  return SOAP_OK;
}
