#include "watchdog/GQXWSoapServer.h"

#include <string>

#include "base/file/GFileSystem.h"
#include "base/holder/GRangeList.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/system/GSystem.h"
#include "base/system/GVersionInfo.h"
#include "base/thread/GCriticalSectionLock.h"
#include "base/time/GDateTime.h"
#include "server/GQXCMainLoop.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCFunctionRequest.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCLogRequest.h"
#include "soap/frame/GQXCMethodRequestList.h"
#include "soap/frame/GQXCServiceLocator.h"
#include "soap/frame/GQXCServiceNames.h"
#include "soap/frame/GQXCSoapText.h"
#include "watchdog/GQXWGlobals.h"
#include "watchdog/GQXWPreferences.h"
#include "watchdog/GQXWProcessMonitor.h"
#include "watchdog/GQXWDumpDebugInfo.h"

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

void RunSetListenLocation(const GBuffer& serviceName, const GBuffer& instanceID, const GString& address, int port,
                          int processID) {
  if (GQXCServiceLocator* locator = GetServiceLocator())
    locator->SetListenLocation(serviceName, instanceID, address, port, processID);
}

void RunServiceStarted(const GBuffer& serviceName, const GBuffer& instanceID, int port) {
  if (GQXCServiceLocator* locator = GetServiceLocator()) locator->ServiceStarted(serviceName, instanceID, port);
}

void RunServiceStopped(const GBuffer& serviceName, const GBuffer& instanceID) {
  if (GQXCServiceLocator* locator = GetServiceLocator()) locator->ServiceStopped(serviceName, instanceID);
}

void RunSetPreferences(const GBuffer& sender, const GString& userLanguage, const GString& engineLanguage,
                       int numberOfLibProcessors) {
  SetWatchdogPreferences(sender, userLanguage, engineLanguage, numberOfLibProcessors);
}

}  // namespace

int GQXWSoapService::Quit(bool, int&) {
  GQXCMethodRequestList* list = new GQXCMethodRequestList;
  list->Append(ArrivalTrace("SoapMethodQuit::Run "));
  GQXCOwnedPtr quit = MakeFunctionRequest(&RunMonitorOperation, static_cast<int>(eQuit));
  list->Append(quit);
  Enqueue(list);
  return SOAP_OK;
}

int GQXWSoapService::GetPossibleListenLocations(const std::string& inServiceName, const std::string& inInstanceID,
                                                GQXCSoap::GQXWgSoapGetPossibleListenLocations& outRecord) {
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
}

int GQXWSoapService::SetListenLocation(const std::string& inServiceName, const std::string& inInstanceID,
                                       const std::string& inIPAddress, int inPort, int inProcessID, int&) {
  // A place no client could connect to would only hide the service's real one.
  if (inPort < 1 || inPort > 65535) return soap_senderfault("SetListenLocation: the port is not 1 to 65535", nullptr);
  Enqueue(MakeFunctionRequest(&RunSetListenLocation, Name(inServiceName), Name(inInstanceID), ToString(inIPAddress),
                              inPort, inProcessID));
  return SOAP_OK;
}

int GQXWSoapService::GetConnectLocation(const std::string& inServiceName, const std::string& inInstanceID,
                                        GQXCSoap::GQXWgSoapGetConnectLocation& outRecord) {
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
}

int GQXWSoapService::ServiceStarted(const std::string& inServiceName, const std::string& inInstanceID, int inPort,
                                    int&) {
  Enqueue(MakeFunctionRequest(&RunServiceStarted, Name(inServiceName), Name(inInstanceID), inPort));
  return SOAP_OK;
}

int GQXWSoapService::ServiceStopped(const std::string& inServiceName, const std::string& inInstanceID, int&) {
  Enqueue(MakeFunctionRequest(&RunServiceStopped, Name(inServiceName), Name(inInstanceID)));
  return SOAP_OK;
}

int GQXWSoapService::IsRunningAsLoginItem(GQXCSoap::GQXWgSoapIsRunningAsLoginItem& outRecord) {
  GString user;
  {
    GCriticalSectionLock hold(GetProcessCriticalSection());
    if (!GSystem::GetUserName(user)) user = GString();
  }
  if (user.UnitLength() > kMaxUserNameLength) user = user.Mid(0, kMaxUserNameLength);
  outRecord.mRunningAsLoginItem = false;
  outRecord.mLogInUser = FromString(user);
  return SOAP_OK;
}

int GQXWSoapService::RestartWatchedProcesses(int&) {
  GQXCMethodRequestList* list = new GQXCMethodRequestList;
  list->Append(ArrivalTrace("SoapMethodRestartWatchedProcesses Start: "));
  GQXCOwnedPtr restart = MakeFunctionRequest(&RunMonitorOperation, static_cast<int>(eRestart));
  list->Append(restart);
  list->Append(ArrivalTrace("SoapMethodRestartWatchedProcesses stop: "));
  Enqueue(list);
  return SOAP_OK;
}

int GQXWSoapService::TerminateWatchedProcesses(int&) {
  Enqueue(MakeFunctionRequest(&RunMonitorOperation, static_cast<int>(eTerminate)));
  return SOAP_OK;
}

int GQXWSoapService::SetPreferences(const GQXCSoap::GQXCgSoapWatchDogPreferences& inPrefs, int&) {
  Enqueue(MakeFunctionRequest(&RunSetPreferences, Name(inPrefs.mSender), ToString(inPrefs.mUserLanguage),
                              ToString(inPrefs.mEngineLanguage), inPrefs.mNumberOfConcurrentFilesToProcess));
  return SOAP_OK;
}

int GQXWSoapService::DumpDebugInfo(const std::string& inLogFolderPath, GQXCSoap::GQXCTriState inSetFileLoggingEnabled,
                                   int&) {
  // Off and On pass as they are; anything else changes nothing.
  const int triState = inSetFileLoggingEnabled == GQXCSoap::eGQXCTriState_Off  ? 0
                       : inSetFileLoggingEnabled == GQXCSoap::eGQXCTriState_On ? 2
                                                                               : 1;
  // The dump writes into the folder the caller names, so it must be a real folder given in full.
  const GPathName folder(ToString(inLogFolderPath));
  if (inLogFolderPath.empty() || inLogFolderPath[0] != '/' || !GFolderExists(folder))
    return soap_senderfault("DumpDebugInfo: the log folder must be an absolute path of an existing folder", nullptr);
  GCriticalSectionLock hold(GetProcessCriticalSection());
  GQXWDumpDebugInfo(ToString(inLogFolderPath), triState);
  return SOAP_OK;
}

int GQXWSoapService::GetVersionInfo(GQXCSoap::GQXgSoapVersionInfo& outRecord) {
  // The record answers for itself; it is made before the server starts and never changes.
  const GVersionInfo* version = GVersionInfo::Get();
  outRecord.mMajor = version != nullptr ? version->GetMajorVersion() : 0;
  outRecord.mMinor = version != nullptr ? version->GetMinorVersion() / 100 : 0;
  return SOAP_OK;
}

int GQXWSoapService::Ping(GQXCSoap::GQXCgSoapControlEnum& outPong) {
  outPong = GQXCSoap::eGQXCgSoapControl_Pong;
  return SOAP_OK;
}

GQXWSoapServer::GQXWSoapServer() : GQXCgSoapServer<GQXWSoapService>(GBuffer(GQXCServiceNames::kWatchDog), GBuffer()) {}
