#pragma once

#include "soap/frame/GQXCPrefsServiceLocator.h"

// The watchdog's locator: the system's directory of services. It hands every process its listen
// range (defaults in the settings store, group "ServiceLocations", written only where absent),
// records where each one listens in the session store and in the running-services table, and
// pushes that table to every component after each change.
class GQXWServiceLocator : public GQXCPrefsServiceLocator {
 public:
  static constexpr int kWatchdogPort = 50700;
  static constexpr int kLibProcessorFirstPort = 51100;
  static constexpr int kLibProcessorPorts = 100;

  // Neither store is owned. watchdogPort: where the watchdog itself serves; a port other than
  // 50700 (a test's) is answered for "WatchDog" without touching the stored range.
  GQXWServiceLocator(GPrefsStore* settings, GPrefsStore* session, int watchdogPort = kWatchdogPort);
  ~GQXWServiceLocator() override;

  // The ranges of the processing instances p1 to pcount.
  void AddLibProcessorLocations(int count);

  void GetPossibleListenLocations(const GBuffer& serviceName, const GBuffer& instanceID, GString& ipAddress,
                                  int& port, GRangeList& portRange) override;
  // Records the place, sets the running-services entry and pushes the table.
  void SetListenLocation(const GBuffer& serviceName, const GBuffer& instanceID, const GString& ipAddress, int port,
                         int processID) override;
  // Pushes the table.
  void ServiceStarted(const GBuffer& serviceName, const GBuffer& instanceID, int port) override;
  // Removes the entry; pushes the table unless the watchdog is quitting.
  void ServiceStopped(const GBuffer& serviceName, const GBuffer& instanceID) override;

  // Sends the running-services table to every component in it; failures are traced only.
  static void SendServiceStatusUpdates();

  int GetWatchdogPort() const { return mWatchdogPort; }

 private:
  int mWatchdogPort;
};

// The process's locator as the watchdog's own (null when another kind is installed).
GQXWServiceLocator* GetWatchdogServiceLocator();
