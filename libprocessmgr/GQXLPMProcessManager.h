#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "base/container/GHashTable.h"
#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "common/job/GQXCJobStatus.h"
#include "common/job/GQXCProgressUpdateInfo.h"
#include "common/job/GQXCValidateConfig.h"
#include "common/settings/GQXCSetting.h"

class GQXCDumpStream;
class GQXLPMCalls;

// The library process manager's memory: the running processing instances, the latest job status
// of each, the temporary folder and progress subscription every processor must have, and the
// work waiting to go to the engine. The validity checker "VC" is never a processing slot: it is
// only sent the temporary folder. Every operation expects the process lock to be held by its
// caller; the tables have no lock of their own. The calls to other processes leave the lock while
// they wait (GQXLPMSoapCalls, GQXLPMProcessUnlock), so no operation keeps a reference into the
// tables across a call.
class GQXLPMProcessManager {
 public:
  static const char kValidityCheckerID[];

  // calls: not owned; null for the SOAP calls of the process.
  explicit GQXLPMProcessManager(GQXLPMCalls* calls = nullptr);
  GQXLPMProcessManager(const GQXLPMProcessManager&) = delete;
  GQXLPMProcessManager& operator=(const GQXLPMProcessManager&) = delete;
  ~GQXLPMProcessManager();

  // Replaces the processor's latest status and marks it for the engine; several before the next
  // HandlePendingTasks forward only the last. A final status (JobDone, Crashed) is never folded
  // into a later one: each goes to the engine once, before the progress of the processor's next
  // job, and it does not replace the status of a next job the processor was given meanwhile.
  void SetJobStatus(const GBuffer& instanceID, const GQXCJobStatus& status);
  // The first recorded status of the job; false (and status untouched) when none holds it.
  bool GetJobStatus(int32_t jobID, GQXCJobStatus& status) const;
  using Clock = std::chrono::steady_clock;

  // The processors that are Idle, in table order. A processor is asked (all that need it at once)
  // only when its status is not known: none recorded yet, its job ended (its final status came)
  // and the report of its own status that follows has not come within the report wait, or what
  // was recorded is older than the trust bound, so that a report that was lost on its way here
  // holds a processor back for that bound at most. Otherwise the status it reported itself, or
  // the answer to the job last sent to it, stands; one whose job ended counts as busy until its
  // report comes. A processor that does not answer counts as busy and is asked again the next
  // time; with background asking on, it is asked again only by the pass over silent processors,
  // so that no question of the engine waits for a processor that stopped answering.
  void GetFreeProcessors(GTable<GBuffer>& ids);
  // GetFreeProcessors as the answer to the engine's question: the engine knows from then on that
  // the processors listed are free, until they are given a job.
  void AnswerFreeProcessors(GTable<GBuffer>& ids);
  // A processor reports its status (reportedAt: when the report came in). An Idle report that came
  // in before a job was sent to the processor is older than that job and is not recorded. An Idle
  // processor makes the engine hear the free-slot count, unless the count would tell it nothing
  // new: the engine asks for the free processors once it has finished a job, so the count for a
  // processor whose final status went to the engine waits for that question (up to the count
  // wait), and goes only when the answer did not list the processor.
  void RefreshProcessor(const GBuffer& instanceID, int processorStatus, Clock::time_point reportedAt = Clock::now());
  // A job is on its way to the processor: it counts as busy until its answer is in (JobSent), so
  // that no answer to the engine lists it as free meanwhile and the engine's next job for it is
  // not refused.
  void JobSending(const GBuffer& instanceID, int32_t jobID);
  // The processor's answer to a job sent to it: Received makes it busy; any other answer leaves
  // its status to be asked.
  void JobSent(const GBuffer& instanceID, int answer);
  // With background asking on (the program's manager), the pass over silent processors asks them
  // on an asker thread (GQXLPMAskerThreads), one question at a time, and takes the answers at a
  // later pass: a processor that does not answer (stopped, swapped out) never holds up the main
  // thread, which forwards the statuses of every other job.
  void SetBackgroundAsking(bool background) { mBackgroundAsking = background; }
  // How long a recorded status is trusted without news from the processor.
  void SetStatusTrust(Clock::duration trust) { mStatusTrust = trust; }
  static constexpr std::chrono::seconds kStatusTrust{2};
  // How long a processor whose job ended may take to report its status before it is asked. It
  // reports right after the final status, so that asking it sooner would only repeat the report.
  void SetReportWait(Clock::duration wait) { mReportWait = wait; }
  static constexpr std::chrono::seconds kReportWait{1};
  // How long an asked-for temporary folder may take before it is asked for again: the engine's
  // answer is a call of its own, lost when the engine could not reach this manager yet, and
  // processors without the folder take no job.
  void SetTempFolderWait(Clock::duration wait) { mTempFolderWait = wait; }
  static constexpr std::chrono::seconds kTempFolderWait{2};
  // How long the count of a processor whose job ended waits for the engine's question.
  void SetCountWait(Clock::duration wait) { mCountWait = wait; }
  static constexpr std::chrono::milliseconds kCountWait{200};
  // How long the final status of a job waits for its processor's report that it is free again.
  // The report comes right after the status; sent after it, the status has the engine ask for the
  // free processors while the processor still counts as busy, and a free-slot count and a second
  // question must follow. A final status never waits for a report that came already.
  void SetFinalHold(Clock::duration hold) { mFinalHold = hold; }
  static constexpr std::chrono::milliseconds kFinalHold{25};
  // When something waits for a time rather than for a call (a count for the engine's question, a
  // final status for its processor's report, a configuration for the checker): true, with the time
  // the first of them is due, for the loop to wake by.
  bool GetWakeDue(Clock::time_point& due) const;
  // A configuration the validity checker did not take (not running yet, still starting, gone):
  // the engine waits for its answer and asks no more, so it goes to the checker again from the
  // tick, at most once per retry wait, until the checker takes it. One waits per hot folder, the
  // latest; the oldest go beyond a bound.
  void ValidationNotTaken(const GQXCValidateConfig& config);
  void SetValidationRetry(Clock::duration wait) { mValidationRetry = wait; }
  static constexpr std::chrono::seconds kValidationRetry{1};
  // A free-slot count the engine did not take (its scheduler not known yet, not reachable, too
  // slow to answer): the engine learns of a free processor from nothing else, so its pending
  // files would wait for good. It goes again from the tick, at most once per retry wait, with the
  // count of that moment, until the engine takes one or no processor is free any more.
  void SetCountRetry(Clock::duration wait) { mCountRetry = wait; }
  static constexpr std::chrono::seconds kCountRetry{1};
  static constexpr int kMaxValidationsWaiting = 256;
  // A processor left the running services: its unfinished job goes to the engine as Crashed.
  void ProcessorStopped(const GBuffer& instanceID);
  // The running processing instances ("VC" left out), in the order of the running services.
  void UpdateRunningProcesses(const GTable<GBuffer>& running);
  void SetProgressInterval(const GQXCProgressUpdateInfo& info);
  // From the engine.
  void ChangeSetting(const GQXCSetting& setting);
  // From a processor.
  void RequestSettingUpdate(const GQXCSetting& setting);
  void SendCurrentSettingToAllProcessors(int settingKind);
  void AddValidatedConfig(const GQXCValidateConfig& config);
  // Every tick: forwards the marked statuses and the validated configurations once each, retries
  // the setting requests the engine has not taken yet, asks again for a temporary folder that the
  // engine took the request for but did not send within the wait, and asks the processors that are busy or
  // unanswered and silent for the trust bound again, so that a lost report holds no processor
  // back even when the engine does not ask; when one of them is Idle, the engine hears the count.
  // A count that waited past the count wait goes.
  void HandlePendingTasks();

  GQXCDumpStream& Dump(GQXCDumpStream& out) const;

  const GTable<GBuffer>& GetProcessors() const { return mProcessors; }
  const GTable<GBuffer>& GetStatusUpdates() const { return mStatusUpdates; }
  const GTable<GQXCSetting>& GetSettingUpdates() const { return mSettingUpdate; }
  const GPathName& GetTempPath() const { return mTempPath; }
  bool HasStatus(const GBuffer& instanceID) const { return mStatus.Contains(instanceID); }

 private:
  void QueueSettingRequest(const GQXCSetting& setting);
  void RecordProcessorStatus(const GBuffer& instanceID, int processorStatus);
  void RecordNoAnswer(const GBuffer& instanceID);
  void AskSilentProcessors();
  // Whether a call to the processor is worth waiting for: not while it is known to be silent and
  // the background pass asks it. One skipped is marked as having missed what was sent.
  bool Reachable(const GBuffer& instanceID);
  // Sends the progress interval and the current settings to one processor; false when it did not
  // answer.
  bool SendAllTo(const GBuffer& instanceID);
  void SendMissed();
  // Sends the count that waited for the engine's question in vain, when its processor is free.
  void SendWaitingCount();
  void SendWaitingValidations();
  // The index of the hot folder's configuration among those waiting for the checker, or -1.
  int WaitingValidationOf(const GString& hotFolder) const;
  // Sends the engine the free-slot count when one of the processors is free; asks nothing for none.
  void SendCountIfAnyFree(const GTable<GBuffer>& ids);
  void SendFreeSlotCount(int count);
  void SendOwedCount();
  void RecordMissed(const GBuffer& instanceID);
  // Background asking: the answers of the question in flight, once it is done (main thread).
  bool TakeSilentAnswers(GTable<GBuffer>& idle);

  // What is known of a processor's own status (Idle, Processing, ...) and since when; sentAt is
  // when it was last given a job.
  struct Known {
    int status = 0;
    bool valid = false;
    Clock::time_point at;
    Clock::time_point sentAt;
    // It did not answer the last question or job.
    bool unanswered = false;
    // Its job ended (at) and its report of what it does next has not come yet: it takes no job,
    // and is asked once the report wait has passed.
    bool reportDue = false;
    // A setting or the progress interval did not reach it (not answering): sent again once it
    // answers.
    bool missed = false;
    // The final status of its job went to the engine, which has not asked for the free
    // processors since.
    bool engineToAsk = false;
    // An answer to the engine listed it as free since it was last given a job.
    bool announced = false;
    // Its free-slot count waits for the engine's question until countDue.
    bool countWaits = false;
    Clock::time_point countDue;
    // A job is on its way to it (since sentAt) and its answer has not come yet; the job, and
    // whether its final status came meanwhile (a short job can end before its answer is in).
    bool sending = false;
    int32_t sendingJob = 0;
    bool sendingEnded = false;
  };

  // Whether what is recorded of the processor is too old to stand without asking it.
  bool Outdated(const Known& known, Clock::time_point now) const;

  // One background question to silent processors.
  struct SilentQuestion {
    GTable<GBuffer> ids;
    GTable<int> statuses;
    Clock::time_point askedAt;
    bool done = false;
  };

  GQXLPMCalls& mCalls;
  GHashTable<GBuffer, GQXCJobStatus> mStatus;
  GTable<GQXCValidateConfig> mValidatedConfigs;
  GTable<GBuffer> mStatusUpdates;
  // A final status waiting for the engine, the processor it came from and when it came.
  struct Final {
    GQXCJobStatus status;
    GBuffer from;
    Clock::time_point at;
  };
  // Oldest first.
  GTable<Final> mFinalStatuses;
  bool HasFinalFrom(const GBuffer& instanceID) const;
  GTable<GQXCSetting> mSettingUpdate;
  GQXCProgressUpdateInfo mProgressInterval;
  GPathName mTempPath;
  GTable<GBuffer> mProcessors;
  GHashTable<GBuffer, Known> mKnown;
  Clock::duration mStatusTrust = kStatusTrust;
  Clock::duration mReportWait = kReportWait;
  Clock::duration mTempFolderWait = kTempFolderWait;
  Clock::duration mCountWait = kCountWait;
  Clock::duration mFinalHold = kFinalHold;
  Clock::duration mValidationRetry = kValidationRetry;
  GTable<GQXCValidateConfig> mValidationsWaiting;
  Clock::time_point mValidationTriedAt;
  Clock::duration mCountRetry = kCountRetry;
  bool mCountOwed = false;
  Clock::time_point mCountTriedAt;
  // When the temporary folder was last asked of the engine; none yet when unset.
  Clock::time_point mTempFolderAskedAt;
  bool mTempFolderAsked = false;
  bool mBackgroundAsking = false;
  // The question in flight (main thread), and its done flag and answers (under mQuestionLock).
  std::shared_ptr<SilentQuestion> mQuestion;
  std::mutex mQuestionLock;
  std::condition_variable mQuestionAnswered;
};

// The process's one manager (owned; the setter deletes the one it replaces).
GQXLPMProcessManager* GetProcessManager();
void SetProcessManager(GQXLPMProcessManager* manager);
