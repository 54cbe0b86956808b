#pragma once

#include <memory>
#include <string>
#include <vector>

// The watchdog's locator service as tests need it: it answers GetPossibleListenLocations from the
// locations it was given, records every SetListenLocation, ServiceStarted and ServiceStopped, and
// answers GetConnectLocation from what was reported. It serves on 127.0.0.1 (a free port unless
// one is given) on a thread of its own, one connection after another.
class GQXCFakeWatchdog {
 public:
  struct Report {
    std::string operation;  // "SetListenLocation", "ServiceStarted", "ServiceStopped"
    std::string serviceName;
    std::string instanceID;
    std::string address;
    int port = 0;
    int processID = 0;
  };

  explicit GQXCFakeWatchdog(int port = 0);
  ~GQXCFakeWatchdog();
  GQXCFakeWatchdog(const GQXCFakeWatchdog&) = delete;
  GQXCFakeWatchdog& operator=(const GQXCFakeWatchdog&) = delete;

  // -1 when the port could not be bound.
  int GetPort() const;
  // Where the service may listen: address, start port and port range text ("50100-50200").
  void SetLocation(const std::string& serviceName, const std::string& instanceID, const std::string& address,
                   int startPort, const std::string& range);
  // Every call of the watchdog's operations fails from now on (a fault), or answers again.
  void SetFailing(bool failing);

  std::vector<Report> GetReports() const;
  // Waits until a report of the operation for the service arrived; false after the time-out.
  bool WaitForReport(const std::string& operation, const std::string& serviceName, const std::string& instanceID,
                     Report& report, int timeoutMilliseconds = 10000) const;
  int CountCalls(const std::string& operation) const;

  // Shared with the serving thread; opaque.
  struct State;

 private:
  std::shared_ptr<State> mState;
};
