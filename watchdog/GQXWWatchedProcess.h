#pragma once

#include <cstdint>

#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "base/process/GExternalProcess.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/system/GStopwatch.h"

// One server process instance that the watchdog starts, watches and, within its start limit,
// restarts. Only the watchdog's main thread uses these objects.
class GQXWWatchedProcess {
 public:
  // Priority codes of the options; they are the process's nice value.
  static constexpr int kLowPriority = 10;
  static constexpr int kLowestPriority = 20;
  static constexpr int kAboveNormalPriority = -10;
  static constexpr int kHighPriority = -19;
  static constexpr int kRealTimePriority = -20;
  static constexpr int kNormalPriority = 0;

  // Fresh form: no process yet. The start limit and the reset period are read from the
  // watchdog's preferences.
  GQXWWatchedProcess(const GBuffer& processName, int processNameStringID, const GBuffer& instanceID,
                     const GPathName& executablePath, const GTable<GString>& args, const GTable<GString>& options);
  // Adopted form: attached to the running process of the executable's full path, of this user
  // and of the start time saved with its id; raises PWin32SystemException when that process
  // cannot be held (it ended, or its id now names another process).
  GQXWWatchedProcess(const GBuffer& processName, int processNameStringID, const GBuffer& instanceID,
                     const GPathName& executablePath, const GTable<GString>& args, const GTable<GString>& options,
                     int processID, uint64_t startTime);
  GQXWWatchedProcess(const GQXWWatchedProcess&) = delete;
  GQXWWatchedProcess& operator=(const GQXWWatchedProcess&) = delete;
  ~GQXWWatchedProcess();

  void AddService(const GBuffer& serviceName);
  void AddArgument(const GString& argument);

  // False only when the start limit refuses the start. A missing executable ends the row
  // (finished) and counts as done; a failed creation is logged and counts against the limit.
  bool Start();
  // The start limit refused the last start: the watchdog has given up on the process until its
  // start count falls back (GetMinutesUntilStartAllowed) or is reset.
  bool IsGivenUp() const { return mGivenUp; }
  // Whole minutes, rounded up, until the start count falls back; -1 when it never falls back by
  // itself, as when the limit allows no restart at all.
  int GetMinutesUntilStartAllowed() const;
  // Lets the start count fall back once the reset period has passed since the first restart.
  bool IsRunning();
  // Ends the process; on success it is not started again.
  bool Terminate();
  // Ends the process; the next check pass restarts it.
  bool Kill();
  void ResetStartCount();
  // Every service of the process, with its instance id, is in the running-services table.
  bool AreServicesRegistered() const;

  // The failed Pings in a row of the running process: a Ping that fails counts and, the first
  // time, starts the clock of the row; an answer ends the row.
  int CountFailedPing();
  void PingAnswered();
  int GetFailedPings() const { return mFailedPings; }
  double GetSecondsSinceFirstFailedPing() const { return mFirstFailedPing.GetSeconds(); }

  const GBuffer& GetProcessName() const { return mProcessName; }
  int GetProcessNameStringID() const { return mProcessNameStringID; }
  const GBuffer& GetInstanceID() const { return mInstanceID; }
  int GetProcessID() const { return mProcessID; }
  // The start time of the process, saved with its id so that a later watchdog adopts this very
  // process only; 0 without one.
  uint64_t GetStartTime() const { return mExternalProcess != nullptr ? mExternalProcess->GetStartTime() : 0; }
  bool IsFinished() const { return mFinished; }

  // What the debug dump and the tests look at.
  const GPathName& GetExecutablePath() const { return mExecutablePath; }
  const GTable<GString>& GetArguments() const { return mArgs; }
  const GTable<GBuffer>& GetServices() const { return mServices; }
  int GetNumberOfStarts() const { return mNumberOfStarts; }
  int GetMaxNumberOfRestarts() const { return mMaxNumberOfRestarts; }
  int GetResetRestartCountPeriod() const { return mResetRestartCountPeriod; }
  bool IsOptional() const { return mOptional; }
  bool NeedsWatch() const { return mNeedsWatch; }
  int GetPriority() const { return mPriority; }
  // Seconds since the first restart, on the clock the start-count reset reads.
  double GetTimeSinceFirstRestart() const { return mTimeSinceFirstRestart.GetSeconds(); }
  // Whether the process runs at this moment, without the start-count reset of IsRunning.
  bool IsProcessRunning() const { return mExternalProcess != nullptr && mExternalProcess->IsRunning(); }

  // The option words in effect: the priority code of the first priority word present, by the
  // order of the options table.
  static int PriorityFromOptions(const GTable<GString>& options);

 private:
  void Init(const GTable<GString>& args, const GTable<GString>& options);

  GBuffer mProcessName;
  int mProcessNameStringID;
  GBuffer mInstanceID;
  GPathName mExecutablePath;
  GTable<GString> mArgs;
  GTable<GBuffer> mServices;
  int mNumberOfStarts;
  int mMaxNumberOfRestarts;
  GStopwatch mTimeSinceFirstRestart;
  int mResetRestartCountPeriod;
  bool mOptional;
  bool mNeedsWatch;
  bool mFinished;
  int mProcessID;
  GExternalProcess* mExternalProcess;
  int mPriority;
  bool mGivenUp = false;
  int mFailedPings = 0;
  GStopwatch mFirstFailedPing;
};
