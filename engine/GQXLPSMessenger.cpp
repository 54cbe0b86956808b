#include "engine/GQXLPSMessenger.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "base/debug/GQXCDebugStream.h"
#include "base/signal/GLibrarySignals.h"
#include "base/signal/GSignal.h"
#include "common/job/GQXCJobStatus.h"
#include "common/job/GQXCProgressUpdateInfo.h"
#include "common/log/GQXCLogSupport.h"
#include "common/settings/GQXCSetting.h"
#include "engine/GQXCEnums.h"
#include "engine/GQXEApplication.h"
#include "engine/GQXEServedOperation.h"
#include "engine/GQXLPSReceiver.h"
#include "engine/GQXLPSSoapCalls.h"
#include "soap/records/GQXCFinishedJobs.h"
#include "soap/frame/GQXCFunctionRequest.h"
#include "soap/frame/GQXCOutbox.h"
#include "server/GQXCDebugDump.h"
#include "server/GQXCDumpStream.h"

namespace {

std::atomic<GQXLPSMessenger*> gMessenger{nullptr};

// The weight of two lists that differ: both lengths, whatever the size of the difference.
int ListDistance(const GTable<GPathName>& a, const GTable<GPathName>& b) {
  if (&a == &b || a.Equals(b)) return 0;
  return a.Count() + b.Count();
}

class GQXLPSDump : public GQXCDebugDump {
 public:
  GQXLPSDump() : GQXCDebugDump("ProcessScheduler", "GQXLPS") {}

 protected:
  void WriteStatus(GQXCDumpStream& out) override { out << " N/A \n"; }
  bool WritesSupportInfoLog() const override { return false; }
};

// The outcome of a background send, on the main thread; nothing once the messenger has gone.
void GQXLPSSendFinished(int32_t jobID, int outcome) {
  if (GQXLPSMessenger* messenger = gMessenger.load()) messenger->SendFinished(jobID, outcome);
}

// A progress subscription that did not reach the manager is sent again from the engine's retry
// queue until it does: without it the processors report no progress to the views that asked.
// One retry waits at a time. Main thread only.
bool gProgressRetryWaits = false;

void GQXLPSRetryProgressIntervalNow() {
  gProgressRetryWaits = false;
  GQXLPSResendProgressInterval();
}

void GQXLPSRetryProgressInterval() {
  GQXEApplication* application = GetEngineApplication();
  if (application == nullptr || gProgressRetryWaits) return;
  gProgressRetryWaits = true;
  application->AddToRetryQueue(MakeFunctionRequest(&GQXLPSRetryProgressIntervalNow).Release());
}

// A job its processor did not take (stopped, swapped out, busy after all) waits for the next
// free-slot count, and with every other processor idle no count would come until a processor
// changes: the manager is asked again from the retry queue, about a second later, so that the
// job goes to another processor without spinning on one that keeps refusing. One ask waits at a
// time. Main thread only.
bool gFreeSlotAskWaits = false;

void GQXLPSAskFreeSlotsNow() {
  gFreeSlotAskWaits = false;
  GEmptyMessage ask;
  GSignal<GEmptyMessage>::Get(GQXCEnums::eQXM_RequestFreeSlotCount)->Emit(ask);
}

void GQXLPSAskFreeSlotsSoon() {
  GQXEApplication* application = GetEngineApplication();
  if (application == nullptr || gFreeSlotAskWaits) return;
  gFreeSlotAskWaits = true;
  application->AddToRetryQueue(MakeFunctionRequest(&GQXLPSAskFreeSlotsNow).Release());
}

// The answer to an ask for the free processors, on the main thread; nothing once the messenger
// has gone.
void GQXLPSFreeListArrived(int32_t ask, const GTable<GBuffer>& free) {
  if (GQXLPSMessenger* messenger = gMessenger.load()) messenger->FreeListArrived(ask, free);
}

// An ask that never came back (its answer could not be queued) stops holding up the next one
// after this long, well past the calls' own time-outs.
constexpr auto kAskLostAfter = std::chrono::seconds(120);

}  // namespace

void GQXLPSResendProgressInterval() {
  GQXLPSMessenger* messenger = gMessenger.load();
  if (messenger != nullptr && !messenger->ResendProgressInterval()) GQXLPSRetryProgressInterval();
}

// Sends jobs to their processors, each processor's in the order they were given, on the outbox's
// worker of that processor: a processor slow to answer (stopped, swapped out) holds up only its
// own job, and jobs for the other free processors go out side by side. The free processors are
// asked for on a worker of their own, one ask after the other. Every outcome comes back to the
// main thread as a queued request. Jobs not sent when the engine stops are dropped with it: their
// transit records stay where they are and nothing reads them back, and their files are still
// where the hot folders found them. Posted from the main thread only.
class GQXLPSMessenger::Sender {
 public:
  void Post(const GQXCJobInfo& job, const GBuffer& processor) {
    mOutbox.Post(std::string(processor.CStr(), static_cast<size_t>(processor.Length())), std::string(),
                 [job, processor] {
                   Send(job, processor);
                   return true;
                 });
  }
  // A call to the manager itself (an abort, the progress subscription, a setting), in the order
  // they were asked for.
  void Call(std::function<bool()> call) { mOutbox.Post("manager", std::string(), std::move(call)); }
  void Ask(int32_t number) {
    // Not a processor's id: those are letters and digits.
    mOutbox.Post("free processors", std::string(), [number] {
      AskNow(number);
      return true;
    });
  }

 private:
  static void Send(const GQXCJobInfo& job, const GBuffer& processor) {
    int sent = static_cast<int>(GQXLPSSoapCalls::JobSend::kRefused);
    try {
      sent = static_cast<int>(GQXLPSSoapCalls::SendJobToProcess(job, processor));
    } catch (const GException& exception) {
      GQXCDebugStream::Get() << "GQXLPSMessenger: sending job " << job.GetJobID() << " failed: " << exception
                             << std::endl;
    } catch (...) {
      GQXCDebugStream::Get() << "GQXLPSMessenger: sending job " << job.GetJobID() << " failed" << std::endl;
    }
    try {
      GQXEEnqueue(MakeFunctionRequest(&GQXLPSSendFinished, job.GetJobID(), sent));
    } catch (const GException& exception) {
      // The queue keeps every request the engine queues itself, past its emergency level too:
      // only a request that cannot be made or kept (no memory left) ends here, untold.
      GQXCDebugStream::Get() << "GQXLPSMessenger: the outcome of job " << job.GetJobID()
                             << " could not be queued: " << exception << std::endl;
    } catch (...) {
      GQXCDebugStream::Get() << "GQXLPSMessenger: the outcome of job " << job.GetJobID() << " could not be queued"
                             << std::endl;
    }
  }

  static void AskNow(int32_t number) {
    GTable<GBuffer> free;
    try {
      GQXLPSSoapCalls::SendGetFreeProcessorIDs(free);
    } catch (const GException& exception) {
      GQXCDebugStream::Get() << "GQXLPSMessenger: asking for the free processors failed: " << exception << std::endl;
      free.RemoveAll();
    } catch (...) {
      free.RemoveAll();
    }
    try {
      GQXEEnqueue(MakeFunctionRequest(&GQXLPSFreeListArrived, number, free));
    } catch (...) {
      // The engine is ending.
    }
  }

  // A job that failed to reach one processor says nothing of the next job for it.
  GQXCOutbox mOutbox{false};
};

GQXLPSMessenger* GetLibProcessScheduler() { return gMessenger.load(); }

GQXLPSMessenger::GQXLPSMessenger() : mLastJobs(7), mJobProcessors(7) {
  GQXLPSMessenger* none = nullptr;
  gMessenger.compare_exchange_strong(none, this);
  mReceiver.reset(new GQXLPSReceiver(*this));
}

GQXLPSMessenger::~GQXLPSMessenger() {
  mReceiver.reset();
  GQXLPSMessenger* self = this;
  gMessenger.compare_exchange_strong(self, nullptr);
  mSender.reset();
}

void GQXLPSMessenger::RequestFreeSlotCount() {
  if (mSender != nullptr) {
    AskFreeProcessors();
    return;
  }
  GTable<GBuffer> free;
  GQXLPSSoapCalls::SendGetFreeProcessorIDs(free);
  mKnownFree.CopyFrom(free);
  mKnownFreeAt = std::chrono::steady_clock::now();
  int32_t count = free.Count();
  GSignal<int32_t>::Get(GQXCEnums::eQXM_FreeSlotCount)->Emit(count);
}

void GQXLPSMessenger::ReceiveJob(const GQXCJobInfo& job) {
  GQXCJobStatus status;
  status.mJobID = job.GetJobID();
  status.mJobName = job.GetFileToProcess().GetLeafName();
  if (mSender != nullptr && IsSending(job.GetJobID())) {
    // Already on its way: a second send could run it twice, and any answer now would be taken
    // for the first send's.
    GQXCDebugStream::Get() << "GQXLPSMessenger: job " << job.GetJobID() << " is on its way already" << std::endl;
    return;
  }
  if (mSender != nullptr) {
    GBuffer processor;
    if (TakeKnownFree(job, processor)) {
      mKnownFree.Remove(processor);
      SendInBackground(job, processor);
      return;
    }
    if (!IsKnownFreeFresh()) {
      // The main thread never asks the manager itself: the job waits for the answer to an ask.
      mWaitingForFree.push_back(job);
      AskFreeProcessors();
      return;
    }
    GQXCDebugStream::Get() << "GQXLPSMessenger: no free processor for job " << job.GetJobID() << std::endl;
    mAbortWhenSent.erase(job.GetJobID());
    status.mStatus = GQXCJobStatus::kRejected;
  } else {
    status.mStatus = ScheduleJob(job) ? GQXCJobStatus::kAccepted : GQXCJobStatus::kRejected;
  }
  GSignal<GQXCJobStatus>::Get(GQXCEnums::eQXM_JobStatus)->Emit(status);
}

void GQXLPSMessenger::SetSendsInBackground(bool background) {
  if (background && mSender == nullptr) mSender.reset(new Sender);
  if (!background) {
    mSender.reset();
    mAskOut = mAskAgain = false;
  }
}

void GQXLPSMessenger::AskFreeProcessors() {
  const auto now = std::chrono::steady_clock::now();
  if (mAskOut && now - mAskOutSince < kAskLostAfter) {
    mAskAgain = true;
    return;
  }
  mAskOut = true;
  mAskAgain = false;
  mAskOutSince = now;
  mSender->Ask(++mAsks);
}

void GQXLPSMessenger::FreeListArrived(int32_t ask, const GTable<GBuffer>& free) {
  if (ask != mAsks) return;
  mAskOut = false;
  SettleDoubts(&free, ask);
  mKnownFree.RemoveAll();
  for (const GBuffer& processor : free) {
    const auto changed = mChangedAt.find(std::string(processor.CStr(), processor.Length()));
    if (changed == mChangedAt.end() || changed->second < ask) mKnownFree.Append(processor);
  }
  mKnownFreeAt = std::chrono::steady_clock::now();
  int32_t count = mKnownFree.Count();
  // The jobs that waited for this answer are still the job manager's pending jobs, which it
  // counts against the free slots: the count is the answer's.
  std::vector<GQXCJobInfo> waiting;
  waiting.swap(mWaitingForFree);
  for (const GQXCJobInfo& job : waiting) ReceiveJob(job);
  if (mAskAgain) AskFreeProcessors();
  GSignal<int32_t>::Get(GQXCEnums::eQXM_FreeSlotCount)->Emit(count);
}

bool GQXLPSMessenger::IsKnownFreeFresh() const {
  return std::chrono::steady_clock::now() - mKnownFreeAt < std::chrono::milliseconds(kFreeListTrustMilliseconds);
}

// The job counts as its processor's from now on, so that nothing else is sent there and an abort
// finds it; SendFinished takes that back when the processor did not take the job.
void GQXLPSMessenger::SendInBackground(const GQXCJobInfo& job, const GBuffer& processor) {
  const int32_t id = job.GetJobID();
  // Made in place: a job record is large, and a job is sent many times a second in a burst.
  Flight& flight = mFlights[id];
  flight = Flight();
  flight.processor = processor;
  flight.jobName = job.GetFileToProcess().GetLeafName();
  mLastJobs.Lookup(processor, flight.previousLast);
  mLastJobs.Insert(processor, job);
  mJobProcessors.Insert(id, processor);
  Changed(processor);
  flight.abort = mAbortWhenSent.erase(id) != 0;
  mSender->Post(job, processor);
}

bool GQXLPSMessenger::HoldWhileSending(const GQXCJobStatus& status) {
  const auto flight = mFlights.find(status.mJobID);
  if (flight == mFlights.end()) return false;
  flight->second.held.push_back(status);
  // Only the processor the job went to runs it: the job was taken. It lands from the queue, as
  // every send's outcome does, not inside the emission of this status.
  if (flight->second.doubt) {
    try {
      GQXEEnqueue(MakeFunctionRequest(&GQXLPSSendFinished, status.mJobID,
                                      static_cast<int>(GQXLPSSoapCalls::JobSend::kTaken)));
    } catch (const GException& exception) {
      // The engine is ending; until then the processor's record settles it.
      GQXCDebugStream::Get() << "GQXLPSMessenger: job " << status.mJobID << " could not be settled: " << exception
                             << std::endl;
    }
  }
  return true;
}

bool GQXLPSMessenger::IsInDoubt(int32_t jobID) const {
  const auto found = mFlights.find(jobID);
  return found != mFlights.end() && found->second.doubt;
}

void GQXLPSMessenger::SendFinished(int32_t jobID, int outcome) {
  const auto found = mFlights.find(jobID);
  if (found == mFlights.end()) return;
  if (outcome == static_cast<int>(GQXLPSSoapCalls::JobSend::kUnknown)) {
    if (found->second.doubt) return;
    // Sent again now, the job could run twice: it stays its processor's, which counts as busy,
    // until the processor tells whether it runs the job.
    found->second.doubt = true;
    found->second.doubtAsk = mAsks;
    GQXCDebugStream::Get() << "GQXLPSMessenger: not known whether " << found->second.processor << " took job "
                           << jobID << "; it stays that processor's until the processor tells" << std::endl;
    if (!found->second.held.empty()) {
      Land(jobID, true);
      return;
    }
    SettleDoubts(nullptr, 0);
    return;
  }
  Land(jobID, outcome == static_cast<int>(GQXLPSSoapCalls::JobSend::kTaken));
}

void GQXLPSMessenger::SettleDoubts(const GTable<GBuffer>* free, int32_t ask) {
  std::vector<std::pair<int32_t, bool>> settled;
  bool left = false;
  for (const auto& flight : mFlights) {
    if (!flight.second.doubt) continue;
    // The processor keeps the record of a job it ended before it takes the next one, so a free
    // processor without the job's record never ran the job.
    if (GQXCFinishedJobs::Exists(flight.first))
      settled.emplace_back(flight.first, true);
    else if (free != nullptr && ask > flight.second.doubtAsk && free->Contains(flight.second.processor))
      settled.emplace_back(flight.first, false);
    else
      left = true;
  }
  for (const auto& each : settled) {
    GQXCDebugStream::Get() << "GQXLPSMessenger: job " << each.first << (each.second ? " was" : " was not")
                           << " taken by its processor" << std::endl;
    Land(each.first, each.second);
  }
  if (left) GQXLPSAskFreeSlotsSoon();
}

void GQXLPSMessenger::Land(int32_t jobID, bool sent) {
  const auto found = mFlights.find(jobID);
  if (found == mFlights.end()) return;
  // Taken apart before the entry goes; the previous last job is copied only when it is put back.
  const GBuffer processor = found->second.processor;
  const GString jobName = found->second.jobName;
  const bool abort = found->second.abort;
  std::vector<GQXCJobStatus> held;
  held.swap(found->second.held);
  if (!sent) {
    const GQXCJobInfo* last = mLastJobs.Find(processor);
    if (last != nullptr && last->GetJobID() == jobID) mLastJobs.Insert(processor, found->second.previousLast);
  }
  mFlights.erase(found);
  Changed(processor);
  if (sent) {
    if (abort) SendAbort(processor, static_cast<uint32_t>(jobID));
  } else {
    const GBuffer* recorded = mJobProcessors.Find(jobID);
    if (recorded != nullptr && *recorded == processor) mJobProcessors.Remove(jobID);
    // The list was wrong about this one: the next job asks the manager.
    mKnownFree.RemoveAll();
    mKnownFreeAt = std::chrono::steady_clock::time_point();
    GQXLPSAskFreeSlotsSoon();
  }
  GQXCJobStatus status;
  status.mJobID = jobID;
  status.mJobName = jobName;
  status.mStatus = sent ? GQXCJobStatus::kAccepted : GQXCJobStatus::kRejected;
  GSignal<GQXCJobStatus>::Get(GQXCEnums::eQXM_JobStatus)->Emit(status);
  for (GQXCJobStatus each : held) GSignal<GQXCJobStatus>::Get(GQXCEnums::eQXM_JobStatus)->Emit(each);
}

bool GQXLPSMessenger::IsProcessorSending(const GBuffer& processor) const {
  for (const auto& flight : mFlights)
    if (flight.second.processor == processor) return true;
  return false;
}

bool GQXLPSMessenger::PickProcessor(const GQXCJobInfo& job, GBuffer& outProcessorID) {
  if (!TakeKnownFree(job, outProcessorID) && !ChooseProcessor(job, outProcessorID)) return false;
  mKnownFree.Remove(outProcessorID);
  return true;
}

void GQXLPSMessenger::SetProgressInterval(const GQXCProgressUpdateInfo& info) {
  mProgress = info;
  mHasProgress = true;
  if (!ResendProgressInterval()) GQXLPSRetryProgressInterval();
}

void GQXLPSMessenger::SendAbort(const GBuffer& processor, uint32_t jobID) {
  if (mSender == nullptr) {
    GQXLPSSoapCalls::SendAbortJob(processor, jobID);
    return;
  }
  mSender->Call([processor, jobID] {
    GQXLPSSoapCalls::SendAbortJob(processor, jobID);
    return true;
  });
}

bool GQXLPSMessenger::ResendProgressInterval() {
  if (!mHasProgress) return true;
  if (mSender != nullptr) {
    // A subscription that does not arrive is sent again from the main thread's retry queue.
    const GQXCProgressUpdateInfo progress = mProgress;
    mSender->Call([progress] {
      bool sent = false;
      try {
        sent = GQXLPSSoapCalls::SendProgressInterval(progress);
      } catch (const GException& exception) {
        GQXCDebugStream::Get() << "GQXLPSMessenger: the progress subscription did not reach the manager: " << exception
                               << std::endl;
      }
      if (!sent) {
        try {
          GQXEEnqueue(MakeFunctionRequest(&GQXLPSRetryProgressInterval));
        } catch (...) {
          // The engine is ending.
        }
      }
      return sent;
    });
    return true;
  }
  try {
    return GQXLPSSoapCalls::SendProgressInterval(mProgress);
  } catch (const GException& exception) {
    GQXCDebugStream::Get() << "GQXLPSMessenger: the progress subscription did not reach the manager: " << exception
                           << std::endl;
    return false;
  }
}

void GQXLPSMessenger::AbortJob(uint32_t jobID) {
  // A job still on its way, or waiting for a free processor, is aborted once its processor has it.
  const auto flight = mFlights.find(static_cast<int32_t>(jobID));
  if (flight != mFlights.end()) {
    flight->second.abort = true;
    return;
  }
  for (const GQXCJobInfo& waiting : mWaitingForFree) {
    if (waiting.GetJobID() != static_cast<int32_t>(jobID)) continue;
    mAbortWhenSent.insert(waiting.GetJobID());
    return;
  }
  GBuffer processor;
  if (FindProcessorOfJob(static_cast<int32_t>(jobID), processor)) SendAbort(processor, jobID);
}

void GQXLPSMessenger::SetTempFolder(const GPathName& folder) {
  auto send = [folder] {
    if (GQXLPSSoapCalls::SendSettingChanged(GQXCSetting(GQXCSetting::kTempFolder, folder))) return true;
    GQXCDebugStream::Get() << "GQXLPSMessenger: the temp folder did not reach the library process manager"
                           << std::endl;
    return false;
  };
  if (mSender != nullptr)
    mSender->Call(send);
  else
    send();
}

int GQXLPSMessenger::ConfigurationDistance(const GQXCJobInfo& job, const GQXCJobInfo& last) {
  int distance = 0;
  if (job.GetLanguage() != last.GetLanguage()) distance += 3;
  if (job.GetMeasurementUnit() != last.GetMeasurementUnit()) distance += 1;
  if (job.GetChangePdfProfileToHotFolderPdfProfile() != last.GetChangePdfProfileToHotFolderPdfProfile()) distance += 1;
  if (job.GetSessionComment() != last.GetSessionComment()) distance += 1;
  if (job.GetProcessData().GetAllowRollbackToPreviousSession() !=
      last.GetProcessData().GetAllowRollbackToPreviousSession())
    distance += 1;
  const GString& (GQXCJobInfo::*texts[])() const = {
      &GQXCJobInfo::GetUserInfoName,    &GQXCJobInfo::GetUserInfoCompany,    &GQXCJobInfo::GetUserInfoStreet,
      &GQXCJobInfo::GetUserInfoCity,    &GQXCJobInfo::GetUserInfoState,      &GQXCJobInfo::GetUserInfoCountry,
      &GQXCJobInfo::GetUserInfoPostalCode, &GQXCJobInfo::GetUserInfoPhone, &GQXCJobInfo::GetUserInfoFax,
      &GQXCJobInfo::GetUserInfoEmail,   &GQXCJobInfo::GetUserInfoMessage};
  for (auto text : texts)
    if ((job.*text)() != (last.*text)()) distance += 1;
  distance += ListDistance(job.GetFontFolderPaths(), last.GetFontFolderPaths());
  if (!(job.GetOtherObjectsColorData() == last.GetOtherObjectsColorData())) distance += 10;
  if (!(job.GetImageObjectsColorData() == last.GetImageObjectsColorData())) distance += 10;
  if (job.GetPdfProfile() != last.GetPdfProfile()) distance += 1;
  distance += ListDistance(job.GetActionLists(), last.GetActionLists());
  if (job.GetPdfReportLayoutPath() != last.GetPdfReportLayoutPath()) distance += 1;
  return distance;
}

bool GQXLPSMessenger::ChooseProcessor(const GQXCJobInfo& job, GBuffer& outProcessorID) {
  GTable<GBuffer> free;
  GQXLPSSoapCalls::SendGetFreeProcessorIDs(free);
  return ChooseAmong(job, free, outProcessorID);
}

bool GQXLPSMessenger::TakeKnownFree(const GQXCJobInfo& job, GBuffer& outProcessorID) {
  const auto age = std::chrono::steady_clock::now() - mKnownFreeAt;
  if (mKnownFree.Count() == 0 || age >= std::chrono::milliseconds(kFreeListTrustMilliseconds)) {
    mKnownFree.RemoveAll();
    return false;
  }
  return ChooseAmong(job, mKnownFree, outProcessorID);
}

bool GQXLPSMessenger::ChooseAmong(const GQXCJobInfo& job, const GTable<GBuffer>& free, GBuffer& outProcessorID) {
  outProcessorID = GBuffer();
  int best = -1;
  bool first = true;
  for (int i = 0; i < free.Count(); ++i) {
    // A processor whose job is still on its way is not free, whatever the list says.
    if (IsProcessorSending(free[i])) continue;
    if (!mLastJobs.Contains(free[i])) mLastJobs.Insert(free[i], GQXCJobInfo());
    const int distance = ConfigurationDistance(job, *mLastJobs.Find(free[i]));
    // The first candidate is the starting best; a later one at 0 wins at once, and only a
    // strictly smaller distance replaces the best, so equal distances keep the earlier one.
    if (first) {
      outProcessorID = free[i];
      best = distance;
      first = false;
    } else if (distance == 0) {
      outProcessorID = free[i];
      break;
    } else if (distance < best) {
      outProcessorID = free[i];
      best = distance;
    }
  }
  return !first;
}

bool GQXLPSMessenger::ScheduleJob(const GQXCJobInfo& job) {
  GBuffer processor;
  if (!PickProcessor(job, processor)) {
    GQXCDebugStream::Get() << "GQXLPSMessenger: no free processor for job " << job.GetJobID() << std::endl;
    return false;
  }
  // Without a sender thread the job is sent again only as refused; the engine program sends in
  // the background, where a send whose outcome is not known is settled first.
  if (GQXLPSSoapCalls::SendJobToProcess(job, processor) != GQXLPSSoapCalls::JobSend::kTaken) {
    // The list was wrong about this one: the next job asks the manager.
    mKnownFree.RemoveAll();
    GQXLPSAskFreeSlotsSoon();
    return false;
  }
  mLastJobs.Insert(processor, job);
  mJobProcessors.Insert(job.GetJobID(), processor);
  return true;
}

bool GQXLPSMessenger::FindProcessorOfJob(int32_t jobID, GBuffer& outProcessorID) const {
  // Not the processors' last jobs: a processor that finished a job may have been given the next
  // one before the first one's final status arrived here.
  const GBuffer* processor = mJobProcessors.Find(jobID);
  if (processor == nullptr) return false;
  outProcessorID = *processor;
  return true;
}

void GQXLPSDumpDebugInfo(const GString& folder, int triState) {
  GQXLPSDump dump;
  dump.Dump(folder, triState);
}
