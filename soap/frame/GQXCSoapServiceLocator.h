#pragma once

#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "soap/frame/GQXCServiceLocator.h"

// The locator of every server process but the watchdog: each operation is one call to the
// watchdog's locator service (GQXW) on a fresh proxy. The watchdog is reached at the address and
// port given here (the process's "-w" option), and a question for the watchdog's own location is
// answered with them without a call.
class GQXCSoapServiceLocator : public GQXCServiceLocator {
 public:
  static constexpr int kDefaultWatchdogPort = 50700;

  GQXCSoapServiceLocator(const GBuffer& watchdogServiceName, const GString& watchdogAddress, int watchdogPort);
  ~GQXCSoapServiceLocator() override;

  // A failed call answers an empty address, port -1 and an empty range.
  void GetPossibleListenLocations(const GBuffer& serviceName, const GBuffer& instanceID, GString& ipAddress,
                                  int& port, GRangeList& portRange) override;
  // A failed call raises GQXCgSoapException.
  void SetListenLocation(const GBuffer& serviceName, const GBuffer& instanceID, const GString& ipAddress, int port,
                         int processID) override;
  // A failed call answers an empty address and port -1.
  void GetConnectLocation(const GBuffer& serviceName, const GBuffer& instanceID, GString& ipAddress,
                          int& port) override;
  // A failed call raises GQXCgSoapException.
  void ServiceStarted(const GBuffer& serviceName, const GBuffer& instanceID, int port) override;
  // A failed call is ignored.
  void ServiceStopped(const GBuffer& serviceName, const GBuffer& instanceID) override;

  int GetWatchdogPort() const { return mWatchdogPort; }

 private:
  GBuffer mWatchdogServiceName;
  GString mWatchdogAddress;
  int mWatchdogPort;
};
