#pragma once

#include <map>
#include <memory>
#include <string>

#include "soap/frame/GQXCPrefsServiceLocator.h"

class GExternalProcess;

// The watchdog's locator: the system's directory of services. It hands every process its listen
// range (defaults in the settings store, group "ServiceLocations", written only where absent),
// records where each one listens in the session store and in the running-services table, and
// pushes that table to every component after each change. Every entry records the user id that
// registered it, and only that user or root may replace, announce or remove it, so that one user
// allowed to call the watchdog cannot redirect another user's services to a port of its own. An
// entry is held to the process that registered it: once that process has ended the entry goes,
// before any peer is sent the table or called at the place, which another program may hold by then.
class GQXWServiceLocator : public GQXCPrefsServiceLocator {
 public:
  // Why a change of an entry is refused (kAllowed: it is not).
  enum Refusal {
    kAllowed,
    kUnknownCaller,
    kUnknownService,
    kBadInstanceID,
    kUnknownInstance,
    kTableFull,
    kTooManyOfUser,
    kTooManyOfService,
    kOtherUser
  };

  static constexpr int kWatchdogPort = 50700;
  // Processor k listens on 10 ports from 49000 + 10 (k - 1): the 99 processors at most take
  // 49000-49989, below every other service, so none meets a port given to another server's watchdog.
  static constexpr int kLibProcessorFirstPort = 49000;
  static constexpr int kLibProcessorPorts = 10;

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
  // The administrator's proxy place when one is set; else the place of the running-services entry
  // while the process that registered it still runs, else an empty address and port 0. The port
  // the session file recorded for a process that is gone is never handed out: another user may
  // hold it by now.
  void GetConnectLocation(const GBuffer& serviceName, const GBuffer& instanceID, GString& ipAddress,
                          int& port) override;
  // Pushes the table.
  void ServiceStarted(const GBuffer& serviceName, const GBuffer& instanceID, int port) override;
  // Removes the entry; pushes the table unless the watchdog is quitting.
  void ServiceStopped(const GBuffer& serviceName, const GBuffer& instanceID) override;
  // The three above (which act for the watchdog's own user) on behalf of a caller's user id:
  // false, and nothing changes, when MayChangeEntry refuses that user. process: the registering
  // process, held since its id was checked; without it the locator holds the process of that id.
  bool SetListenLocationFor(long callerUser, const GBuffer& serviceName, const GBuffer& instanceID,
                            const GString& ipAddress, int port, int processID,
                            const std::shared_ptr<GExternalProcess>& process = nullptr);
  bool ServiceStartedFor(long callerUser, const GBuffer& serviceName, const GBuffer& instanceID, int port);
  bool ServiceStoppedFor(long callerUser, const GBuffer& serviceName, const GBuffer& instanceID);

  // Whether the user may register, replace, announce or remove the service's entry: root always,
  // any other user while there is no entry or the entry is its own. An entry of an unknown user
  // (kept by an older watchdog) counts as the watchdog's own user's. An unknown caller may not.
  // Whoever calls, only an entry the locator keeps may be made (CheckChange).
  bool MayChangeEntry(const GBuffer& serviceName, const GBuffer& instanceID, long callerUser) const;
  // Every change rewrites the table, pushed whole to every process, so entries are bounded: a
  // service name of this system; an instance id of at most kMaxInstanceIDBytes letters, digits and
  // ".-_@$" (login names and "p<n>"); a service other than the monitors' only under an instance the
  // settings give a place to (the processors the watchdog runs), or none; a monitor's entry only
  // while its user has fewer than kMaxMonitorsPerUser and all users fewer than kMaxMonitors; and no
  // new entry once the table holds kMaxEntries. Entries already there are only checked for their
  // owner.
  Refusal CheckChange(const GBuffer& serviceName, const GBuffer& instanceID, long callerUser) const;
  // The part of CheckChange that needs no state: the service name and the instance id's form.
  static Refusal CheckName(const GBuffer& serviceName, const GBuffer& instanceID);
  // The sender fault's text for the refusal: "<operation>: " and why.
  static std::string RefusalText(Refusal refusal, const char* operation, const GBuffer& serviceName,
                                 const GBuffer& instanceID);
  static constexpr int kMaxInstanceIDBytes = 64;
  static constexpr int kMaxEntries = 256;
  static constexpr int kMaxMonitorsPerUser = 4;
  static constexpr int kMaxMonitors = 64;

  // Removes the entries whose process has ended, except those of the processes the process monitor
  // watches, which its check pass reports and restarts; true when any went. The table is not pushed.
  bool RemoveEndedEntries();
  // RemoveEndedEntries of the process's locator, when it is the watchdog's, and a push of the
  // table when any went (unless the watchdog is quitting); true when any went.
  static bool DropEndedEntries();

  // A place a service of this system can listen on: 127.0.0.1 and a port of 1 to 65535.
  static bool IsServicePlace(const GString& ipAddress, int port);
  static bool IsServicePort(int port);

  // Sends the running-services table to every component in it; failures are traced only.
  static void SendServiceStatusUpdates();

  int GetWatchdogPort() const { return mWatchdogPort; }
  long GetOwnUser() const { return mOwnUser; }

 private:
  static std::string HandleKey(const GBuffer& serviceName, const GBuffer& instanceID);
  // Whether the process the entry names still runs; held from now on when it does.
  bool IsEntryProcessRunning(const std::string& key, int processID);
  // A place of the settings store of its own for the instance (or the service without one).
  bool IsConfigured(const GBuffer& serviceName, const GBuffer& instanceID) const;

  int mWatchdogPort;
  long mOwnUser;
  int mOwnProcessID;
  // The processes of the entries, by HandleKey, held through handles that stay bound to them.
  std::map<std::string, std::shared_ptr<GExternalProcess>> mProcesses;
};

// The process's locator as the watchdog's own (null when another kind is installed).
GQXWServiceLocator* GetWatchdogServiceLocator();
