#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/container/GHashTable.h"
#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/time/GDateTime.h"
#include "common/job/GQXCJobInfo.h"
#include "common/job/GQXCJobStatus.h"
#include "common/settings/GQXCSmtpSettings.h"

class GMailOutbox;
class GQXCDumpStream;
class GQXMUProxy;

// One job as the job manager keeps it from its arrival until it is finished.
struct PrivateJobInfo {
  GQXCJobInfo mJobInfo;
  GQXCJobStatus mJobStatus;
  GDateTime mStartTime;
  GDateTime mEndTime;
  int32_t mRejectedCount = 0;
  // Status code -> progress step; key -1 holds the number of steps.
  GHashTable<int32_t, int32_t> mSteps{7};
  bool mJobInProgress = false;
  // Listed from a status of a job this engine never sent (one from before a restart).
  bool mMadeFromStatus = false;
};

// The failures of one hot folder since its last successful job: the different files that failed
// in a row for the same reason.
struct FailedJobCounter {
  struct FailedFile {
    int64_t mSize;
    GPathName mPath;
    bool operator==(const FailedFile& other) const { return mSize == other.mSize && mPath == other.mPath; }
  };
  FailedJobCounter() = default;
  FailedJobCounter(const FailedJobCounter& other) : mReason(other.mReason) { mFiles.CopyFrom(other.mFiles); }
  FailedJobCounter& operator=(const FailedJobCounter& other) {
    mReason = other.mReason;
    mFiles.CopyFrom(other.mFiles);
    return *this;
  }

  int32_t mReason = -1;
  GTable<FailedFile> mFiles;
  int32_t GetFailedFiles() const { return mFiles.Count(); }
  // Equal, not at least: a hot folder is stopped once, when its count reaches the limit.
  bool IsLimitReached() const;
};

// The engine's one owner of jobs, from the moment the hot folders hand one over until it is
// finished: it asks for jobs while processor slots are free, passes them to the scheduler, keeps
// their latest status, shows them to the registered progress views (monitors), sends rejected
// jobs again, holds jobs back while paused and keeps a transit file of every job on its way to a
// processor. Finishing a job mails, quarantines a failure or hands a success to the cleaner,
// stops a hot folder whose files keep failing and logs the job to the history.
//
// Everything runs on the main thread. Signals it emits are answered inside the emission (the
// scheduler's first status, the free-slot count), which can add to or remove from the job table:
// no reference into the table is held across an emission or a call to a view.
class GQXJMInterface {
 public:
  static constexpr int32_t kDefaultMaxFailedJobs = 5;

  GQXJMInterface();
  ~GQXJMInterface();
  GQXJMInterface(const GQXJMInterface&) = delete;
  GQXJMInterface& operator=(const GQXJMInterface&) = delete;

  void ReceiveJob(const GQXCJobInfo& job, bool fromEngine);
  void FreeSlotCount(int32_t count);
  void StatusUpdate(const GQXCJobStatus& status);
  void JobFinished(const GQXCJobStatus& status);
  // The progress views one user (the caller's user id; -1 for the engine itself) keeps at most: the
  // statuses of every job go to each view, so views that no monitor unregisters must not pile up.
  // A further view replaces that user's oldest; a view registered again is kept once.
  static constexpr int kMaxProgressViewsPerUser = 16;
  // fraction: percentage; interval: seconds.
  void RegisterProgressView(uint32_t fraction, uint32_t interval, const GBuffer& instanceID, long user = -1);
  void UnregisterProgressView(const GBuffer& instanceID);
  void SetPaused(bool paused);
  // Tells a registered view whether jobs are paused now.
  void SendPausedState(const GBuffer& view);
  // Sends a registered view the list of the jobs in progress (as the only ones), their statuses
  // and whether jobs are paused: for a view whose monitor answers again after calls to it were
  // dropped.
  void ResendView(const GBuffer& view);
  // A view whose monitor has not taken a call for this long is no longer registered: the statuses
  // of every job are sent to every view, and one that never answers would cost that for good.
  static constexpr std::chrono::seconds kSilentViewDrop{60};
  // In the program, on the main thread every few seconds.
  void DropSilentViews();
  void JobStarted(int32_t jobID);
  void SetSmtpSettings(const GQXCSmtpSettings& settings);
  void SetQuarantineFolder(const GPathName& folder) { mQuarantineFolder = folder; }

  // Posts the notification mail of a finished job when one is due and gives true then: the job
  // waits for its mail (MailDone), other jobs do not. False when no mail is due or it could not be
  // posted (reported already); the files that waited for it are in place then.
  bool SendNotification(int32_t jobID);
  // The mail of a job went out or failed: its waiting files move and the job is finished.
  void MailDone(int32_t jobID);
  // The mails that may wait for the mail server besides the one being sent; one more fails at
  // once with the cause in the central log.
  static constexpr size_t kMailQueueCapacity = 64;
  size_t GetMailingJobCount() const { return mMailingJobs.size(); }
  // Keeps the job's history row in the history journal (sent when the job is done with).
  void LogHistory(int32_t jobID, const GPathName& quarantineFolder);
  // While history rows find no room on the server's data disk (the journal's or the logger's),
  // stops every running hot folder, the job's own among them, naming that disk: the rows wait
  // in memory and are kept once there is room, and no further job adds to them meanwhile.
  void StopForFullDataDisk(const GQXCJobInfo* job);

  // Every few seconds on the main thread: sends the history rows the logger has not taken yet,
  // and finishes the jobs whose processors recorded their end while their final statuses were
  // lost on the way (the manager or this engine ended meanwhile), after a grace for the status
  // still travelling.
  void CheckFinishedJobs();
  static constexpr std::chrono::seconds kFinishedRecordGrace{5};
  static constexpr size_t kRememberedFinishedJobs = 1024;
  void SetFinishedRecordGrace(std::chrono::milliseconds grace) { mFinishedRecordGrace = grace; }

  // The failed-job limit: "MaxFailedJobs" of the engine preferences, read each time; 5 when it
  // is missing or not above 0.
  static int32_t GetMaxFailedJobs();
  // Fills a job status's step and step count from the job's table; unchanged without a count.
  static void FillSteps(const GHashTable<int32_t, int32_t>& steps, GQXCJobStatus& status);
  static void BuildSteps(const GQXCDataBasic& definition, GHashTable<int32_t, int32_t>& steps);

  void Dump(GQXCDumpStream& out) const;

  const GHashTable<int32_t, PrivateJobInfo>& GetJobs() const { return mRunningJobs; }
  const GTable<int32_t>& GetPendingJobs() const { return mPendingJobs; }
  const GTable<int32_t>& GetRejectedJobs() const { return mRejectedJobs; }
  int32_t GetJobsSentToEngine() const { return mJobsSentToEngine; }
  bool IsPaused() const { return mPaused; }
  const GTable<GBuffer>& GetRegisteredUIs() const { return mRegisteredUIs; }
  const GHashTable<GString, FailedJobCounter>& GetFailedJobs() const { return mFailedJobs; }
  const GQXCSmtpSettings& GetSmtpSettings() const { return mSmtpSettings; }

  // The failure of a job that is quarantined, counted for its hot folder before any file moves.
  static int32_t FailureReason(const GQXCJobStatus& status);
  void CountFailedJob(const PrivateJobInfo& entry, const GQXCJobStatus& status);

 private:
  void DiscardUnknownJob(const GQXCJobStatus& status);
  void SendRemoveJobs(int32_t id);
  PrivateJobInfo& Entry(const GQXCJobInfo& job);
  void CallView(const GBuffer& view, const std::string& key, const char* operation, bool traceView,
                const char* logLocation, std::function<int(GQXMUProxy&)> call,
                std::function<void(bool)> taken = nullptr);
  void SendJobList(const GBuffer& view, bool onlyJobs);
  // The key: a list sent under a key stands for an older one of the same key not sent yet (kStatusKey
  // for the statuses of every job in progress); empty, the list is always sent. taken, when given,
  // learns whether the view took the list.
  static constexpr const char* kStatusKey = "status";
  void SendStatuses(const GBuffer& view, const std::vector<GQXCJobStatus>& statuses, const char* key,
                    std::function<void(bool)> taken = nullptr);
  std::vector<GQXCJobStatus> StatusesInProgress(bool fillSteps);
  void SendPaused(const GBuffer& view, bool paused);
  void RemoveFromViews(int32_t jobID);
  // A final status that names a processor must come from the processor the job was sent to.
  bool IsFromJobsProcessor(const GQXCJobStatus& status) const;
  // notFiled: nothing of the job was filed for a full disk; its file goes back to the pending ones.
  void FinishGuarded(int32_t jobID, const GQXCJobStatus& status, bool& originalMoved, bool& notFiled);
  // The end of a job in the table, whatever told of it.
  void Finish(const GQXCJobStatus& status);
  // The steps of a job's end after its mail.
  void Complete(int32_t jobID);
  // True when the job's end was handled (finished, or dropped as a job that runs again); the
  // received status, when given, is the one that came over the wire.
  bool AdoptFinishedJob(int32_t jobID, const GQXCJobStatus* received);
  bool WasFinished(int32_t jobID) const;
  void RememberFinished(int32_t jobID);

  GHashTable<int32_t, PrivateJobInfo> mRunningJobs;
  GTable<int32_t> mPendingJobs;
  GTable<int32_t> mRejectedJobs;
  GTable<int32_t> mPausedJobs;
  int32_t mJobsSentToEngine;
  bool mPaused;
  GQXCSmtpSettings mSmtpSettings;
  GTable<GBuffer> mRegisteredUIs;
  // The user who registered each of mRegisteredUIs, at the same index.
  std::vector<long> mRegisteredUsers;
  GPathName mQuarantineFolder;
  GHashTable<GString, FailedJobCounter> mFailedJobs;
  // The jobs finished last, so that a final status that comes again is known as such.
  std::deque<int32_t> mFinishedIDs;
  // The processors' records of finished jobs and when this engine first saw each.
  std::map<int32_t, std::chrono::steady_clock::time_point> mFinishedSeen;
  std::chrono::milliseconds mFinishedRecordGrace{kFinishedRecordGrace};
  // The jobs whose notification mail is on its way; they finish when it went out or failed.
  std::set<int32_t> mMailingJobs;
  // Last: destroyed first, while everything its mails report to still stands.
  std::unique_ptr<GMailOutbox> mOutbox;
};

// The transit file of a job on its way to a processor ("JobsInTransit/Job_<id>.qxj"). A job
// whose file cannot be written goes on: the failure is logged.
void GQXJMWriteJobInTransit(const GQXCJobInfo& job);
// Deletes the transit file this engine wrote for the job; 40700022 when it cannot be deleted.
void GQXJMRemoveJobInTransit(const GQXCJobInfo& job);
// Forgets every transit file written (not the files).
void GQXJMClearJobsInTransit();
// With background writing on (the engine program), the transit files are written and deleted
// on a thread of their own, so that the main thread hands out the next job meanwhile; a failure
// is logged from the main thread as before. A file is written only once its job has waited
// `delay` without a first status (a job taken sooner leaves none). Off again, the files asked for
// so far are done first, those still waiting written at once.
void GQXJMSetTransitFilesInBackground(bool background,
                                      std::chrono::milliseconds delay = std::chrono::milliseconds(2000));
GPathName GQXJMTransitFilePath(int32_t jobID);

// The process's job manager and its signal receiver.
GQXJMInterface* GetJobManager();
// Creates the job manager (deleting one that exists) and then its receiver.
void GQXJMStart();
// Forgets the transit files, deletes the receiver, then the job manager.
void GQXJMStop();
// The job manager's status dump, appended to "JobManagerStatusInfo.log" in the folder.
void GQXJMDumpDebugInfo(const GString& folder);
