#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "base/container/GHashTable.h"
#include "base/container/GTable.h"
#include "base/signal/GReceiver.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "common/message/GQXCDataString.h"
#include "monitor/tools/GQXMTHotFolderMgrToolBase.h"
#include "monitor/tools/GQXMTToolBase.h"
#include "soap/frame/GQXCRunningServicesObserver.h"

class GDateTime;
class GQXCDataExtended;
class GQXCJobStatus;
class GQXCLogHistory;
class GQXCLogMessage;
class GQXCPreferences;
class GQXCJobData;
class GQXMTMonitorService;
template <class Service>
class GQXCgSoapServer;

// Job data as the job manager pushes it: job id and record, in the order received.
using GQXMTJobTable = std::vector<std::pair<int, GQXCJobData>>;

// The monitor's one link to the server. Every outgoing call is an operation here: made on the
// main thread with a fresh proxy, without retry, logged before, on success ("succes", as the
// support staff's tools search for it) and on failure, and answered true or false. It also owns
// the monitor's callback service, whose connection threads only convert and queue; the main
// thread runs one queued callback per tick of signal 101.
//
// The tool holds the process lock from its construction to its destruction; the tick lends it
// out for 10 ms. Notifications of tools raised meanwhile are parked here and delivered, newest
// first, at the end of the tick.
class GQXMTSOAPTool : public GQXMTToolBase, public GReceiver<GEmptyMessage> {
 public:
  // The registration kinds of the monitor's views with the server.
  enum Kind : int { eMainHotFolderView = 0, eProgressMgr = 1, eHistoryMgr = 2, ePreferences = 3 };
  // What the progress view asks of the processors when it registers: progress every tenth
  // (percent), at most once a second.
  static constexpr unsigned kProgressUpdateFraction = 10;
  static constexpr unsigned kProgressUpdateTime = 1;
  // How long StartServer waits in all for the watchdog.
  static constexpr int64_t kStartServerLimitMs = 30000;
  // The monotonic clock StartServer's limit is measured on, in milliseconds.
  using Clock = int64_t (*)();

  GQXMTSOAPTool();
  ~GQXMTSOAPTool() override;

  // --- Outgoing calls -----------------------------------------------------------------------
  bool Initialize(int kind);
  bool Finalize(int kind);
  bool PauseAllJobs();
  bool ResumeAllJobs();
  bool RemoveJobs(const GTable<int>& jobIDs);
  // A failed call leaves the language as it was.
  bool GetServerLanguage(GString& language);
  // The password never reaches the debug stream.
  bool ChangePassword(const GString& password);
  // Hands the engine the settings-lock password the user typed; outUnlocked tells whether it
  // was right (the engine keeps the lock and unlocks this user). An empty password locks this
  // user again. False when the engine could not be asked.
  bool UnlockSettings(const GString& password, bool& outUnlocked);
  bool Add(const std::vector<GQXCDataExtended>& definitions);
  bool Edit(const GQXMTHotFolderTable& definitions);
  bool Remove(const GTable<GString>& hotFolderIDs);
  // The engine first, then the watchdog whatever the engine answered; true when both succeeded.
  bool UpdatePreferences(const GQXCPreferences& preferences, int concurrentFiles, const GString& userLanguage);
  bool AskSpecialEventHistory(const GDateTime& since);
  bool RemoveHistory(const GTable<int64_t>& uniqueIDs);
  bool QuitWatchdog(bool removeFromLoginItems);
  bool RestartWatchdog();
  bool ForceQuitWatchdogChildren();
  // A failed call leaves both out-arguments as they were.
  bool WatchdogIsRunningAsLoginItem(bool& runningAsLoginItem, GString& loginUser);

  // --- The callback service -----------------------------------------------------------------
  // Starts the service once the watchdog answers, which it waits for at most kStartServerLimitMs;
  // nothing happens unless the start-up bits are exactly 1 and the service is not started yet.
  // The service starts on a thread of its own.
  void StartServer();
  // False when the service was not started.
  bool StopServer();
  bool IsServerStarted() const { return mServerStarted; }
  int GetStartupBits() const { return mStartupBits; }
  void SetStartupBits(int bits) { mStartupBits = bits; }
  // The instance id of the monitor: the login name of its user.
  const GBuffer& GetInstanceID() const;
  // Where the service listens; -1 before it does.
  int GetServerPort() const;
  // For tests: the clock of StartServer's limit (null: the steady clock).
  void SetClock(Clock clock) { mClock = clock; }

  // The tick: lends the process lock out for 10 ms, runs the callbacks queued by then (within
  // kTickBudgetMs; the rest at the next tick), delivers the parked notifications newest first.
  void Receive(int number, GEmptyMessage& message) override;

  // --- Notifications ------------------------------------------------------------------------
  bool IsNotifyingAtOnce() const { return mNotifyAtOnce; }
  void ParkNotification(int event, GQXMTToolBase* tool);
  void ForgetNotifications(GQXMTToolBase* tool);

  // --- State the callbacks keep -------------------------------------------------------------
  void GetPendingFiles(GHashTable<GString, int>& table) const { table = mPendingFiles; }

  // --- Handlers of the callbacks, run on the main thread ------------------------------------
  static void SoapMethodRemoveHotFolderData(const GTable<GString>& hotFolderIDs);
  static void SoapMethodRemoveJobData(const GTable<int>& jobIDs);
  static void SoapMethodUpdateJobData(const GQXMTJobTable& jobs, bool areOnlyJobs);
  static void SoapMethodUpdateJobStatus(const std::vector<GQXCJobStatus>& statuses);
  static void SoapMethodUpdateHotFolders(const GQXMTHotFolderTable& hotFolders);
  static void UpdateProcessControler(const GString& name);
  static void SoapMethodUpdatePendingFiles(const GString& hotFolderID, int count);
  static void SoapMethodAddLogs(const std::vector<GQXCLogHistory>& entries);
  static void SoapMethodRemoveLogData(const GTable<int64_t>& uniqueIDs);
  static void SoapMethodAddSpecialEvents(const std::vector<GQXCLogMessage>& events);
  static void SoapMethodNewEventsAvailable();
  static void SoapMethodReceiveLastSpecialEventsDate(const GDateTime& date);
  // The preferences are not copyable: the request carries them behind a shared holder.
  static void SoapMethodSetPreferences(const std::shared_ptr<const GQXCPreferences>& preferences);
  static void SoapMethodSetPW(const GString& password);
  static void SoapMethodUpdateRunningServices(const GQXCRunningServicesMap& services);
  static void SoapMethodJobsPaused();
  static void SoapMethodJobsResumed();
  static void UpdateWatchdogStatus(int status, bool waitingFor, const GTable<int>& processNameIDs);
  static void UpdateConcurrentFiles(int count);
  static void SoapAddUpdateAppError(const GQXCDataString& message);

 private:
  using Server = GQXCgSoapServer<GQXMTMonitorService>;
  void RunStart();
  void JoinThreads();
  bool AskIsRunningAsLoginItem(int sendSeconds, int receiveSeconds, bool& runningAsLoginItem, GString& loginUser);
  int64_t Now() const;

  std::unique_ptr<Server> mServer;
  GTable<std::pair<int, GQXMTToolBase*>> mParked;
  GHashTable<GString, int> mPendingFiles;
  GTable<GQXCDataString> mAppErrors;
  std::atomic<bool> mServerStarted;
  std::atomic<bool> mNotifyAtOnce;
  int mStartupBits;
  bool mTicking;
  // A server object is started once: a start after a stop makes a new one.
  bool mServerUsed;
  Clock mClock;
  std::thread mStartThread;
  std::thread mStopThread;
};
