#pragma once

#include "GQXCSoapWatchdogService.h"

// The GQXW operations. The locator's questions and the status questions are answered at once
// under the process lock (GetVersionInfo and Ping without it); every operation that changes
// something is queued for the main thread as a method request and answered before it runs.
// SetListenLocation, ServiceStarted and ServiceStopped act on behalf of the caller's user (the
// connection's peer). No exception leaves an operation: it becomes the caller's fault answer,
// since the frame would end the process for it and no caller may end supervision.
class GQXWSoapService : public GQXCSoap::WatchdogService {
 public:
  GQXWSoapService() = default;
  GQXWSoapService(const GQXWSoapService& other) = default;

  int Quit(bool inRemoveFromLoginItems, int& result) override;
  int GetPossibleListenLocations(const std::string& inServiceName, const std::string& inInstanceID,
                                 GQXCSoap::GQXWgSoapGetPossibleListenLocations& outRecord) override;
  int SetListenLocation(const std::string& inServiceName, const std::string& inInstanceID,
                        const std::string& inIPAddress, int inPort, int inProcessID, int& result) override;
  int GetConnectLocation(const std::string& inServiceName, const std::string& inInstanceID,
                         GQXCSoap::GQXWgSoapGetConnectLocation& outRecord) override;
  int ServiceStarted(const std::string& inServiceName, const std::string& inInstanceID, int inPort,
                     int& result) override;
  int ServiceStopped(const std::string& inServiceName, const std::string& inInstanceID, int& result) override;
  int IsRunningAsLoginItem(GQXCSoap::GQXWgSoapIsRunningAsLoginItem& outRecord) override;
  int RestartWatchedProcesses(int& result) override;
  int TerminateWatchedProcesses(int& result) override;
  int SetPreferences(const GQXCSoap::GQXCgSoapWatchDogPreferences& inPrefs, int& result) override;
  int DumpDebugInfo(const std::string& inLogFolderPath, GQXCSoap::GQXCTriState inSetFileLoggingEnabled,
                    int& result) override;
  int GetVersionInfo(GQXCSoap::GQXgSoapVersionInfo& outRecord) override;
  int Ping(GQXCSoap::GQXCgSoapControlEnum& outPong) override;
};
