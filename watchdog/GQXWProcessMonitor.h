#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "base/container/GTable.h"
#include "base/string/GBuffer.h"
#include "base/system/GStopwatch.h"
#include "soap/frame/GQXCRunningServicesObserver.h"

class GPathName;
class GQXCRunningServices;
class GQXWWatchedProcess;
class GString;

// The watchdog's table of watched processes in start order, the watchdog status with the list of
// processes shown to the monitors, and the session file "WatchdogSessionInfo" whose saved process
// ids let a restarted watchdog adopt the server processes that still run instead of starting them
// twice. It keeps the running-services table in step with the processes it watches. Process-wide
// singleton (GQXWGlobals.h); only the main thread uses it, holding the process lock.
class GQXWProcessMonitor {
 public:
  // Watchdog status (wire enum GQXCWatchdogEnums-WatchdogStatus).
  enum Status { kStarting = 0, kRunning = 1, kQuitting = 2, kQuittingBeforeRestart = 3, kQuit = 4 };
  // What the process list means (wire enum GQXCWatchdogEnums-TypeProcesses).
  enum TypeProcesses { kProcessesInError = 0, kProcessesWaitingFor = 1 };

  static constexpr const char* kCustomInit = "QuarrixServerCustomInit";
  static constexpr const char* kEngine = "QuarrixServerEngine";
  static constexpr const char* kCleaner = "QuarrixServerCleaner";
  static constexpr const char* kFolderInputMonitor = "QuarrixServerFolderInputMonitor";
  static constexpr const char* kLibProcessMgr = "QuarrixServerLibProcessMgr";
  static constexpr const char* kLogger = "QuarrixServerLogger";
  static constexpr const char* kLibProcessor = "QuarrixServerLibProcessor";
  // The session file's group and its key of the running-services table.
  static constexpr const char* kSessionGroup = "WatchedProcesses";
  static constexpr const char* kRunningServicesKey = "RunningServices";

  // Builds the process table (writing missing launch defaults; every server's arguments end with
  // "-w" and the watchdog's port when that is not 50700), adopts the processes whose saved ids
  // still run their executable, loads the saved running-services table into the process's table,
  // drops the entries of processes that are gone, and starts the ping clock. Needs the preference
  // levels -4 and 45368, the running-services table and the service locator.
  GQXWProcessMonitor();
  GQXWProcessMonitor(const GQXWProcessMonitor&) = delete;
  GQXWProcessMonitor& operator=(const GQXWProcessMonitor&) = delete;
  ~GQXWProcessMonitor();

  // One row, or none when the instance is switched off or could not be set up (logged).
  GQXWWatchedProcess* CreateWatchedProcess(const GBuffer& processName, int stringID, const GBuffer& instanceID);
  // Executable, leading arguments and options of an instance; writes missing defaults and saves
  // all preference levels.
  static void GetComponentLaunchSettings(const GBuffer& processName, const GBuffer& instanceID, GPathName& path,
                                         GTable<GString>& arguments, GTable<GString>& options);
  static bool IsComponentEnabled(const GBuffer& processName, const GBuffer& instanceID);
  // The saved process id; 0 when absent.
  static int ReadComponentPID(const GBuffer& processName, const GBuffer& instanceID);
  // The start time saved with the id; 0 when absent (a session file of an older watchdog).
  static uint64_t ReadComponentStartTime(const GBuffer& processName, const GBuffer& instanceID);
  // Writes the id with the process's start time and saves the session store.
  static void WriteComponentPID(const GBuffer& processName, const GBuffer& instanceID, int pid, uint64_t startTime = 0);
  // The running process with this id, not watched yet, that runs the executable at its full path
  // as this user and began at the start time saved with the id.
  bool CanAdoptProcess(int pid, const GPathName& executablePath, uint64_t startTime) const;
  bool IsWatchedProcessID(int pid) const;

  // The running-services table as text in the session store, which is saved.
  void SaveRunningServices();
  // The saved table; false (with what was read so far) when the text is damaged.
  static bool LoadRunningServices(GQXCRunningServicesMap& services);

  // Stores the status and reports a change to every monitor; in status Running a non-empty error
  // list replaces the list given.
  void SetStatus(int status, const GTable<int32_t>& list);
  // SetStatus with the display string ids of every row, in table order.
  void SetStatusForAll(int status);

  // Quitting: the components are asked to quit; rows leave the table as their processes end. A
  // quit always ends, even when a component hangs: see EndProcessesLateToQuit.
  void Quit();
  // Every component is asked to quit and is started again once none runs; start counts and the
  // error list are cleared.
  void RestartWatchedProcesses();
  // Ends every process at once; a row whose process was ended is not started again.
  void TerminateWatchedProcesses();
  bool IsQuitting() const;
  // Quitting and no row left.
  bool IsFinished() const;

  // One check pass: pings when due, restarts what ended within the start limits, cleans the
  // running-services table, keeps the session's process ids and moves the status.
  void CheckProcesses();
  // Pings the services of every process when the ping interval has passed. A process is killed,
  // so that the check pass restarts it, only once kFailedPingsBeforeRestart Pings in a row have
  // failed and the first of them lies the ping failure window back: a process whose connection
  // threads are busy for a while is slow, not hung.
  // The Pings go through the outbox, a worker per process, and their outcome is taken at the
  // next pass, so a process that hangs holds up neither the main thread nor the Pings of others.
  void PingProcesses();
  static constexpr int kFailedPingsBeforeRestart = 3;
  // How long a Ping of the ping pass waits for its answer.
  static constexpr int kPingTimeoutSeconds = 10;
  // Seconds after a quit (or a restart) began: a process still running then is ended (SIGKILL
  // through its pidfd), whether it hangs or is still busy with a job; one that cannot be ended even
  // so is let go kKillLimitSeconds later, so that the watchdog itself ends.
  static constexpr int kQuitGraceSeconds = 15;
  static constexpr int kKillLimitSeconds = 10;
  // The quit's time limit: ends the processes that stay too long, as above.
  void EndProcessesLateToQuit();

  int GetStatus() const { return mStatus; }
  int GetTypeProcessesUI() const { return mTypeProcessesUI; }
  const GTable<int32_t>& GetProcessesNameStringIDsUI() const { return mProcessesNameStringIDsUI; }
  const GTable<int32_t>& GetStringIDsProcessesInError() const { return mStringIDsProcessesInError; }
  const GTable<GQXWWatchedProcess*>& GetWatchedProcesses() const { return mWatchedProcesses; }
  int GetPingInterval() const { return mPingInterval; }
  int GetPingFailureWindow() const { return mPingFailureWindow; }
  int GetNumberOfLibProcessors() const { return mNumberOfLibProcessors; }

 private:
  class ServicesSaver;
  class MonitorGreeter;

  // What the Pings of the process told: counted, and a process that has not answered too often
  // is killed.
  void PingAnswered(GQXWWatchedProcess& process, bool answered);
  // The outcomes of the Pings that came back since the last pass.
  void TakePingResults();
  void AppendRow(GQXWWatchedProcess* process);
  // A watchdog that serves on another port than 50700 tells each server it starts where to find
  // it, so that none of them reaches for a watchdog on 50700 that is not this one.
  static void AddWatchdogPortArgument(GQXWWatchedProcess& process);
  // Drops the loaded entries of processes that are neither watched nor a running monitor.
  void RemoveStaleServices();
  // Another row with the same display name (another processor) is given up on.
  bool IsAnotherRowGivenUp(const GQXWWatchedProcess& row) const;

  int mStatus;
  GTable<int32_t> mProcessesNameStringIDsUI;
  int mTypeProcessesUI;
  GTable<GQXWWatchedProcess*> mWatchedProcesses;
  GTable<int32_t> mStringIDsProcessesInError;
  GStopwatch mPingStopwatch;
  // Runs from the start of the last quit or restart.
  GStopwatch mQuitStopwatch;
  int mPingInterval;
  int mPingFailureWindow;
  int mNumberOfLibProcessors;
  // The outbox's names of the processes whose Pings are out.
  std::set<std::string> mPingsOut;
  // Observers of the running-services table, added in the construction and removed with the
  // monitor.
  ServicesSaver* mServicesSaver;
  MonitorGreeter* mMonitorGreeter;
};

// True when every service of the process answers Ping (true for a process without services).
// timeoutSeconds: how long each Ping waits for its answer (0: the proxies' own time-outs).
bool PingComponent(const GBuffer& processName, const GBuffer& instanceID, int timeoutSeconds = 0);
