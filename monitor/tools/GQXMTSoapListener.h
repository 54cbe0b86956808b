#pragma once

#include <memory>

#include "base/holder/GRangeList.h"
#include "base/string/GString.h"
#include "soap/frame/GQXCServiceLocator.h"

class GPrefsStore;
class GQXCPrefsServiceLocator;
class GQXCSoapServiceLocator;

// The monitor's service locator: where the monitor's own callback service may listen comes from
// the monitor's preferences ("Monitor" on 127.0.0.1, range "50100-50199"), and the place it got is
// kept in the session file; everything else is the watchdog's locator's answer.
//
// The callback service starts on a thread of its own, while the preferences belong to the main
// thread: the listen places are read on the main thread (Prepare, before each start), and the
// place the service reports is written by a request the main thread runs.
class GQXMTSoapListener : public GQXCServiceLocator {
 public:
  GQXMTSoapListener(GPrefsStore* settings, GPrefsStore* session, int watchdogPort);
  ~GQXMTSoapListener() override;

  // Reads the monitor's listen places from the preferences.
  void Prepare();

  void GetPossibleListenLocations(const GBuffer& serviceName, const GBuffer& instanceID, GString& ipAddress,
                                  int& port, GRangeList& portRange) override;
  void SetListenLocation(const GBuffer& serviceName, const GBuffer& instanceID, const GString& ipAddress, int port,
                         int processID) override;
  void GetConnectLocation(const GBuffer& serviceName, const GBuffer& instanceID, GString& ipAddress,
                          int& port) override;
  void ServiceStarted(const GBuffer& serviceName, const GBuffer& instanceID, int port) override;
  void ServiceStopped(const GBuffer& serviceName, const GBuffer& instanceID) override;

  // The main thread's end of SetListenLocation: records the place in the session file.
  void RecordListenLocation(const GBuffer& serviceName, const GBuffer& instanceID, const GString& ipAddress,
                            int port);

 private:
  std::unique_ptr<GQXCPrefsServiceLocator> mLocal;
  std::unique_ptr<GQXCSoapServiceLocator> mWatchdog;
  GString mAddress;
  int mPort;
  GRangeList mRange;
};
