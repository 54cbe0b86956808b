#pragma once

#include <chrono>
#include <cstdint>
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
#include "common/job/GQXCJobInfo.h"
#include "common/job/GQXCJobStatus.h"
#include "common/job/GQXCProgressUpdateInfo.h"

class GQXCProgressUpdateInfo;
class GQXLPSReceiver;

// The engine's library process scheduler: the in-process messenger between the job manager and
// the library process manager, which reports free slots, job statuses and setting requests to
// the scheduler's server (GQXLPSSoapServer). It keeps the last job sent to each processor and
// sends a new job to the free processor whose last job was configured most like it, so the
// processor has the fewest settings to change. Its signals reach it through its receiver
// (GQXLPSReceiver), which it makes last and deletes first. Everything runs on the main thread.
class GQXLPSMessenger {
 public:
  GQXLPSMessenger();
  ~GQXLPSMessenger();
  GQXLPSMessenger(const GQXLPSMessenger&) = delete;
  GQXLPSMessenger& operator=(const GQXLPSMessenger&) = delete;

  // The free-slot count is wanted: emitted once known (with background sends, once the ask is
  // answered).
  void RequestFreeSlotCount();
  // A job of the job manager: Accepted or Rejected goes back to it as the job's status.
  void ReceiveJob(const GQXCJobInfo& job);
  // The progress subscription the processors must have from now on.
  void SetProgressInterval(const GQXCProgressUpdateInfo& info);
  void AbortJob(uint32_t jobID);
  void SetTempFolder(const GPathName& folder);

  // The weighted count of configuration differences between a new job and a processor's last
  // job; 0 when they agree in every item a processor has to set up.
  static int ConfigurationDistance(const GQXCJobInfo& job, const GQXCJobInfo& last);
  // The free processor for the job; false, with an empty id, when none is free.
  bool ChooseProcessor(const GQXCJobInfo& job, GBuffer& outProcessorID);
  // True when the job was handed to a processor, which then keeps it as its last job; the job
  // is recorded as that processor's until ForgetJob. The free processors that the free-slot
  // count was just worked out from serve the jobs that this count requests, less those given a
  // job since, so a job costs the manager no second question; any failed send, and a list older
  // than kFreeListTrustMilliseconds, makes the next job ask again.
  bool ScheduleJob(const GQXCJobInfo& job);
  static constexpr int kFreeListTrustMilliseconds = 250;
  // The processor the job was handed to, whatever that processor was given since; false when
  // this engine never handed the job to one, or forgot it.
  bool FindProcessorOfJob(int32_t jobID, GBuffer& outProcessorID) const;
  // The job is finished: its processor is no longer recorded.
  void ForgetJob(int32_t jobID) { mJobProcessors.Remove(jobID); }
  // Sends the manager the progress subscription it was last given again, for a manager that
  // started since or could not be reached; true when it arrived or there is none.
  bool ResendProgressInterval();

  const GHashTable<GBuffer, GQXCJobInfo>& GetLastJobs() const { return mLastJobs; }

  // With background sends on (the engine program's messenger), a job of the job manager goes to
  // the manager on a thread of the chosen processor's own: the main thread chooses the processor,
  // counts it as busy and goes on with its next request while the job travels, so that jobs for
  // several free processors travel side by side, and the send's outcome comes back to it as a
  // queued request (SendFinished) that answers the job manager as before. The sends to one
  // processor keep their order. Off, the main thread sends and answers inside the signal.
  void SetSendsInBackground(bool background);
  // A status of a job whose send has not come back yet waits until it has, so that the job
  // manager learns that its job was taken before anything of the job's run; true when held.
  bool HoldWhileSending(const GQXCJobStatus& status);
  // On the main thread: the outcome of a background send (a GQXLPSSoapCalls::JobSend). Accepted or
  // Rejected goes to the job manager, then the statuses held meanwhile; a job that was not taken
  // leaves its processor's entries as they were. A send whose outcome is not known (the manager
  // ended, or lost its call to the processor, after the job may have reached the processor) keeps
  // the job on its way to that processor until the processor tells: a status of the job's run, or
  // its record of the job's end, makes the job taken; the processor listed as free by the manager
  // after that, with no record of the job, makes it refused and the job goes out again. So a job
  // that a processor took is never handed out a second time.
  void SendFinished(int32_t jobID, int outcome);
  bool IsInDoubt(int32_t jobID) const;
  bool IsSending(int32_t jobID) const { return mFlights.count(jobID) != 0; }
  // On the main thread: the free processors the manager answered to the ask of that number,
  // made on the asking thread (background sends on). Processors given a job, or whose job came
  // back, since the ask went out are left out: the answer may predate that. Emits the count.
  void FreeListArrived(int32_t ask, const GTable<GBuffer>& free);

 private:
  bool ChooseAmong(const GQXCJobInfo& job, const GTable<GBuffer>& free, GBuffer& outProcessorID);
  bool TakeKnownFree(const GQXCJobInfo& job, GBuffer& outProcessorID);
  bool PickProcessor(const GQXCJobInfo& job, GBuffer& outProcessorID);
  bool IsProcessorSending(const GBuffer& processor) const;
  // Whether the free processors were answered within kFreeListTrustMilliseconds.
  bool IsKnownFreeFresh() const;
  void SendAbort(const GBuffer& processor, uint32_t jobID);
  void SendInBackground(const GQXCJobInfo& job, const GBuffer& processor);
  // With background sends: the free processors are asked for on a thread of their own, one ask
  // at a time; a wish to ask while one is out is one more ask once its answer is in.
  void AskFreeProcessors();
  void Changed(const GBuffer& processor) { mChangedAt[std::string(processor.CStr(), processor.Length())] = mAsks; }

  // The jobs whose sends are in doubt, settled by what the free processors and the processors'
  // records of finished jobs tell; asks again soon while any is left.
  void SettleDoubts(const GTable<GBuffer>* free, int32_t ask);
  // The end of a flight: Accepted or Rejected to the job manager, then the statuses held.
  void Land(int32_t jobID, bool taken);

  // A job on its way to its processor.
  struct Flight {
    GBuffer processor;
    // The name the job's statuses carry.
    GString jobName;
    // The processor's last job before this one, for a send that does not arrive.
    GQXCJobInfo previousLast;
    bool abort = false;
    std::vector<GQXCJobStatus> held;
    // The send came back without telling whether the processor took the job; only a free list of
    // an ask after doubtAsk tells that the processor does not run it.
    bool doubt = false;
    int32_t doubtAsk = 0;
  };
  std::map<int32_t, Flight> mFlights;
  // With background sends: jobs that wait for the answer to an ask for the free processors.
  std::vector<GQXCJobInfo> mWaitingForFree;
  // Of those, the jobs aborted meanwhile: they are aborted once their processor has them.
  std::set<int32_t> mAbortWhenSent;
  // The progress subscription the processors must have, once a view has asked for one.
  GQXCProgressUpdateInfo mProgress;
  bool mHasProgress = false;
  // The calls of background sends and asks.
  class Sender;
  std::unique_ptr<Sender> mSender;
  // The number of the last ask that went out; whether it is still out, since when, and whether
  // another is wanted once it is in.
  int32_t mAsks = 0;
  bool mAskOut = false;
  std::chrono::steady_clock::time_point mAskOutSince;
  bool mAskAgain = false;
  // Processor -> the number of the last ask out when the engine gave it a job or heard the job
  // come back.
  std::map<std::string, int32_t> mChangedAt;

  GHashTable<GBuffer, GQXCJobInfo> mLastJobs;
  // The free processors last answered to the free-slot question, less those given a job since.
  GTable<GBuffer> mKnownFree;
  std::chrono::steady_clock::time_point mKnownFreeAt;
  // Job id -> the processor it was handed to, for every job handed over and not finished.
  GHashTable<int32_t, GBuffer> mJobProcessors;
  // Last: no signal reaches a messenger being made or deleted.
  std::unique_ptr<GQXLPSReceiver> mReceiver;
};

// On the main thread: the installed messenger sends its progress subscription to the manager
// again (a manager that has just started has none), retrying later while it cannot be reached.
void GQXLPSResendProgressInterval();

// The installed messenger, or null. Not owned: the application owns it.
GQXLPSMessenger* GetLibProcessScheduler();

// The scheduler's status dump into the folder; with the tri-state (0 off, 2 on, 1 unchanged) the
// debug file follows. Never raises.
void GQXLPSDumpDebugInfo(const GString& folder, int triState);
