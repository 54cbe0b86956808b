#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "base/container/GTable.h"
#include "base/signal/GReceiver.h"
#include "base/string/GString.h"
#include "common/hotfolder/GQXCCleanHotFolderData.h"
#include "engine/GQXESoapNotification.h"
#include "server/GQXCLoopTimer.h"
#include "server/GQXCMainLoop.h"

class GQXCActivationQueue;
class GQXCgSoapServerBase;
class GQXCHotFolderStatus;
class GQXCMethodRequest;
class GQXEServiceSynchronizer;
class GQXLPSMessenger;
class JobFolderData;

// The engine process's application object and main loop. It owns the process's activation
// queue (every served call and queued notification), the retry queue (fresh copies of the
// requests whose call failed), the table of registered monitor views, the engine's three SOAP
// servers ("Engine", "LibProcessScheduler", "JobManager", started in that order) and, with them,
// the library process scheduler. Each tick runs
// one queued request; once every 501 tick sleeps in time it checks one hot folder's
// configuration (499 tick sleeps after the start) and runs every failed request once more (501
// tick sleeps after the start). It turns the job manager's signals
// GetNextJob, E_SendTempFolder and ProcessedFile into queued requests.
class GQXEApplication : public GReceiver<GEmptyMessage>, public GReceiver<GQXCCleanHotFolderData>, public GQXCMainLoop {
 public:
  static constexpr unsigned kQueueCapacity = 2000;
  static constexpr int kTickSleep = 2;
  static constexpr int kCheckNextHotFolderTick = 499;
  static constexpr int kRetryDrainTick = 500;
  static constexpr double kFinishedJobsCheckSeconds = 2.0;
  // View kinds of the registry.
  static constexpr int kHotFolderView = 0;
  static constexpr int kPreferencesView = 1;

  // With servers false the three SOAP servers are not made (tests that drive the tick alone).
  explicit GQXEApplication(bool servers = true);
  ~GQXEApplication() override;

  void Tick() override;
  // Once every server listens, each service is announced to the locator in the order the
  // servers started; at the end they are withdrawn last first.
  void OnStart() override;
  void OnStop() override;
  void Receive(int number, GEmptyMessage& message) override;
  void Receive(int number, GQXCCleanHotFolderData& message) override;

  // Takes ownership of a request whose call failed; it runs at the next drain.
  void AddToRetryQueue(GQXCMethodRequest* request);
  // Takes ownership of a job request that found no file ready. It runs at the next drain, and
  // also as soon as the first pending file that waits for its size to stand still is ready (at
  // most kWaitingJobLook later, for files not taken for other reasons), so that a file is taken
  // within moments of the end of its wait.
  void AddWaitingJobRequest(GQXCMethodRequest* request);
  // Works out again when the waiting job requests run (new pending files came).
  void ScheduleWaitingJobRequests();
  static constexpr double kWaitingJobLook = 1.0;
  GQXCActivationQueue& GetRetryQueue() { return *mRetryQueue; }

  // The registry of monitor views: a kind is present while at least one identifier is listed.
  void AddViewUI(int kind, const GString& identifier);
  void RemoveViewUI(int kind, const GString& identifier);
  bool HasViewUI(int kind) const;

  // The notification senders: true when the peer took the call. A single peer must run (else
  // false, nothing sent); the monitor broadcasts need one monitor to take the call.
  static bool SendSoapMessage(GQXESoapNotification id);
  static bool SendSoapMessage(GQXESoapNotification id, const GString& hotFolderID, int32_t count);
  static bool SendSoapMessage(GQXESoapNotification id, const GTable<JobFolderData>& folders, bool force);
  static bool SendSoapMessage(GQXESoapNotification id, const GTable<GString>& hotFolderIDs);
  static bool SendSoapMessage(GQXESoapNotification id, const GQXCCleanHotFolderData& data);
  static bool SendSoapMessage(GQXESoapNotification id, const GQXCHotFolderStatus& status);

 private:
  // A service whose range was taken when the loop started, once it listens (on its own thread).
  void AnnounceLate(GQXCgSoapServerBase& server);
  void Announce(GQXCgSoapServerBase& server, bool started);
  void DrainRetryQueue();
  void RunWaitingJobRequests();

  std::unique_ptr<GQXCActivationQueue> mRetryQueue;
  // The loop owns them; kept in start order for the announcements.
  std::vector<GQXCgSoapServerBase*> mServers;
  // With the servers: the scheduler whose jobs and statuses travel through the LibProcessScheduler
  // server.
  std::unique_ptr<GQXLPSMessenger> mScheduler;
  // The services announced to the locator, while announcing is on (from the start to the stop).
  std::mutex mAnnounceLock;
  std::set<GQXCgSoapServerBase*> mAnnounced;
  bool mAnnouncing = false;
  // Watches the running-services table for the life of the application.
  std::unique_ptr<GQXEServiceSynchronizer> mSynchronizer;
  // Changed by served operations under the process lock, read on the main thread.
  std::map<int, std::vector<GString>> mViews;
  GQXCLoopTimer mHotFolderCheck;
  GQXCLoopTimer mRetryDrain;
  // With the servers: the job manager's look at the history rows and the finished jobs it has
  // not had yet.
  bool mChecksFinishedJobs;
  GQXCLoopTimer mFinishedJobsCheck;
  std::vector<std::unique_ptr<GQXCMethodRequest>> mWaitingJobs;
  // When, in the loop's time, the waiting job requests run next.
  double mWaitingJobsAt;
};

// The installed application, or null.
GQXEApplication* GetEngineApplication();
// Not owned; the program installs its application before it runs the loop.
void SetEngineApplication(GQXEApplication* application);
