#include "engine/GQXJMInterface.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "GQXCSoapH.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/file/GFileSystem.h"
#include "base/net/GMailOutbox.h"
#include "base/file/GSpecialFolders.h"
#include "base/holder/GAutoPtr.h"
#include "base/signal/GSignal.h"
#include "base/thread/GCriticalSectionLock.h"
#include "common/init/GQXCCommonLayer.h"
#include "common/job/GQXCJobData.h"
#include "common/job/GQXCProgressUpdateInfo.h"
#include "common/log/GQXCLogSupport.h"
#include "common/message/GQXCDataString.h"
#include "engine/GQXCEnums.h"
#include "engine/GQXEOutbox.h"
#include "engine/GQXEServedOperation.h"
#include "engine/GQXJMHistoryJournal.h"
#include "engine/GQXJMReceiver.h"
#include "server/GQXCDebugDump.h"
#include "server/GQXCDumpPrinters.h"
#include "server/GQXCDumpStream.h"
#include "server/GQXCMainLoop.h"
#include "soap/convert/GQXCJobConverters.h"
#include "soap/convert/GQXCJobInfoConverters.h"
#include "soap/frame/GQXCFunctionRequest.h"
#include "soap/frame/GQXCOutbox.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXCgSoapException.h"
#include "soap/frame/GQXMUProxy.h"
#include "soap/records/GQXCRecordFile.h"
#include "soap/records/GQXCRecordXml.h"

namespace {

constexpr int32_t kMsgTransitNotRemoved = 40700022;

GQXJMInterface* gJobManager = nullptr;
GQXJMReceiver* gReceiver = nullptr;

GHashTable<int32_t, GPathName>& TransitFiles() {
  static GHashTable<int32_t, GPathName> files(7);
  return files;
}

template <class M>
void Emit(int id, M message) {
  GSignal<M>::Get(id)->Emit(message);
}

GAutoPtr<GQXMUProxy> MonitorProxy(const GBuffer& view) {
  GQXCProxyManager* proxies = GetProxyManager();
  return proxies != nullptr ? proxies->GetMonitorProxy(view) : GAutoPtr<GQXMUProxy>();
}

void TraceFailure(const char* operation, const GBuffer* view, soap* proxy) {
  GQXCDebugStream& out = GQXCDebugStream::Get();
  out << "++ JobManager: Exception while trying to send GQXCMonitorServices::" << operation;
  if (view != nullptr) out << " to UI " << *view;
  out << " " << GQXCSoapText::FaultText(proxy) << std::endl;
}

void JobDataEntry(const PrivateJobInfo& entry, int32_t jobID, std::vector<GQXCSoap::GQXCgSoapJobDataDictEntry>& out) {
  GQXCJobData data;
  data.mJobName = entry.mJobInfo.GetFileToProcess().GetLeafName();
  data.mHotFolderName = entry.mJobInfo.GetHotFolderName();
  GQXCSoap::GQXCgSoapJobDataDictEntry wire;
  wire.mKey = static_cast<unsigned int>(jobID);
  JobDataToSoap(data, wire.mValue);
  out.push_back(wire);
}

bool ContainsID(const GTable<int32_t>& ids, int32_t id) { return ids.Find(id) >= 0; }

// The view was sent the statuses of a registration: it is told next whether jobs are paused.
void SendPausedAfterStatuses(const GBuffer& view) {
  if (GQXJMInterface* jobs = GetJobManager()) jobs->SendPausedState(view);
}

// The view's monitor answers again after it was set aside: what it missed meanwhile (calls
// dropped) is made good by the whole picture.
void ResendViewAfterSilence(const GBuffer& view) {
  if (GQXJMInterface* jobs = GetJobManager()) jobs->ResendView(view);
}

}  // namespace

// One call to a view's callback service, on the outbox's worker of that monitor in the program
// (so that a monitor that hangs holds up only its own calls), else at once. A failed call is
// traced with the operation (and the view when traceView), and logged when logLocation is given.
void GQXJMInterface::CallView(const GBuffer& view, const std::string& key, const char* operation, bool traceView,
                              const char* logLocation, std::function<int(GQXMUProxy&)> call,
                              std::function<void(bool)> taken) {
  auto make = [view, operation, traceView, logLocation, call]() {
    GAutoPtr<GQXMUProxy> proxy = MonitorProxy(view);
    if (!proxy) return false;
    GQXCOutbox* outbox = GetEngineOutbox();
    const bool wasSetAside = outbox != nullptr && outbox->IsSetAside(GQXEMonitorPeer(view));
    const int result = call(*proxy);
    if (result == SOAP_OK) {
      if (wasSetAside) {
        try {
          GQXEEnqueue(MakeFunctionRequest(&ResendViewAfterSilence, view));
        } catch (...) {
          // The engine is ending.
        }
      }
      return true;
    }
    TraceFailure(operation, traceView ? &view : nullptr, proxy.Get());
    if (logLocation != nullptr)
      GQXCLogSupport::LogException(GQXCgSoapException(result, proxy.Get()), GString(logLocation));
    return false;
  };
  GQXCOutbox* outbox = GetEngineOutbox();
  if (outbox == nullptr) {
    const bool made = make();
    if (taken) taken(made);
    return;
  }
  GQXCOutbox::Done done;
  if (taken) done = [taken](GQXCOutbox::Outcome outcome) { taken(outcome == GQXCOutbox::kTaken); };
  outbox->Post(GQXEMonitorPeer(view), key, make, done);
}

namespace {

class GQXJMDump : public GQXCDebugDump {
 public:
  GQXJMDump() : GQXCDebugDump("JobManager", "GQXJM") {}

 protected:
  void WriteStatus(GQXCDumpStream& out) override {
    if (gJobManager != nullptr)
      gJobManager->Dump(out);
    else
      out << "\nGQXJMInterface\n--------------\nAddress = 0\n";
  }
  bool WritesSupportInfoLog() const override { return false; }
};

}  // namespace

bool FailedJobCounter::IsLimitReached() const { return GetFailedFiles() == GQXJMInterface::GetMaxFailedJobs(); }

GQXJMInterface::GQXJMInterface() : mRunningJobs(7), mJobsSentToEngine(0), mPaused(false), mFailedJobs(7) {}

GQXJMInterface::~GQXJMInterface() = default;

PrivateJobInfo& GQXJMInterface::Entry(const GQXCJobInfo& job) {
  const int32_t id = job.GetJobID();
  if (PrivateJobInfo* found = mRunningJobs.Find(id)) return *found;
  // Filled where it lies: a job record is large.
  mRunningJobs.Insert(id, PrivateJobInfo());
  PrivateJobInfo& entry = *mRunningJobs.Find(id);
  entry.mJobInfo = job;
  BuildSteps(job.GetProcessData(), entry.mSteps);
  return entry;
}

void GQXJMInterface::ReceiveJob(const GQXCJobInfo& job, bool fromEngine) {
  const int32_t id = job.GetJobID();
  Entry(job);
  if (fromEngine) --mJobsSentToEngine;
  if (mPaused) {
    mPausedJobs.Append(id);
    GQXCDebugStream::Get() << "++ JobManager: job " << id << " parked while paused" << std::endl;
    return;
  }
  GQXJMWriteJobInTransit(job);
  JobStarted(id);
  mPendingJobs.Append(id);
  GQXCDebugStream::Get() << "++ JobManager: sending job " << id << " to the scheduler" << std::endl;
  // The scheduler answers with the first status inside this emission; the entry may be gone
  // when it returns.
  Emit<GQXCJobInfo>(GQXCEnums::eQXM_ScheduleJob, job);
}

void GQXJMInterface::FreeSlotCount(int32_t count) {
  if (mPaused) return;
  GTable<int32_t>* queues[] = {&mRejectedJobs, &mPausedJobs};
  for (GTable<int32_t>* queue : queues) {
    while (queue->Count() > 0) {
      const int32_t id = (*queue)[0];
      queue->RemoveAt(0);
      const PrivateJobInfo* entry = mRunningJobs.Find(id);
      if (entry == nullptr) continue;
      const GQXCJobInfo job(entry->mJobInfo);
      ReceiveJob(job, false);
      return;
    }
  }
  while (mJobsSentToEngine + mPendingJobs.Count() < count) {
    ++mJobsSentToEngine;
    GQXCDebugStream::Get() << "++ JobManager: asking the engine for a job" << std::endl;
    Emit<GEmptyMessage>(GQXCEnums::eQXM_GetNextJob, false);
  }
}

void GQXJMInterface::StatusUpdate(const GQXCJobStatus& status) {
  const int32_t id = status.mJobID;
  // A status that arrives after its job's end (the answer of a send or a progress report that the
  // job's final status overtook, a processor killed in between) tells nothing new: the job stays
  // finished rather than showing as in process for good.
  if (WasFinished(id)) {
    GQXCDebugStream::Get() << "++ JobManager: status " << status.mStatus << " of job " << id
                           << ", which is finished, ignored" << std::endl;
    return;
  }
  if (mRunningJobs.Find(id) == nullptr) {
    GQXCJobInfo unknown;
    unknown.SetJobID(id);
    Entry(unknown).mMadeFromStatus = true;
  }
  mRunningJobs.Find(id)->mJobInProgress = true;
  if (ContainsID(mPendingJobs, id)) {
    PrivateJobInfo& entry = *mRunningJobs.Find(id);
    // A rejection (no processor free, or the chosen one busy after all) only makes the job wait
    // for the next free slot: waiting is never a failure, and a sound file is never quarantined
    // for a backlog or an outage.
    if (status.mStatus == GQXCJobStatus::kRejected) {
      ++entry.mRejectedCount;
      mRejectedJobs.Append(id);
    }
    const GQXCJobInfo job(entry.mJobInfo);
    if (mRegisteredUIs.Count() > 0) {
      auto jobs = std::make_shared<std::vector<GQXCSoap::GQXCgSoapJobDataDictEntry>>();
      JobDataEntry(entry, id, *jobs);
      GTable<GBuffer> views;
      views.CopyFrom(mRegisteredUIs);
      for (const GBuffer& view : views)
        CallView(view, std::string(), "UpdateJobs", true, "GQXJMInterface::StatusUpdate", [jobs](GQXMUProxy& proxy) {
          int ignored = 0;
          return proxy.UpdateJobs(*jobs, false, ignored);
        });
    }
    mPendingJobs.Remove(id);
    GQXJMRemoveJobInTransit(job);
  }
  if (PrivateJobInfo* entry = mRunningJobs.Find(id)) entry->mJobStatus = status;
  if (mRegisteredUIs.Count() == 0) return;
  const std::vector<GQXCJobStatus> statuses = StatusesInProgress(true);
  GTable<GBuffer> views;
  views.CopyFrom(mRegisteredUIs);
  for (const GBuffer& view : views) SendStatuses(view, statuses, kStatusKey);
}

std::vector<GQXCJobStatus> GQXJMInterface::StatusesInProgress(bool fillSteps) {
  std::vector<GQXCJobStatus> statuses;
  for (int slot = 0; slot < mRunningJobs.Capacity(); ++slot) {
    if (!mRunningJobs.IsSlotOccupied(slot)) continue;
    PrivateJobInfo& entry = *mRunningJobs.Find(mRunningJobs.SlotKey(slot));
    if (!entry.mJobInProgress) continue;
    if (fillSteps) FillSteps(entry.mSteps, entry.mJobStatus);
    statuses.push_back(entry.mJobStatus);
  }
  return statuses;
}

void GQXJMInterface::SendStatuses(const GBuffer& view, const std::vector<GQXCJobStatus>& statuses, const char* key,
                                  std::function<void(bool)> taken) {
  auto wire = std::make_shared<std::vector<GQXCSoap::GQXCgSoapJobStatus>>(statuses.size());
  for (size_t i = 0; i < statuses.size(); ++i) JobStatusToSoap(statuses[i], (*wire)[i]);
  CallView(
      view, key, "UpdateJobStatus", taken == nullptr, nullptr,
      [wire](GQXMUProxy& proxy) {
        int ignored = 0;
        return proxy.UpdateJobStatus(*wire, ignored);
      },
      taken);
}

void GQXJMInterface::SendJobList(const GBuffer& view, bool onlyJobs) {
  auto jobs = std::make_shared<std::vector<GQXCSoap::GQXCgSoapJobDataDictEntry>>();
  for (int slot = 0; slot < mRunningJobs.Capacity(); ++slot) {
    if (!mRunningJobs.IsSlotOccupied(slot)) continue;
    const PrivateJobInfo& entry = mRunningJobs.SlotValue(slot);
    if (entry.mJobInProgress) JobDataEntry(entry, mRunningJobs.SlotKey(slot), *jobs);
  }
  // A whole list stands for an older whole list that was not sent yet.
  CallView(view, onlyJobs ? "jobs" : "", "UpdateJobs", true, nullptr, [jobs, onlyJobs](GQXMUProxy& proxy) {
    int ignored = 0;
    return proxy.UpdateJobs(*jobs, onlyJobs, ignored);
  });
}

void GQXJMInterface::SendPaused(const GBuffer& view, bool paused) {
  CallView(view, "paused", paused ? "JobsPaused" : "JobsResumed", false, nullptr, [paused](GQXMUProxy& proxy) {
    int ignored = 0;
    return paused ? proxy.JobsPaused(ignored) : proxy.JobsResumed(ignored);
  });
}

void GQXJMInterface::SendPausedState(const GBuffer& view) {
  if (mRegisteredUIs.Find(view) >= 0) SendPaused(view, mPaused);
}

void GQXJMInterface::ResendView(const GBuffer& view) {
  if (mRegisteredUIs.Find(view) < 0) return;
  SendJobList(view, true);
  SendStatuses(view, StatusesInProgress(false), kStatusKey);
  SendPaused(view, mPaused);
}

void GQXJMInterface::RegisterProgressView(uint32_t fraction, uint32_t interval, const GBuffer& instanceID,
                                          long user) {
  GCriticalSectionLock hold(GetProcessCriticalSection());
  UnregisterProgressView(instanceID);
  int kept = 0;
  for (long each : mRegisteredUsers) kept += each == user ? 1 : 0;
  for (int i = 0; i < mRegisteredUIs.Count() && kept >= kMaxProgressViewsPerUser;) {
    if (mRegisteredUsers[static_cast<size_t>(i)] != user) {
      ++i;
      continue;
    }
    mRegisteredUIs.RemoveAt(i);
    mRegisteredUsers.erase(mRegisteredUsers.begin() + i);
    --kept;
  }
  Emit<GQXCProgressUpdateInfo>(GQXCEnums::eQXM_ProgressInterval,
                               GQXCProgressUpdateInfo(fraction * 0.01, interval, instanceID));
  GTable<GBuffer> views;
  views.CopyFrom(mRegisteredUIs);
  for (const GBuffer& view : views) SendJobList(view, true);
  SendJobList(instanceID, true);
  // Whether jobs are paused follows the statuses only once the view took them; in the program it
  // is asked on the main thread then, so that it tells the state of that moment.
  const bool inBackground = GetEngineOutbox() != nullptr;
  const bool paused = mPaused;
  SendStatuses(instanceID, StatusesInProgress(false), kStatusKey, [instanceID, inBackground, paused](bool taken) {
    if (!taken) return;
    if (!inBackground) {
      if (GQXJMInterface* jobs = GetJobManager()) jobs->SendPaused(instanceID, paused);
      return;
    }
    try {
      GQXEEnqueue(MakeFunctionRequest(&SendPausedAfterStatuses, instanceID));
    } catch (...) {
      // The engine is ending.
    }
  });
  mRegisteredUIs.Append(instanceID);
  mRegisteredUsers.push_back(user);
}

void GQXJMInterface::DropSilentViews() {
  GQXCOutbox* outbox = GetEngineOutbox();
  if (outbox == nullptr) return;
  GTable<GBuffer> views;
  views.CopyFrom(mRegisteredUIs);
  for (const GBuffer& view : views) {
    const std::string peer = GQXEMonitorPeer(view);
    if (mRegisteredUIs.Find(view) < 0 || outbox->SilentFor(peer) < kSilentViewDrop) continue;
    GQXCDebugStream::Get() << "++ JobManager: the view " << view << " has not answered for " << kSilentViewDrop.count()
                           << " s; it is dropped" << std::endl;
    while (mRegisteredUIs.Find(view) >= 0) UnregisterProgressView(view);
    // As an unregistration: the processors need report no progress for it.
    Emit<GQXCProgressUpdateInfo>(GQXCEnums::eQXM_ProgressInterval, GQXCProgressUpdateInfo(-1.0, 0, view));
    outbox->Forget(peer);
  }
}

void GQXJMInterface::UnregisterProgressView(const GBuffer& instanceID) {
  const int index = mRegisteredUIs.Find(instanceID);
  if (index < 0) return;
  mRegisteredUIs.RemoveAt(index);
  mRegisteredUsers.erase(mRegisteredUsers.begin() + index);
}

void GQXJMInterface::SetPaused(bool paused) {
  if (paused == mPaused) return;
  mPaused = paused;
  GTable<GBuffer> views;
  views.CopyFrom(mRegisteredUIs);
  if (!paused) Emit<GEmptyMessage>(GQXCEnums::eQXM_RequestFreeSlotCount, false);
  for (const GBuffer& view : views) SendPaused(view, paused);
}

void GQXJMInterface::JobStarted(int32_t jobID) {
  if (PrivateJobInfo* entry = mRunningJobs.Find(jobID)) entry->mStartTime = GDateTime();
}

void GQXJMInterface::SetSmtpSettings(const GQXCSmtpSettings& settings) {
  mSmtpSettings.SetSmtpServerName(settings.GetSmtpServerName());
  mSmtpSettings.SetSmtpServerPort(settings.GetSmtpServerPort());
  mSmtpSettings.SetSmtpUserName(settings.GetSmtpUserName());
  mSmtpSettings.SetSmtpPassword(settings.GetSmtpPassword());
}

void GQXJMInterface::BuildSteps(const GQXCDataBasic& definition, GHashTable<int32_t, int32_t>& steps) {
  const int32_t zero[] = {GQXCJobStatus::kAccepted, GQXCJobStatus::kRejected, GQXCJobStatus::kCrashed,
                          GQXCJobStatus::kJobDone,  GQXCJobStatus::kOther,    GQXCJobStatus::kUnknown};
  for (int32_t code : zero) steps.Insert(code, 0);
  const int32_t one[] = {GQXCJobStatus::kLibraryInitialising, GQXCJobStatus::kProcessingDoc,
                         GQXCJobStatus::kProcessingPage,      GQXCJobStatus::kLibraryIdle,
                         GQXCJobStatus::kExtractingReport,    GQXCJobStatus::kProcessingReport};
  for (int32_t code : one) steps.Insert(code, 1);
  int32_t step = 1;
  const int32_t outputs[] = {GQXCDataBasic::kSuccessOutput, GQXCDataBasic::kFixOutput,
                             GQXCDataBasic::kWarningOutput, GQXCDataBasic::kNonCritFailureOutput,
                             GQXCDataBasic::kFailureOutput, GQXCDataBasic::kErrorOutput};
  for (int32_t type : outputs) {
    if (definition.GetFolderPath(type).IsEmpty()) continue;
    step = 2;
    steps.Insert(GQXCJobStatus::kSavingPdfDocument, step);
    break;
  }
  if (definition.GetReportOutputFormat() & GQXCDataBasic::kReportPDF) steps.Insert(GQXCJobStatus::kSavingPdfReport, ++step);
  if (definition.GetReportOutputFormat() & GQXCDataBasic::kReportXML) steps.Insert(GQXCJobStatus::kSavingXMLReport, ++step);
  if (definition.GetDocumentIsSuccessfullyProcessed() || definition.GetDocumentGeneratedWarning() ||
      definition.GetDocumentGeneratedError() || definition.GetDocumentGeneratedCritFail() ||
      definition.GetDocumentGeneratedNonCritFail() || definition.GetDocumentGeneratedFixes() ||
      definition.GetDocumentWasNonPDF())
    steps.Insert(GQXCJobStatus::kMailing, ++step);
  steps.Insert(-1, step);
}

void GQXJMInterface::FillSteps(const GHashTable<int32_t, int32_t>& steps, GQXCJobStatus& status) {
  const int32_t* total = steps.Find(-1);
  if (total == nullptr || *total == 0) return;
  status.mTotalSteps = *total;
  const int32_t* step = steps.Find(status.mStatus);
  status.mStep = step != nullptr ? *step : 0;
}

void GQXJMInterface::Dump(GQXCDumpStream& out) const {
  char address[32];
  std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
  out << "\nGQXJMInterface\n--------------\nAddress = " << address << "\nmRunningJobs = ";
  for (int slot = 0; slot < mRunningJobs.Capacity(); ++slot) {
    if (!mRunningJobs.IsSlotOccupied(slot)) continue;
    const PrivateJobInfo& entry = mRunningJobs.SlotValue(slot);
    GQXCSoap::GQXCgSoapJobInfo wire;
    JobInfoToSoap(entry.mJobInfo, wire);
    std::ostringstream xml;
    GQXCWriteRecordXml(wire, xml, false);
    out << "\n\t" << mRunningJobs.SlotKey(slot) << " - PrivateJobInfo { mJobInProgress = "
        << (entry.mJobInProgress ? "true" : "false") << " mJobInfo = " << GQXCSoapText::ToString(xml.str())
        << " mJobStatus = ";
    GQXCDumpPrinters::WriteJobStatus(out, entry.mJobStatus);
    out << " mRejectedCount = " << entry.mRejectedCount << " }";
  }
  const std::pair<const char*, const GTable<int32_t>*> lists[] = {
      {"\nmPendingJobs = {", &mPendingJobs}, {"\nmRejectedJobs = {", &mRejectedJobs}, {"\nmPausedJobs = {", &mPausedJobs}};
  for (const auto& list : lists) {
    out << list.first;
    for (int32_t id : *list.second) out << " " << id;
    out << "}";
  }
  out << "\nmJobsSentToEngine = " << mJobsSentToEngine << "\nmPaused = " << (mPaused ? "true" : "false")
      << "\nmRegisteredUIs = ";
  for (const GBuffer& view : mRegisteredUIs) out << " " << GQXCSoapText::ToString(GQXCSoapText::FromName(view));
  out << "\nmFailedJobs = ";
  GHashTableIterator<GString, FailedJobCounter> counters(mFailedJobs);
  while (counters.Next())
    out << "\n\t" << counters.Key() << " - FailedJobCounter { mFailedFiles = " << counters.Value().GetFailedFiles()
        << " }";
  out << "\n";
}

GPathName GQXJMTransitFilePath(int32_t jobID) {
  GString leaf("Job_");
  leaf += GString(jobID);
  leaf += GString(".qxj");
  return GPathName(GGetSpecialFolderPath(kQXCFolderJobsInTransit), leaf);
}

namespace {

void WriteTransitFile(const GPathName& path, const GQXCJobInfo& job) {
  GQXCRecordFile file(path);
  file.WriteJobInfo(GBuffer("Job"), job);
  file.WriteVersion();
}

bool DeleteTransitFile(const GPathName& path) {
  try {
    GDeleteFile(path);
    return true;
  } catch (const GException&) {
    return false;
  }
}

// On the main thread: what the background writer could not do.
void TransitFileNotWritten(int32_t code) {
  GQXCLogSupport::LogException(GSimpleException(code), GString("GQXJMWriteJobInTransit"));
}
void TransitFileNotRemoved() { GQXCLogSupport::Log(GQXCDataString(kMsgTransitNotRemoved)); }

// Writes and deletes transit files on a thread of its own. A record is written only once its job
// has waited `delay` for its first status: nothing reads the records back, they show the support
// staff which jobs were on their way to a processor, and most jobs are taken within milliseconds,
// so a job taken meanwhile never costs a file made, synced and deleted again. A deletion is done
// at once. At its end the writer writes every record still waiting and does every deletion asked.
class TransitWriter {
 public:
  explicit TransitWriter(std::chrono::milliseconds delay) : mDelay(delay), mThread([this] { Run(); }) {}
  ~TransitWriter() {
    {
      std::lock_guard<std::mutex> hold(mLock);
      mStop = true;
    }
    mChanged.notify_all();
    mThread.join();
  }
  TransitWriter(const TransitWriter&) = delete;
  TransitWriter& operator=(const TransitWriter&) = delete;

  void Ask(bool write, const GPathName& path, const GQXCJobInfo& job) {
    const std::string key(path.GetInternalString().ToUTF8().CStr());
    {
      std::lock_guard<std::mutex> hold(mLock);
      if (write) {
        mWaiting[key] = Waiting{path, job, Clock::now() + mDelay, ++mAsked};
        mOrder.push_back(std::make_pair(key, mAsked));
      } else {
        // A record given up before it was written leaves nothing to delete unless a file of the
        // same name stands from before (written when the job was handed out earlier, or by an
        // engine before this one): that one goes, as when the record had been written now.
        const bool written = mWaiting.erase(key) == 0;
        mDeletions.push_back(Deletion{key, path, !written});
      }
    }
    mChanged.notify_all();
  }

 private:
  using Clock = std::chrono::steady_clock;
  struct Deletion {
    std::string key;
    GPathName path;
    // Only a file that stands from before, no failure when none does.
    bool ifThere;
  };
  struct Waiting {
    GPathName path;
    GQXCJobInfo job;
    Clock::time_point due;
    uint64_t asked;
  };

  void Run() {
    std::unique_lock<std::mutex> hold(mLock);
    for (;;) {
      // Records given up before they were due are passed over.
      while (!mOrder.empty()) {
        const auto found = mWaiting.find(mOrder.front().first);
        if (found != mWaiting.end() && found->second.asked == mOrder.front().second) break;
        mOrder.pop_front();
      }
      if (!mDeletions.empty()) {
        const Deletion deletion = mDeletions.front();
        mDeletions.pop_front();
        const bool failed = mNotWritten.erase(deletion.key) != 0;
        hold.unlock();
        // As on the main thread: a file that was not written is not deleted either.
        const bool there = deletion.ifThere ? GSafeFileExists(deletion.path) : !failed;
        if (there) Delete(deletion.path);
        hold.lock();
        continue;
      }
      if (!mOrder.empty()) {
        const auto found = mWaiting.find(mOrder.front().first);
        if (mStop || found->second.due <= Clock::now()) {
          const std::string key = found->first;
          const Waiting waiting = found->second;
          mWaiting.erase(found);
          mOrder.pop_front();
          hold.unlock();
          const bool written = Write(waiting.path, waiting.job);
          hold.lock();
          if (!written) mNotWritten.insert(key);
          continue;
        }
        // A copy: the record may be given up while this waits.
        const Clock::time_point due = found->second.due;
        mChanged.wait_until(hold, due);
        continue;
      }
      if (mStop) return;
      mChanged.wait(hold);
    }
  }

  static bool Write(const GPathName& path, const GQXCJobInfo& job) {
    try {
      WriteTransitFile(path, job);
      return true;
    } catch (const GException& exception) {
      Report(MakeFunctionRequest(&TransitFileNotWritten, static_cast<int32_t>(exception.GetCode())));
    } catch (...) {
    }
    return false;
  }

  static void Delete(const GPathName& path) {
    if (!DeleteTransitFile(path)) Report(MakeFunctionRequest(&TransitFileNotRemoved));
  }

  template <typename Request>
  static void Report(Request request) {
    try {
      GQXEEnqueue(std::move(request));
    } catch (...) {
      // A log request that cannot be queued: the engine is ending.
    }
  }

  const std::chrono::milliseconds mDelay;
  std::mutex mLock;
  std::condition_variable mChanged;
  // The records not written yet, by path, and the order they were asked in (with the number of
  // the asking, so that a record asked again is written in its new turn).
  std::map<std::string, Waiting> mWaiting;
  std::deque<std::pair<std::string, uint64_t>> mOrder;
  uint64_t mAsked = 0;
  std::deque<Deletion> mDeletions;
  // The records whose writing failed.
  std::set<std::string> mNotWritten;
  bool mStop = false;
  // Last: the thread starts once everything it uses is made.
  std::thread mThread;
};

std::unique_ptr<TransitWriter> gTransitWriter;

}  // namespace

void GQXJMSetTransitFilesInBackground(bool background, std::chrono::milliseconds delay) {
  if (background && gTransitWriter == nullptr) gTransitWriter.reset(new TransitWriter(delay));
  if (!background) gTransitWriter.reset();
}

void GQXJMWriteJobInTransit(const GQXCJobInfo& job) {
  try {
    const GPathName path = GQXJMTransitFilePath(job.GetJobID());
    if (gTransitWriter != nullptr)
      gTransitWriter->Ask(true, path, job);
    else
      WriteTransitFile(path, job);
    TransitFiles().Insert(job.GetJobID(), path);
  } catch (const GException& exception) {
    // The file is only a record for the support staff: the job goes on without it.
    GQXCLogSupport::LogException(exception, GString("GQXJMWriteJobInTransit"));
  }
}

void GQXJMRemoveJobInTransit(const GQXCJobInfo& job) {
  const GPathName* path = TransitFiles().Find(job.GetJobID());
  if (path == nullptr) return;
  if (gTransitWriter != nullptr) {
    gTransitWriter->Ask(false, *path, GQXCJobInfo());
  } else if (!DeleteTransitFile(*path)) {
    GQXCLogSupport::Log(GQXCDataString(kMsgTransitNotRemoved));
  }
  TransitFiles().Remove(job.GetJobID());
}

void GQXJMClearJobsInTransit() { TransitFiles().RemoveAll(); }

GQXJMInterface* GetJobManager() { return gJobManager; }

void GQXJMStart() {
  delete gReceiver;
  gReceiver = nullptr;
  delete gJobManager;
  gJobManager = new GQXJMInterface;
  gReceiver = new GQXJMReceiver;
}

void GQXJMStop() {
  GQXJMHistoryJournal::SetSendsInBackground(false);
  GQXJMHistoryJournal::Forget();
  GQXJMSetTransitFilesInBackground(false);
  GQXJMClearJobsInTransit();
  delete gReceiver;
  gReceiver = nullptr;
  delete gJobManager;
  gJobManager = nullptr;
}

void GQXJMDumpDebugInfo(const GString& folder) {
  GQXJMDump dump;
  dump.Dump(folder, GQXCDebugDump::eLatent);
}
