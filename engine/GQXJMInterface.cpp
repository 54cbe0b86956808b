#include "engine/GQXJMInterface.h"

#include <algorithm>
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
#include "base/file/GAlias.h"
#include "base/file/GDirectoryIterator.h"
#include "base/file/GFile.h"
#include "base/file/GFileAppend.h"
#include "base/file/GFileSystem.h"
#include "base/file/GFolderBelow.h"
#include "base/file/GFolderRemoval.h"
#include "base/file/GSpecialFolders.h"
#include "base/holder/GAutoPtr.h"
#include "base/locale/GLocalization.h"
#include "base/net/GMailOutbox.h"
#include "base/prefs/GPrefs.h"
#include "base/signal/GSignal.h"
#include "base/system/GSystem.h"
#include "base/system/GVersionInfo.h"
#include "base/thread/GCriticalSectionLock.h"
#include "common/hotfolder/GQXCCleanHotFolderData.h"
#include "common/init/GQXCCommonLayer.h"
#include "common/job/GQXCJobData.h"
#include "common/job/GQXCJobFiles.h"
#include "common/job/GQXCJobFolders.h"
#include "common/job/GQXCLogHistory.h"
#include "common/job/GQXCProgressUpdateInfo.h"
#include "common/log/GQXCLogSupport.h"
#include "common/message/GQXCDataString.h"
#include "common/settings/GQXCPreferences.h"
#include "common/variables/GQXCEmailVariableMgr.h"
#include "engine/GQXCEnums.h"
#include "engine/GQXEGlobals.h"
#include "engine/GQXEHotFolderData.h"
#include "engine/GQXEHotFolders.h"
#include "engine/GQXEOutbox.h"
#include "engine/GQXEServedOperation.h"
#include "engine/GQXJMFileManager.h"
#include "engine/GQXJMHistoryJournal.h"
#include "engine/GQXJMReceiver.h"
#include "engine/GQXLPSMessenger.h"
#include "processing/interface/GQXLPInterface.h"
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
#include "soap/records/GQXCFinishedJobs.h"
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
  // The history rows of finished jobs that the logger has not taken yet.
  out << "\nHistoryJournal = { kept = " << GQXJMHistoryJournal::CountKept()
      << " held for room = " << GQXJMHistoryJournal::CountHeld()
      << " last refused = " << (GQXJMHistoryJournal::IsRefused() ? "true" : "false") << " }";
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

// Finishing a job: the notification mail, the quarantine of a failure or the cleaner's share of a
// success, the failed-job limit of the hot folder, the history record and the views.
namespace {

constexpr int32_t kMsgDisabled = 2413;
constexpr int32_t kMsgCount = 40100000;
constexpr int32_t kMsgProcessorCrashed = 40100002;
constexpr int32_t kMsgUnexpectedError = 40100003;
constexpr int32_t kMsgHotFolderDisabled = 40100004;
constexpr int32_t kLibraryMessageBase = 10000000;
constexpr int32_t kMsgMailFailed = 40700012;
constexpr int32_t kMsgQuarantineFailed = 40700013;
constexpr int32_t kMsgQuarantined = 40700025;
constexpr int32_t kMsgQuarantinedWithoutFile = 40700058;
constexpr int32_t kMsgProcessManager = 40720405;
constexpr int32_t kMsgServerName = 40330001;
constexpr int32_t kMsgNotPdf = 40720627;
constexpr int32_t kMsgPreflightResult = 40720626;
constexpr int32_t kMsgPreflightStatusBase = 41105000;
constexpr int32_t kTriStateOn = 2;
constexpr int32_t kMsgHotFolderStopped = 40700060;
constexpr int32_t kMsgDiskFull = 40700061;
// The library's code for an output file that cannot be written.
constexpr int32_t kLibraryWriteError = 3005;

// The first of the job's hot folder folders and the quarantine folder whose disk is full; empty
// when none is.
GPathName FullDiskOf(const GQXCJobInfo& job, const GPathName& quarantine, int64_t fileSize) {
  GTable<GPathName> folders;
  GQXCJobFolders::FoldersOf(job.GetProcessData(), folders);
  if (!quarantine.IsEmpty()) folders.Append(quarantine);
  for (const GPathName& folder : folders)
    if (GQXCJobFolders::IsFullDisk(folder, fileSize)) return folder;
  return GPathName();
}

// The disk that kept a job from being filed: the processor reports a write failure, filed nothing
// and left the file in the input folder, and a folder of the job's lies on a full disk. Empty for
// any other outcome.
GPathName FullDiskOfUnfiledJob(const GQXCJobInfo& job, const GQXCJobStatus& status) {
  const GQXCJobStatusInfo& r = status.mStatusInfo;
  if (status.mStatus != GQXCJobStatus::kJobDone || r.mProcessIsSuccess != GQXCJobStatusInfo::kOff ||
      r.mLibraryError != kLibraryWriteError || r.mOriginalFileRemoved || !r.mResult.IsEmpty() ||
      !r.mReportPDF.IsEmpty() || !r.mReportXML.IsEmpty() || !r.mOriginal.IsEmpty() ||
      !GSafeFileExists(job.GetFileToProcess()))
    return GPathName();
  int64_t size = 0;
  try {
    size = GFile(job.GetFileToProcess()).GetSize();
  } catch (const GException&) {
  }
  return FullDiskOf(job, GPathName(), size);
}

// The stop of a hot folder for a full disk, in words that say what to do. The message is flat: a
// nested one does not travel to the logger.
GQXCDataString StoppedForFullDisk(const GQXCJobInfo& job, const GPathName& folder) {
  GQXCDataString stopped(kMsgDiskFull);
  stopped.AddString(job.GetHotFolderName());
  stopped.AddPathName(folder);
  return stopped;
}

void LogAt(const GException& exception, const char* trace, const char* location) {
  GQXCDebugStream::Get() << trace << " " << exception << std::endl;
  GQXCLogSupport::LogException(exception, GString(location));
}

GString Number(int32_t value) { return GString(value); }

GString WithBlanksEscaped(const GString& text) {
  const GBuffer bytes = text.ToUTF8();
  std::string out;
  for (int i = 0; i < bytes.Length(); ++i) {
    if (bytes.CStr()[i] == ' ')
      out += "%20";
    else
      out += bytes.CStr()[i];
  }
  return GString::FromUTF8(out.data(), static_cast<int>(out.size()));
}

// The text in the hot folder's report language, else in the current one.
GString Localised(const GString& language, int32_t id) {
  GString text;
  if (!language.IsEmpty() && GLocalization::FindLanguageString(language, id, text)) return text;
  return GGetString(id);
}

bool IsMailDue(const GQXCDataBasic& d, const GQXCJobStatusInfo& r) {
  const bool clean = !r.mNonPDF && r.mNbErrors == 0 && r.mNbWarnings == 0 && r.mNbFixes == 0 && r.mNbFailures == 0 &&
                     r.mNbNonCritFailures == 0;
  return (r.mNbErrors >= 1 && d.GetDocumentGeneratedError()) ||
         (r.mNbFailures >= 1 && d.GetDocumentGeneratedCritFail()) ||
         (r.mNbNonCritFailures >= 1 && d.GetDocumentGeneratedNonCritFail()) ||
         (r.mNbWarnings >= 1 && d.GetDocumentGeneratedWarning()) ||
         (r.mNbFixes >= 1 && d.GetDocumentGeneratedFixes()) || (r.mNonPDF && d.GetDocumentWasNonPDF()) ||
         (d.GetDocumentIsSuccessfullyProcessed() && clean);
}

void FillVariables(const PrivateJobInfo& entry, GQXCEmailVariableMgr& variables) {
  const GQXCJobInfo& job = entry.mJobInfo;
  const GQXCJobStatusInfo& r = entry.mJobStatus.mStatusInfo;
  const GString& language = job.GetProcessData().GetLanguage();
  variables.SetDateTime(entry.mStartTime);
  variables.SetVariableValue(GQXCEmailVariableMgr::kUserName, job.GetUserInfoName());
  variables.SetVariableValue(GQXCEmailVariableMgr::kUserCompany, job.GetUserInfoCompany());
  variables.SetVariableValue(GQXCEmailVariableMgr::kNumberOfWarnings, Number(r.mNbWarnings));
  variables.SetVariableValue(GQXCEmailVariableMgr::kNumberOfErrors, Number(r.mNbErrors));
  variables.SetVariableValue(GQXCEmailVariableMgr::kNumberOfFixes, Number(r.mNbFixes));
  variables.SetVariableValue(GQXCEmailVariableMgr::kNumberOfNonCriticalFailures, Number(r.mNbNonCritFailures));
  variables.SetVariableValue(GQXCEmailVariableMgr::kNumberOfCriticalFailures, Number(r.mNbFailures));
  GString result;
  if (r.mNonPDF) {
    result = Localised(language, kMsgNotPdf);
  } else {
    result = Localised(language, kMsgPreflightResult);
    const GString counts[] = {Number(r.mNbFailures), Number(r.mNbErrors), Number(r.mNbNonCritFailures),
                              Number(r.mNbWarnings), Number(r.mNbFixes)};
    const GString* arguments[] = {&counts[0], &counts[1], &counts[2], &counts[3], &counts[4]};
    result.Format(arguments, 5);
  }
  variables.SetVariableValue(GQXCEmailVariableMgr::kPreflightResultMessage, result);
  const int32_t level = r.mNbFailures >= 1         ? 40720620
                        : r.mNbErrors >= 1         ? 40720621
                        : r.mNbNonCritFailures >= 1 ? 40720622
                        : r.mNbWarnings >= 1       ? 40720624
                        : r.mNbFixes >= 1          ? 40720623
                                                   : 40720625;
  variables.SetVariableValue(GQXCEmailVariableMgr::kErrorLevel, Localised(language, level));
  variables.SetVariableValue(GQXCEmailVariableMgr::kHotFolderName, job.GetHotFolderName());
  variables.SetVariableValue(GQXCEmailVariableMgr::kSubfolderOfInputFolder,
                             job.GetBaseInputLocation().IsEmpty() ? GString()
                                                                  : job.GetBaseInputLocation().GetNativePath());
  const GString output = r.mNonPDF ? r.mOriginal.GetLeafName() : r.mResult.GetLeafName();
  variables.SetVariableValue(GQXCEmailVariableMgr::kOutputFileName, output);
  variables.SetVariableValue(GQXCEmailVariableMgr::kOutputFileNameURL, WithBlanksEscaped(output));
  variables.SetVariableValue(GQXCEmailVariableMgr::kReportFileName, r.mReportPDF.GetLeafName());
  variables.SetVariableValue(GQXCEmailVariableMgr::kReportFileNameURL, WithBlanksEscaped(r.mReportPDF.GetLeafName()));
  GPathName subFolder;
  if (!r.mNonPDF && !r.mResult.IsEmpty() && !r.mResultParent.IsEmpty()) {
    try {
      subFolder = r.mResult.GetParent().MakeRelative(r.mResultParent);
    } catch (const GException&) {
      subFolder.Clear();
    }
  }
  variables.SetVariableValue(GQXCEmailVariableMgr::kOutputSubfolderWindows,
                             subFolder.IsEmpty() ? GString() : subFolder.GetNativePath());
  variables.SetVariableValue(GQXCEmailVariableMgr::kOutputSubfolderMac, subFolder.GetInternalString());
  variables.SetVariableValue(GQXCEmailVariableMgr::kOutputSubfolderURL, WithBlanksEscaped(subFolder.GetInternalString()));
  variables.SetVariableValue(GQXCEmailVariableMgr::kOutputPath, r.mResult.IsEmpty() ? GString() : r.mResult.GetNativePath());
  variables.SetVariableValue(GQXCEmailVariableMgr::kOutputPathURL, r.mResult.IsEmpty() ? GString() : r.mResult.GetFileURL());
  variables.SetVariableValue(GQXCEmailVariableMgr::kReportPath,
                             r.mReportPDF.IsEmpty() ? GString() : r.mReportPDF.GetNativePath());
  variables.SetVariableValue(GQXCEmailVariableMgr::kReportPathURL,
                             r.mReportPDF.IsEmpty() ? GString() : r.mReportPDF.GetFileURL());
  GString version;
  if (const GVersionInfo* info = GVersionInfo::Get()) info->GetVersionText(version);
  variables.SetVariableValue(GQXCEmailVariableMgr::kApplicationVersion, version);
  GString computer;
  GSystem::GetComputerName(computer);
  variables.SetVariableValue(GQXCEmailVariableMgr::kServerName, computer);
}

// The notification mail as the outbox takes it: the hot folder's subject and message resolved,
// from the job's user to the hot folder's notification address.
GOutgoingMail NotificationMail(const GQXCSmtpSettings& smtp, const PrivateJobInfo& entry,
                               GQXCEmailVariableMgr& variables, const GTable<GPathName>& attachments) {
  const GQXCDataBasic& definition = entry.mJobInfo.GetProcessData();
  const GQXCEmailConfig& config = definition.GetEmailConfig();
  GOutgoingMail mail;
  mail.server = smtp.GetSmtpServerName().ToUTF8();
  mail.port = smtp.GetSmtpServerPort();
  mail.userName = smtp.GetSmtpUserName();
  mail.password = smtp.GetSmtpPassword();
  mail.recipientAddress = definition.GetNotificationEmailAddress();
  mail.recipientName = definition.GetNotificationEmailName();
  mail.senderAddress = entry.mJobInfo.GetUserInfoEmail();
  mail.senderName = GGetString(kMsgServerName);
  variables.Substitute(config.GetSubject(), mail.subject);
  variables.Substitute(config.GetMessage(), mail.text);
  for (const GPathName& file : attachments) mail.attachments.push_back(file);
  mail.messageFileName = GString("QuarrixServerMail");
  return mail;
}

// Also called on the mail outbox's thread: the debug stream and the central log take lines from
// any thread.
void ReportMailFailure(const GString& configuredSubject, const GOutgoingMail& mail, const GString& error) {
  GQXCDebugStream::Get() << "++ GQXJMInterface: error sending mail: " << error << "   Subject: " << mail.subject
                         << "   Message: " << mail.text << std::endl;
  GQXCDataString failure(kMsgMailFailed);
  failure.AddString(configuredSubject);
  failure.AddString(mail.recipientAddress);
  failure.AddString(error);
  failure.AddStringID(kMsgProcessManager);
  GQXCLogSupport::Log(failure);
}

// Moves a waiting file to where the processor meant it to end; only from the server's mail
// folder into one of the job's own folders, and never over an existing file.
bool MoveWaitingFile(const GPathName& waiting, const GPathName& final, const GQXCJobInfo& job, const char* trace,
                     const char* location) {
  if (waiting.IsEmpty()) return true;
  try {
    if (!GQXJMFileManager::IsInMailTemp(waiting) || !GQXCJobFolders::Holds(job, final)) {
      GQXCDebugStream::Get() << trace << " refused: " << waiting << " -> " << final << std::endl;
      return false;
    }
    // Below the hot folder's own folder no link is followed: a kept sub-folder swapped for a link
    // since the processor wrote there holds the file back in the mail folder.
    const GFolderBelow held =
        GFolderBelow::Under(GQXCJobFolders::RootOf(job, final.GetParent()), final.GetParent(), true);
    if (!held.IsOpen()) {
      GQXCDebugStream::Get() << trace << " refused: " << final.GetParent() << " cannot be held (" << held.Error()
                             << ")" << std::endl;
      return false;
    }
    GPathName moved;
    GMoveIntoHeldFolder(waiting, waiting, held, waiting.GetLeafName(), moved);
    return true;
  } catch (const GException& exception) {
    LogAt(exception, trace, location);
    return false;
  }
}

// Moves the files that waited for the mail, then removes their folder in the mail folder.
void MoveWaitingFiles(const PrivateJobInfo& entry) {
  const GQXCJobStatusInfo& r = entry.mJobStatus.mStatusInfo;
  if (r.mResultTemp.IsEmpty() && r.mReportPDFTemp.IsEmpty()) return;
  const bool result = MoveWaitingFile(r.mResultTemp, r.mResult, entry.mJobInfo,
                                      "++ JobManager: Exception while trying to move the result file after mailing.",
                                      "GQXJMInterface SendMail move result");
  const bool report = MoveWaitingFile(r.mReportPDFTemp, r.mReportPDF, entry.mJobInfo,
                                      "++ JobManager: Exception while trying to move the report file after mailing.",
                                      "GQXJMInterface SendMail move report");
  if (!result || !report) return;
  // Only a folder inside the mail folder is removed, never the mail folder itself nor a folder
  // named by an empty or relative path.
  const GPathName folder = (r.mResultTemp.IsEmpty() ? r.mReportPDFTemp : r.mResultTemp).GetParent();
  if (!GQXJMFileManager::IsInMailTemp(folder)) return;
  try {
    GDeleteFolder(folder);
  } catch (const GException&) {
  }
}

int64_t FileSize(const GPathName& path) {
  try {
    GFile file(path);
    return file.GetSize();
  } catch (const GException&) {
    return 0;
  }
}

GPathName Relative(const GPathName& path, const GPathName& folder) { return path.MakeRelative(folder); }

// The end of a job's notification mail, on the main thread; nothing once the job manager has gone.
void GQXJMMailDone(int32_t jobID) {
  if (GQXJMInterface* manager = GetJobManager()) manager->MailDone(jobID);
}

}  // namespace

int32_t GQXJMInterface::GetMaxFailedJobs() {
  const GBuffer group("General");
  const GBuffer key("MaxFailedJobs");
  const int32_t value = GPrefs::Contains(group, key) ? GPrefs::GetInteger(group, key) : kDefaultMaxFailedJobs;
  return value > 0 ? value : kDefaultMaxFailedJobs;
}

int32_t GQXJMInterface::FailureReason(const GQXCJobStatus& status) {
  const int32_t library = status.mStatusInfo.mLibraryError;
  if (status.mStatus == GQXCJobStatus::kRejected) return 2;
  if (status.mStatus == GQXCJobStatus::kCrashed) return library != 0 ? library : 3;
  return library != 0 ? library : 15;
}

void GQXJMInterface::CountFailedJob(const PrivateJobInfo& entry, const GQXCJobStatus& status) {
  const int32_t reason = FailureReason(status);
  const GString& id = entry.mJobInfo.GetHotFolderID();
  if (!mFailedJobs.Contains(id)) mFailedJobs.Insert(id, FailedJobCounter());
  FailedJobCounter& counter = *mFailedJobs.Find(id);
  if (counter.mReason != reason) {
    counter.mReason = -1;
    counter.mFiles.RemoveAll();
  }
  counter.mReason = reason;
  GPathName file = entry.mJobInfo.GetFileToProcess();
  if (!GSafeFileExists(file)) file = status.mStatusInfo.mOriginal;
  const FailedJobCounter::FailedFile failed{FileSize(file), file};
  if (!counter.mFiles.Contains(failed)) counter.mFiles.Append(failed);
}

bool GQXJMInterface::IsFromJobsProcessor(const GQXCJobStatus& status) const {
  const GBuffer& named = status.mStatusInfo.mProcessorID;
  if (named.Length() == 0) return true;
  GBuffer processor;
  const GQXLPSMessenger* scheduler = GetLibProcessScheduler();
  return scheduler != nullptr && scheduler->FindProcessorOfJob(status.mJobID, processor) && processor == named;
}

// A final status of a job this engine never sent, as one from before the engine restarted: the
// files its processor left in the mail folder for this engine to move are removed (their original
// is still pending and is processed again); the files it saved in their final places stay.
void GQXJMInterface::DiscardUnknownJob(const GQXCJobStatus& status) {
  const GQXCJobStatusInfo& r = status.mStatusInfo;
  GQXCDebugStream::Get() << "++ JobManager: final status of job " << status.mJobID << " from processor "
                         << r.mProcessorID << ", a job this engine does not know; its temporary results are removed"
                         << std::endl;
  GQXCLogSupport::LogIllegalValue("GQXJMInterface::JobFinished", "inJobID", status.mJobID);
  for (const GPathName* file : {&r.mResultTemp, &r.mReportPDFTemp}) {
    if (file->IsEmpty() || !GQXJMFileManager::IsInMailTemp(*file)) continue;
    // The job's own folder in the mail folder: the one right below it.
    GPathName folder = file->GetParent();
    while (!folder.IsEmpty() && GQXJMFileManager::IsInMailTemp(folder.GetParent())) folder = folder.GetParent();
    if (!GQXJMFileManager::IsInMailTemp(folder)) continue;
    try {
      // A link there is removed as the link; its target is never entered.
      if (GIsLink(folder)) {
        if (!GDeleteFile(folder)) GDeleteFolder(folder);
      } else if (GFolderExists(folder)) {
        GDeleteFolderTree(folder, -1, GDirectoryIterator::kFolders | GDirectoryIterator::kHidden);
      }
    } catch (const GException& exception) {
      LogAt(exception, "++ JobManager: Exception while removing the results of an unknown job.",
            "GQXJMInterface::DiscardUnknownJob");
    }
  }
}

void GQXJMInterface::SendRemoveJobs(int32_t id) {
  if (mRegisteredUIs.Count() == 0) {
    GQXCDebugStream::Get() << "++ JobManager: JobFinished received - no UIs" << std::endl;
    return;
  }
  GTable<GBuffer> views;
  views.CopyFrom(mRegisteredUIs);
  const std::vector<unsigned int> ids{static_cast<unsigned int>(id)};
  for (const GBuffer& view : views)
    CallView(view, std::string(), "RemoveJobs", true, nullptr, [ids](GQXMUProxy& proxy) {
      int ignored = 0;
      return proxy.RemoveJobs(ids, ignored);
    });
}

void GQXJMInterface::JobFinished(const GQXCJobStatus& status) {
  const int32_t id = status.mJobID;
  // The same final status a second time (taken from the processor's record while it travelled):
  // the job is finished already.
  if (WasFinished(id)) {
    GQXCDebugStream::Get() << "++ JobManager: final status of job " << id << " again; the job is finished" << std::endl;
    return;
  }
  const PrivateJobInfo* known = mRunningJobs.Find(id);
  GBuffer processor;
  const GQXLPSMessenger* scheduler = GetLibProcessScheduler();
  const bool sent = scheduler != nullptr && scheduler->FindProcessorOfJob(id, processor);
  if (known == nullptr || (known->mMadeFromStatus && !sent)) {
    // A job of an engine that ended before it heard of the job's end: its processor kept the job.
    if (AdoptFinishedJob(id, &status)) return;
    DiscardUnknownJob(status);
    // A job listed only from its progress statuses leaves the list and the monitors' views.
    if (known != nullptr) {
      SendRemoveJobs(id);
      mRunningJobs.Remove(id);
    }
    // Its processor is free again, and nothing else would tell this engine so.
    Emit<GEmptyMessage>(GQXCEnums::eQXM_RequestFreeSlotCount, false);
    return;
  }
  if (!IsFromJobsProcessor(status)) {
    GQXCDebugStream::Get() << "++ JobManager: final status of job " << id << " from processor "
                           << status.mStatusInfo.mProcessorID << ", which does not run it, refused" << std::endl;
    return;
  }
  Finish(status);
}

void GQXJMInterface::Finish(const GQXCJobStatus& status) {
  const int32_t id = status.mJobID;
  if (mMailingJobs.count(id) != 0) {
    GQXCDebugStream::Get() << "++ JobManager: final status of job " << id
                           << " again while its notification mail goes out" << std::endl;
    return;
  }
  // The job's processor may take jobs again; this job is no longer its.
  if (GQXLPSMessenger* jobs = GetLibProcessScheduler()) jobs->ForgetJob(id);
  mRunningJobs.Find(id)->mJobStatus = status;
  bool waits = false;
  try {
    waits = SendNotification(id);
  } catch (const GException& exception) {
    // A mail that cannot go out must not keep the job from being finished.
    LogAt(exception, "++ JobManager: Exception while sending the notification.", "GQXJMInterface::JobFinished");
  }
  if (waits) {
    // The job goes on once its mail went out or failed (MailDone); its processor is free now.
    Emit<GEmptyMessage>(GQXCEnums::eQXM_RequestFreeSlotCount, false);
    return;
  }
  Complete(id);
}

void GQXJMInterface::Complete(int32_t id) {
  const GQXCJobStatus status(mRunningJobs.Find(id)->mJobStatus);
  const GQXCJobStatusInfo& r = status.mStatusInfo;
  bool originalMoved = false;
  bool notFiled = false;
  FinishGuarded(id, status, originalMoved, notFiled);
  // The processor's list of the job's files has served once the job is finished.
  GQXCJobFiles::Remove(id);
  // The processor's record of the job's end stands in for the job's history row on the disk until
  // the logger took the row, and the row's sender removes it then: an engine that ends in between
  // finds the row beside the record and finishes the job once. A job without a row (not logged)
  // needs the record no longer.
  if (!GQXJMHistoryJournal::HasRowOf(id)) GQXCFinishedJobs::Remove(id);
  RememberFinished(id);
  GQXJMHistoryJournal::Send();

  SendRemoveJobs(id);
  const GQXCJobInfo job(mRunningJobs.Find(id)->mJobInfo);
  mRunningJobs.Find(id)->mJobInProgress = false;
  // The scheduler answers with the free-slot count inside this emission, which may add jobs.
  Emit<GEmptyMessage>(GQXCEnums::eQXM_RequestFreeSlotCount, false);
  if (notFiled) {
    // Back among the hot folder's pending files, for the next run once there is room.
    GQXEHotFolders::CancelJob(job);
  } else if (r.mOriginalFileRemoved || originalMoved) {
    Emit<GQXCJobInfo>(GQXCEnums::eQXM_JobFinished, job);
  } else if (GSafeFileExists(job.GetFileToProcess()) || GIsLink(job.GetFileToProcess())) {
    // The file could not be taken out of the input folder (a folder of another user that this
    // account may not change); its original was filed as a copy where one was asked for. The
    // same file is not taken again; a file put there in its place is a new job.
    GQXCDebugStream::Get() << "++ JobManager: job " << id << " ended with its file still in the input folder: "
                           << job.GetFileToProcess() << std::endl;
    Emit<GQXCJobInfo>(GQXCEnums::eQXM_JobInputKept, job);
  }
  mRunningJobs.Remove(id);
}

void GQXJMInterface::FinishGuarded(int32_t id, const GQXCJobStatus& status, bool& originalMoved, bool& notFiled) {
  const GQXCJobStatusInfo& r = status.mStatusInfo;
  const PrivateJobInfo entry(*mRunningJobs.Find(id));
  const GString& hotFolder = entry.mJobInfo.GetHotFolderID();
  const GPathName fullDisk = FullDiskOfUnfiledJob(entry.mJobInfo, status);
  if (!fullDisk.IsEmpty()) {
    // Nothing of the job was filed for want of room and its file is still in the input folder:
    // it is no failure of the document, so it is not quarantined; it waits there for the next run.
    // The hot folder stops at once, as every further job of it would fail the same way.
    notFiled = true;
    CountFailedJob(entry, status);
    // Said once per stop: the other jobs of the hot folder that end the same way meanwhile find
    // it stopped already.
    const bool running = GQXEHotFolders::IsActive(hotFolder);
    const GQXCDataString stopped = StoppedForFullDisk(entry.mJobInfo, fullDisk);
    if (running) GQXEHotFolders::SetStopReason(hotFolder, stopped);
    Emit<GString>(GQXCEnums::eQXM_TooManyFailedJobs, hotFolder);
    if (running) GQXCLogSupport::Log(stopped);
    GQXCDebugStream::Get() << "++ JobManager: job " << id << " was not filed, the disk of " << fullDisk
                           << " is full; its file waits in the input folder" << std::endl;
    return;
  }
  GPathName quarantine;
  if (status.mStatus == GQXCJobStatus::kCrashed || r.mProcessIsSuccess != GQXCJobStatusInfo::kOn) {
    // Counted before any file moves, so the failed file is still where the job found it; also
    // when no quarantine folder is set, so the failed-job limit still holds.
    CountFailedJob(entry, status);
    try {
      if (mQuarantineFolder.IsEmpty()) throw GSimpleException(GException::kGeneralError);
      GPathName leftInPlace;
      if (!GQXJMFileManager::QuarantineJob(entry, status, mQuarantineFolder, quarantine, originalMoved, &leftInPlace))
        GQXCLogSupport::Log(GQXCDataString(kMsgQuarantineFailed));
      GQXCDataString done(leftInPlace.IsEmpty() ? kMsgQuarantined : kMsgQuarantinedWithoutFile);
      done.AddString(entry.mJobInfo.GetFileToProcess().GetLeafName());
      done.AddPathName(quarantine);
      if (!leftInPlace.IsEmpty()) {
        done.AddPathName(leftInPlace);
        done.AddString(GString(std::to_string(GQXLPJobSizeLimit()).c_str()));
      }
      GQXCLogSupport::Log(done);
      GQXCDebugStream::Get() << "GQXJMInterface: quarantined job to " << quarantine << "." << std::endl;
    } catch (const GException& exception) {
      quarantine.Clear();
      GQXCLogSupport::Log(GQXCDataString(kMsgQuarantineFailed));
      LogAt(exception, "++ JobManager: Exception while quarantining the job.", "GQXJMInterface::JobFinished");
    }
  } else {
    GQXCCleanHotFolderData clean;
    try {
      if (!r.mReportPDF.IsEmpty()) {
        clean.mReportFolderParent = r.mReportParent;
        clean.mPdfReportFileRelative = Relative(r.mReportPDF, r.mReportParent);
      }
      if (!r.mReportXML.IsEmpty()) {
        clean.mReportFolderParent = r.mReportParent;
        clean.mXmlReportFileRelative = Relative(r.mReportXML, r.mReportParent);
      }
      if (!r.mOriginal.IsEmpty()) {
        GPathName& parent = r.mNonPDF ? clean.mNonPdfFolderParent : clean.mOriginalPdfFolderParent;
        GPathName& file = r.mNonPDF ? clean.mNonPdfFileRelative : clean.mOriginalPdfFileRelative;
        parent = r.mOriginalParent;
        file = Relative(r.mOriginal, r.mOriginalParent);
      }
      if (!r.mResult.IsEmpty()) {
        clean.mProcessedPdfFolderParent = r.mResultParent;
        clean.mProcessedPdfFileRelative = Relative(r.mResult, r.mResultParent);
      }
    } catch (const GException& exception) {
      LogAt(exception, "++ JobManager: Exception while filling cleaner data.", "GQXJMInterface FillCleanerData");
    }
    Emit<GQXCCleanHotFolderData>(GQXCEnums::eQXM_ProcessedFile, clean);
    if (mFailedJobs.Contains(hotFolder)) mFailedJobs.Remove(hotFolder);
  }

  const FailedJobCounter* counter = mFailedJobs.Find(hotFolder);
  if (counter != nullptr && counter->IsLimitReached()) {
    const int32_t count = counter->GetFailedFiles();
    // Why it stopped and how to start it again, in words: a full disk is named as such. The
    // monitors show the same words while the hot folder stays stopped.
    const int64_t size = counter->mFiles.Count() > 0 ? counter->mFiles[counter->mFiles.Count() - 1].mSize : 0;
    const GPathName full = FullDiskOf(entry.mJobInfo, mQuarantineFolder, size);
    GQXCDataString stopped;
    if (!full.IsEmpty()) {
      stopped = StoppedForFullDisk(entry.mJobInfo, full);
    } else {
      stopped = GQXCDataString(kMsgHotFolderStopped);
      stopped.AddString(entry.mJobInfo.GetHotFolderName());
      stopped.AddInt32(count);
      if (r.mLibraryError != 0)
        stopped.AddStringID(r.mLibraryError + kLibraryMessageBase);
      else
        stopped.AddStringID(status.mStatus == GQXCJobStatus::kCrashed ? kMsgProcessorCrashed : kMsgUnexpectedError);
    }
    // A hot folder stopped already (by a full disk, or by hand) keeps the reason it stopped for.
    if (GQXEHotFolders::IsActive(hotFolder)) GQXEHotFolders::SetStopReason(hotFolder, stopped);
    Emit<GString>(GQXCEnums::eQXM_TooManyFailedJobs, hotFolder);
    GString times = GGetString(kMsgCount);
    times.Format(GString(count));
    GQXCDataString message(kMsgDisabled);
    message.AddString(times);
    if (r.mLibraryError != 0)
      message.AddStringID(r.mLibraryError + kLibraryMessageBase);
    else
      message.AddString(GGetString(status.mStatus == GQXCJobStatus::kCrashed ? kMsgProcessorCrashed
                                                                             : kMsgUnexpectedError));
    message.AddString(GGetString(kMsgHotFolderDisabled));
    GQXCLogSupport::Log(message);
    GQXCLogSupport::Log(stopped);
  }

  try {
    LogHistory(id, quarantine);
  } catch (const GException& exception) {
    LogAt(exception, "++ JobManager: Exception while logging the job.", "GQXJMInterface::JobFinished");
  }
}

bool GQXJMInterface::SendNotification(int32_t jobID) {
  PrivateJobInfo* found = mRunningJobs.Find(jobID);
  if (found == nullptr) return false;
  if (!IsMailDue(found->mJobInfo.GetProcessData(), found->mJobStatus.mStatusInfo)) {
    // Files that waited for a mail that is not due still belong where the processor meant them.
    MoveWaitingFiles(*found);
    return false;
  }
  // A copy: the views and the mail are called while the entry's table may change.
  const PrivateJobInfo entry(*found);
  const GQXCDataBasic& definition = entry.mJobInfo.GetProcessData();
  const GQXCJobStatusInfo& r = entry.mJobStatus.mStatusInfo;
  if (mRegisteredUIs.Count() > 0) {
    GQXCJobStatus mailing(entry.mJobStatus);
    mailing.mStatus = GQXCJobStatus::kMailing;
    FillSteps(entry.mSteps, mailing);
    const std::vector<GQXCJobStatus> statuses{mailing};
    GTable<GBuffer> views;
    views.CopyFrom(mRegisteredUIs);
    for (const GBuffer& view : views) SendStatuses(view, statuses, "");
  }
  GQXCEmailVariableMgr variables;
  FillVariables(entry, variables);
  const GQXCEmailConfig& config = definition.GetEmailConfig();
  GTable<GPathName> attachments;
  for (const GPathName* file : {&r.mResultTemp, &r.mReportPDFTemp}) {
    if (file->IsEmpty() || !GQXJMFileManager::IsInMailTemp(*file)) continue;
    if (!config.GetDoNotAttachIfSize() || FileSize(*file) / 1024 < config.GetMaxAttachSizeKB()) attachments.Append(*file);
  }
  GOutgoingMail mail = NotificationMail(mSmtpSettings, entry, variables, attachments);
  const GString configuredSubject = config.GetSubject();
  // The mail server is talked to off the main thread: a silent one holds up only this job (and
  // the mails behind it), never the other jobs, the main loop or the process lock.
  GOutgoingMail report(mail);
  mail.done = [jobID, configuredSubject, report](bool sent, const GString& error) {
    if (!sent) ReportMailFailure(configuredSubject, report, error);
    try {
      GQXEEnqueue(MakeFunctionRequest(&GQXJMMailDone, jobID));
    } catch (const GException& exception) {
      // The engine is ending: the processor's record of the job's end finishes it at the next
      // start, and the files that waited for the mail wait until then.
      GQXCDebugStream::Get() << "++ JobManager: the end of the mail of job " << jobID
                             << " could not be queued: " << exception << std::endl;
    } catch (...) {
    }
  };
  if (mOutbox == nullptr) mOutbox.reset(new GMailOutbox(kMailQueueCapacity));
  if (mOutbox->Post(mail)) {
    mMailingJobs.insert(jobID);
    return true;
  }
  ReportMailFailure(configuredSubject, mail, GMailOutbox::GetFullText(kMailQueueCapacity));
  MoveWaitingFiles(entry);
  return false;
}

void GQXJMInterface::MailDone(int32_t jobID) {
  if (mMailingJobs.erase(jobID) == 0) return;
  PrivateJobInfo* found = mRunningJobs.Find(jobID);
  if (found == nullptr) return;
  // Whether or not the mail went out, the files that waited for it go where the processor meant
  // them, and only then does the job go on.
  MoveWaitingFiles(*found);
  Complete(jobID);
}

void GQXJMInterface::LogHistory(int32_t jobID, const GPathName& quarantineFolder) {
  PrivateJobInfo* found = mRunningJobs.Find(jobID);
  if (found == nullptr) return;
  found->mEndTime = GDateTime();
  // Nothing below changes the table of running jobs: the entry is read where it is.
  const PrivateJobInfo& entry = *found;
  const GQXCJobInfo& job = entry.mJobInfo;
  const GQXCJobStatusInfo& r = entry.mJobStatus.mStatusInfo;
  if (job.GetProcessData().GetHistoryLogging() != kTriStateOn) {
    GQXCDebugStream::Get() << "++ GQXJMInterface: job " << jobID << " ended at " << entry.mEndTime << " (no logging)"
                           << std::endl;
    return;
  }
  GQXCDebugStream::Get() << "++ GQXJMInterface: logging that job " << jobID << " ended at " << entry.mEndTime
                         << std::endl;
  GQXCLogHistory history;
  if (!quarantineFolder.IsEmpty()) {
    GQXCDataString event(kMsgQuarantined);
    event.AddString(job.GetFileToProcess().GetLeafName());
    event.AddPathName(quarantineFolder);
    history.mSpecialEvents.Append(GQXCLogHistory::MessagePair(event, GQXCDataString()));
  }
  history.mInputFileName = job.GetFileToProcess().GetLeafName();
  history.mOutputFileName = r.mNonPDF ? r.mOriginal.GetLeafName() : r.mResult.GetLeafName();
  history.mHotFolderName = job.GetHotFolderName();
  history.mInputSubFolder = job.GetBaseInputLocation().GetInternalString();
  history.mStartProcessing = entry.mStartTime;
  history.mEndProcessing = entry.mEndTime;
  history.mSecondsProcessing = static_cast<int32_t>(entry.mEndTime.SecondsBetween(entry.mStartTime));
  history.mPreflightStatus = GQXCDataString(r.mNonPDF ? kMsgNotPdf : kMsgPreflightStatusBase + r.mPreflightStatus);
  history.mNrCriticalFailures = r.mNbFailures;
  history.mNrFailures = r.mNbNonCritFailures;
  history.mNrErrors = r.mNbErrors;
  history.mNrWarnings = r.mNbWarnings;
  history.mNrFixes = r.mNbFixes;
  history.mNrPages = r.mNbPages;
  history.mTitle = r.mTitle;
  history.mAuthor = r.mAuthor;
  history.mSubject = r.mSubject;
  history.mKeywords = r.mKeywords;
  history.mCreator = r.mCreator;
  history.mProducer = r.mProducer;
  history.mMajorPDFVersion = r.mMajorPDFVersion;
  history.mMinorPDFVersion = r.mMinorPDFVersion;
  GQXCSoap::GQXCgSoapLogHistory wire;
  LogHistoryToSoap(history, wire);
  // Sent from the journal once the job is done with (JobFinished). A row the journal has no room
  // for waits in its memory, as rows the logger refuses wait in the journal: while either is for
  // a full disk the hot folders stop, so that no further job adds to them, and the stop says why.
  try {
    GQXJMHistoryJournal::Keep(jobID, wire);
  } catch (const GException& exception) {
    if (!GQXCJobFolders::IsFullDisk(GQXJMHistoryJournal::GetFolder(), 0))
      LogAt(exception, "++ JobManager: the history row could not be kept in the journal's folder.",
            "GQXJMInterface::LogHistory");
  }
  StopForFullDataDisk(&job);
}

void GQXJMInterface::StopForFullDataDisk(const GQXCJobInfo* job) {
  GPathName full;
  if (GQXJMHistoryJournal::CountHeld() > 0 && GQXCJobFolders::IsFullDisk(GQXJMHistoryJournal::GetFolder(), 0)) {
    full = GQXJMHistoryJournal::GetFolder();
  } else if (GQXJMHistoryJournal::IsRefused()) {
    const GQXCPreferences* preferences = GetPreferences();
    if (preferences != nullptr && GQXCJobFolders::IsFullDisk(preferences->GetLogFolder(), 0))
      full = preferences->GetLogFolder();
  }
  if (full.IsEmpty()) return;
  std::vector<std::pair<GString, GString>> hotFolders;
  if (job != nullptr) hotFolders.emplace_back(job->GetHotFolderID(), job->GetHotFolderName());
  if (const GQXEHotFolders* all = GetHotFolders()) {
    for (const GString& id : all->GetSortedTable())
      if (const GQXEHotFolderData* data = all->Find(id)) hotFolders.emplace_back(id, data->GetName());
  }
  for (const auto& hotFolder : hotFolders) {
    // Said once per stop, as for a full outcome disk.
    if (!GQXEHotFolders::IsActive(hotFolder.first)) continue;
    GQXCDataString stopped(kMsgDiskFull);
    stopped.AddString(hotFolder.second);
    stopped.AddPathName(full);
    GQXEHotFolders::SetStopReason(hotFolder.first, stopped);
    Emit<GString>(GQXCEnums::eQXM_TooManyFailedJobs, hotFolder.first);
    GQXCLogSupport::Log(stopped);
    GQXCDebugStream::Get() << "++ JobManager: hot folder " << hotFolder.second << " stopped: the disk of " << full
                           << " has no room for history rows" << std::endl;
  }
}

bool GQXJMInterface::WasFinished(int32_t jobID) const {
  return std::find(mFinishedIDs.begin(), mFinishedIDs.end(), jobID) != mFinishedIDs.end();
}

void GQXJMInterface::RememberFinished(int32_t jobID) {
  mFinishedIDs.push_back(jobID);
  if (mFinishedIDs.size() > kRememberedFinishedJobs) mFinishedIDs.pop_front();
}

// A job whose processor recorded its end but whose final status this engine did not get, or got
// for a job it does not know (it started after the job was sent). With the job's file still in
// its input folder the job is not adopted: the file is a job again and its results of this run
// are dropped as those of any unknown job. Otherwise the job is finished from the record as if
// its status had come: mail, quarantine or cleaner, history row.
bool GQXJMInterface::AdoptFinishedJob(int32_t jobID, const GQXCJobStatus* received) {
  const GPathName record = GQXCFinishedJobs::PathOf(jobID);
  GQXCJobInfo job;
  GQXCJobStatus status;
  GDateTime started;
  {
    // The journal's sender removes a job's record together with its row, once the logger has the
    // row: held, a record found here has its row still kept, if the job has one.
    const auto journal = GQXJMHistoryJournal::Hold();
    if (!GQXCFinishedJobs::Exists(jobID)) return false;
    if (!GQXCFinishedJobs::Read(record, job, status, started) || job.GetJobID() != jobID) {
      GQXCDebugStream::Get() << "++ JobManager: unreadable record of a finished job " << record << " removed"
                             << std::endl;
      GQXCFinishedJobs::Remove(jobID);
      return false;
    }
    if (GQXJMHistoryJournal::HasRowOf(jobID)) {
      // Finished already, by this engine or one that ended before the row left; the row's
      // sender takes the record away once the logger has the row.
      RememberFinished(jobID);
      return true;
    }
  }
  if (received != nullptr) status = *received;
  status.mJobID = jobID;
  const PrivateJobInfo* known = mRunningJobs.Find(jobID);
  if (known != nullptr && !known->mMadeFromStatus) {
    GQXCDebugStream::Get() << "++ JobManager: job " << jobID << " finished from its processor's record" << std::endl;
    Finish(status);
    return true;
  }
  if (GSafeFileExists(job.GetFileToProcess())) {
    DiscardUnknownJob(status);
    GQXCFinishedJobs::Remove(jobID);
    RememberFinished(jobID);
    if (known != nullptr) {
      SendRemoveJobs(jobID);
      mRunningJobs.Remove(jobID);
    }
    return true;
  }
  GQXCDebugStream::Get() << "++ JobManager: job " << jobID << " of an earlier engine adopted from its processor's record"
                         << std::endl;
  PrivateJobInfo entry;
  if (known != nullptr) entry = *known;
  entry.mJobInfo = job;
  entry.mStartTime = started;
  entry.mMadeFromStatus = false;
  entry.mJobInProgress = true;
  entry.mSteps.RemoveAll();
  BuildSteps(job.GetProcessData(), entry.mSteps);
  mRunningJobs.Insert(jobID, entry);
  Finish(status);
  return true;
}

void GQXJMInterface::CheckFinishedJobs() {
  if (GQXJMHistoryJournal::CountKept() != 0) GQXJMHistoryJournal::Send();
  // The logger's refusals are heard on the journal's sender, and a hot folder enabled again while
  // rows still wait for room is stopped again here.
  StopForFullDataDisk(nullptr);
  GTable<GPathName> files;
  GTable<int32_t> ids;
  GQXCFinishedJobs::List(files, ids);
  const auto now = std::chrono::steady_clock::now();
  std::map<int32_t, std::chrono::steady_clock::time_point> seen;
  for (int i = 0; i < ids.Count(); ++i) {
    const auto before = mFinishedSeen.find(ids[i]);
    seen[ids[i]] = before != mFinishedSeen.end() ? before->second : now;
  }
  mFinishedSeen.swap(seen);
  for (const auto& each : std::map<int32_t, std::chrono::steady_clock::time_point>(mFinishedSeen)) {
    // The status on its way by the manager is given its time first; a job whose send has not
    // landed yet is first told to the job manager as taken.
    if (now - each.second < mFinishedRecordGrace) continue;
    if (const GQXLPSMessenger* scheduler = GetLibProcessScheduler();
        scheduler != nullptr && scheduler->IsSending(each.first))
      continue;
    // A record beside a kept row stands in for the row until the logger took it, and the row's
    // sender removes both.
    if (!GQXJMHistoryJournal::HasRowOf(each.first)) {
      if (WasFinished(each.first))
        GQXCFinishedJobs::Remove(each.first);
      else
        AdoptFinishedJob(each.first, nullptr);
    }
    mFinishedSeen.erase(each.first);
  }
}
