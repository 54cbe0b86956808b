#include "libprocessmgr/GQXLPMProcessManager.h"

#include <cstdio>

#include "base/debug/GQXCDebugStream.h"
#include "common/log/GQXCLogSupport.h"
#include "common/message/GQXCDataString.h"
#include "libprocessmgr/GQXLPMAskerThreads.h"
#include "libprocessmgr/GQXLPMCalls.h"
#include "libprocessmgr/GQXLPMSoapCalls.h"
#include "processing/messenger/GQXLPStatus.h"
#include "server/GQXCDumpPrinters.h"
#include "server/GQXCDumpStream.h"
#include "soap/frame/GQXCScheduler.h"

namespace {

constexpr int32_t kMsgUnknownProcessorID = 40700014;
constexpr int32_t kMsgProgressRegistration = 40700015;

GQXLPMProcessManager* gManager = nullptr;

void LogEvent(int32_t id) { GQXCLogSupport::Log(GQXCDataString(id)); }

}  // namespace

const char GQXLPMProcessManager::kValidityCheckerID[] = "VC";

GQXLPMProcessManager::GQXLPMProcessManager(GQXLPMCalls* calls)
    : mCalls(calls != nullptr ? *calls : GQXLPMSoapCalls::Sender()) {}

GQXLPMProcessManager::~GQXLPMProcessManager() {
  // The question in flight uses the calls and wakes this manager's lock: it ends (its waits are
  // bounded) before they go.
  if (mQuestion == nullptr) return;
  std::unique_lock<std::mutex> hold(mQuestionLock);
  mQuestionAnswered.wait(hold, [this] { return mQuestion->done; });
}

namespace {

bool IsFinal(const GQXCJobStatus& status) {
  return status.mStatus == GQXCJobStatus::kJobDone || status.mStatus == GQXCJobStatus::kCrashed;
}

}  // namespace

void GQXLPMProcessManager::SetJobStatus(const GBuffer& instanceID, const GQXCJobStatus& status) {
  if (IsFinal(status)) {
    mFinalStatuses.Append(Final{status, instanceID, Clock::now()});
    // The processor may have been given its next job before this status was taken from the
    // queue: that job's record stays, so that a crash is still reported for it, and so does the
    // processor's answer to it, which tells that it is busy.
    const GQXCJobStatus* current = mStatus.Find(instanceID);
    if (current != nullptr && current->mJobID != status.mJobID && !IsFinal(*current)) return;
    mStatus.Insert(instanceID, status);
    // The processor is about to take jobs again and reports its status right after this one:
    // until that report is here it is busy, and only a report that does not come has it asked.
    if (Known* known = mKnown.Find(instanceID)) {
      if (known->sending && known->sendingJob == status.mJobID) known->sendingEnded = true;
      if (known->valid && known->status != GQXLCEnums::kIdle) {
        known->reportDue = true;
        known->at = Clock::now();
      }
    }
    return;
  }
  mStatus.Insert(instanceID, status);
  if (!mStatusUpdates.Contains(instanceID)) mStatusUpdates.Append(instanceID);
}

bool GQXLPMProcessManager::GetJobStatus(int32_t jobID, GQXCJobStatus& status) const {
  GHashTableIterator<GBuffer, GQXCJobStatus> entries(mStatus);
  while (entries.Next()) {
    if (entries.Value().mJobID == jobID) {
      status = entries.Value();
      return true;
    }
  }
  return false;
}

constexpr std::chrono::seconds GQXLPMProcessManager::kStatusTrust;
constexpr std::chrono::seconds GQXLPMProcessManager::kReportWait;

void GQXLPMProcessManager::RecordNoAnswer(const GBuffer& instanceID) {
  Known* known = mKnown.Find(instanceID);
  if (known == nullptr) {
    mKnown.Insert(instanceID, Known());
    known = mKnown.Find(instanceID);
  }
  known->valid = false;
  known->unanswered = true;
  known->reportDue = false;
  // Asked again by the silent pass once the trust bound has passed, not at every pass.
  known->at = Clock::now();
}

void GQXLPMProcessManager::RecordProcessorStatus(const GBuffer& instanceID, int processorStatus) {
  Known known;
  mKnown.Lookup(instanceID, known);
  known.valid = true;
  known.unanswered = false;
  known.reportDue = false;
  known.status = processorStatus;
  known.at = Clock::now();
  if (processorStatus != GQXLCEnums::kIdle) known.announced = known.countWaits = false;
  mKnown.Insert(instanceID, known);
}

bool GQXLPMProcessManager::Outdated(const Known& known, Clock::time_point now) const {
  return now - known.at >= (known.reportDue ? mReportWait : mStatusTrust);
}

void GQXLPMProcessManager::GetFreeProcessors(GTable<GBuffer>& ids) {
  const Clock::time_point now = Clock::now();
  GTable<GBuffer> unknown;
  for (const GBuffer& id : mProcessors) {
    const Known* known = mKnown.Find(id);
    if (known != nullptr && known->unanswered && mBackgroundAsking) continue;
    if (known == nullptr || !known->valid || Outdated(*known, now)) unknown.Append(id);
  }
  if (unknown.Count() != 0) {
    GTable<int> statuses;
    // The process lock is left while the processors answer: a job sent to one of them meanwhile
    // tells more than its answer, which may be older.
    const Clock::time_point askedAt = Clock::now();
    // With the background pass on, a processor that does not answer at once (stopped, swapped
    // out) is left to that pass: the engine and the main loop wait for this answer.
    if (mBackgroundAsking)
      mCalls.SendQuickStatusRequests(unknown, statuses);
    else
      mCalls.SendStatusRequests(unknown, statuses);
    for (int i = 0; i < unknown.Count(); ++i) {
      const int answer = i < statuses.Count() ? statuses[i] : GQXLCEnums::kNoResponse;
      const Known* sent = mKnown.Find(unknown[i]);
      if (sent != nullptr && (sent->sending || sent->sentAt > askedAt)) continue;
      if (answer != GQXLCEnums::kNoResponse)
        RecordProcessorStatus(unknown[i], answer);
      else
        RecordNoAnswer(unknown[i]);
    }
  }
  for (const GBuffer& id : mProcessors) {
    const Known* known = mKnown.Find(id);
    if (known != nullptr && known->valid && known->status == GQXLCEnums::kIdle) ids.Append(id);
  }
}

void GQXLPMProcessManager::AskSilentProcessors() {
  GTable<GBuffer> idle;
  if (mBackgroundAsking && (TakeSilentAnswers(idle) || mQuestion != nullptr)) {
    SendCountIfAnyFree(idle);
    return;
  }
  const Clock::time_point now = Clock::now();
  GTable<GBuffer> silent;
  for (const GBuffer& id : mProcessors) {
    const Known* known = mKnown.Find(id);
    if (known != nullptr && (!known->valid || known->status != GQXLCEnums::kIdle) && Outdated(*known, now))
      silent.Append(id);
  }
  if (silent.Count() == 0) return;
  if (mBackgroundAsking) {
    std::shared_ptr<SilentQuestion> question(new SilentQuestion);
    question->ids.CopyFrom(silent);
    question->askedAt = now;
    GQXLPMCalls* calls = &mCalls;
    std::mutex* lock = &mQuestionLock;
    std::condition_variable* answered = &mQuestionAnswered;
    const bool asking = GQXLPMAskerThreads::Get().Run([question, calls, lock, answered] {
      GTable<int> statuses;
      calls->SendStatusRequests(question->ids, statuses);
      {
        std::lock_guard<std::mutex> hold(*lock);
        question->statuses.CopyFrom(statuses);
        question->done = true;
        answered->notify_all();
      }
      GQXCScheduler::WakeMainThread();
    });
    // No thread to be had: asked again at a later pass.
    if (asking) mQuestion = question;
    return;
  }
  SendCountIfAnyFree(silent);
}

void GQXLPMProcessManager::SendCountIfAnyFree(const GTable<GBuffer>& ids) {
  if (ids.Count() == 0) return;
  GTable<GBuffer> free;
  GetFreeProcessors(free);
  for (const GBuffer& id : ids) {
    if (free.Contains(id)) {
      SendFreeSlotCount(free.Count());
      return;
    }
  }
}

void GQXLPMProcessManager::SendFreeSlotCount(int count) {
  mCountOwed = !mCalls.SendFreeSlotCount(count);
  if (mCountOwed) mCountTriedAt = Clock::now();
}

void GQXLPMProcessManager::SendOwedCount() {
  if (!mCountOwed || Clock::now() - mCountTriedAt < mCountRetry) return;
  GTable<GBuffer> free;
  GetFreeProcessors(free);
  // With none free the engine has nothing to learn: the next processor that is free again sends.
  if (free.Count() == 0) {
    mCountOwed = false;
    return;
  }
  SendFreeSlotCount(free.Count());
}

bool GQXLPMProcessManager::TakeSilentAnswers(GTable<GBuffer>& idle) {
  if (mQuestion == nullptr) return false;
  std::shared_ptr<SilentQuestion> question;
  {
    std::lock_guard<std::mutex> hold(mQuestionLock);
    if (!mQuestion->done) return false;
    question = mQuestion;
  }
  mQuestion.reset();
  for (int i = 0; i < question->ids.Count(); ++i) {
    const GBuffer& id = question->ids[i];
    if (!mProcessors.Contains(id)) continue;
    const Known* sent = mKnown.Find(id);
    // A job sent since the question tells more than its answer.
    if (sent != nullptr && (sent->sending || sent->sentAt > question->askedAt)) continue;
    const int answer = i < question->statuses.Count() ? question->statuses[i] : GQXLCEnums::kNoResponse;
    if (answer == GQXLCEnums::kNoResponse) {
      RecordNoAnswer(id);
      continue;
    }
    RecordProcessorStatus(id, answer);
    if (answer == GQXLCEnums::kIdle) idle.Append(id);
  }
  return true;
}

void GQXLPMProcessManager::AnswerFreeProcessors(GTable<GBuffer>& ids) {
  GetFreeProcessors(ids);
  for (const GBuffer& id : mProcessors) {
    if (Known* known = mKnown.Find(id)) known->engineToAsk = false;
  }
  for (const GBuffer& id : ids) {
    if (Known* known = mKnown.Find(id)) {
      known->announced = true;
      known->countWaits = false;
    }
  }
}

bool GQXLPMProcessManager::HasFinalFrom(const GBuffer& instanceID) const {
  for (const Final& entry : mFinalStatuses)
    if (entry.from == instanceID) return true;
  return false;
}

bool GQXLPMProcessManager::GetWakeDue(Clock::time_point& due) const {
  bool waits = false;
  if (mValidationsWaiting.Count() != 0) {
    due = mValidationTriedAt + mValidationRetry;
    waits = true;
  }
  for (const Final& entry : mFinalStatuses) {
    if (!waits || entry.at + mFinalHold < due) due = entry.at + mFinalHold;
    waits = true;
  }
  if (mCountOwed && (!waits || mCountTriedAt + mCountRetry < due)) {
    due = mCountTriedAt + mCountRetry;
    waits = true;
  }
  for (const GBuffer& id : mProcessors) {
    const Known* known = mKnown.Find(id);
    if (known == nullptr || !known->countWaits) continue;
    if (!waits || known->countDue < due) due = known->countDue;
    waits = true;
  }
  return waits;
}

void GQXLPMProcessManager::JobSending(const GBuffer& instanceID, int32_t jobID) {
  Known known;
  mKnown.Lookup(instanceID, known);
  known.engineToAsk = known.announced = known.countWaits = false;
  known.sending = true;
  known.sendingJob = jobID;
  known.sendingEnded = false;
  known.sentAt = Clock::now();
  known.at = known.sentAt;
  known.valid = true;
  known.unanswered = false;
  known.reportDue = false;
  known.status = GQXLCEnums::kReceived;
  mKnown.Insert(instanceID, known);
}

void GQXLPMProcessManager::JobSent(const GBuffer& instanceID, int answer) {
  Known known;
  mKnown.Lookup(instanceID, known);
  if (known.sending && known.sendingEnded) {
    // The job ended before its answer was in: what the processor reported since stands.
    known.sending = known.sendingEnded = false;
    mKnown.Insert(instanceID, known);
    return;
  }
  known.engineToAsk = known.announced = known.countWaits = false;
  // The job left when it was sent, not when its answer came: the processor's report after a short
  // job can come in before the answer is recorded, and is news.
  if (!known.sending) known.sentAt = Clock::now();
  known.sending = false;
  known.at = Clock::now();
  known.valid = answer == GQXLCEnums::kReceived;
  known.unanswered = answer == GQXLCEnums::kNoResponse;
  known.reportDue = false;
  known.status = answer;
  mKnown.Insert(instanceID, known);
}

void GQXLPMProcessManager::RefreshProcessor(const GBuffer& instanceID, int processorStatus,
                                            Clock::time_point reportedAt) {
  if (instanceID == GBuffer(kValidityCheckerID)) return;
  if (mProcessors.Contains(instanceID)) {
    const Known* known = mKnown.Find(instanceID);
    // A report that left the processor before its latest job arrived tells nothing about now.
    // While a job is on its way only a report after that job's final status counts.
    const bool stale =
        known != nullptr && (known->sending ? !known->sendingEnded : reportedAt < known->sentAt);
    if (!stale) RecordProcessorStatus(instanceID, processorStatus);
  }
  if (processorStatus != GQXLCEnums::kIdle) return;
  GTable<GBuffer> free;
  GetFreeProcessors(free);
  if (!free.Contains(instanceID)) {
    GQXCDebugStream::Get() << "GQXLPMProcessManager::RefreshProcessor:  unregistered processor reporting for duty."
                           << std::endl;
    return;
  }
  if (Known* known = mKnown.Find(instanceID)) {
    // The engine's own question listed it already.
    if (known->announced) return;
    // Its job's final status waited for this report and goes now, and the engine asks after it.
    if (known->engineToAsk || HasFinalFrom(instanceID)) {
      if (!known->countWaits) known->countDue = Clock::now() + mCountWait;
      known->countWaits = true;
      return;
    }
  }
  SendFreeSlotCount(free.Count());
}

void GQXLPMProcessManager::ProcessorStopped(const GBuffer& instanceID) {
  GQXCDebugStream& log = GQXCDebugStream::Get() << "GQXLPMProcessManager::ProcessorStopped " << instanceID;
  GQXCJobStatus* status = mStatus.Find(instanceID);
  if (status == nullptr || status->mStatus == GQXCJobStatus::kJobDone) {
    log << " but was not running any jobs." << std::endl;
    return;
  }
  log << " and was running job " << static_cast<int>(status->mJobID) << std::endl;
  GQXCJobStatus crashed(*status);
  crashed.mStatus = GQXCJobStatus::kCrashed;
  // The engine accepts a final status only from the processor that runs the job.
  crashed.mStatusInfo.mProcessorID = instanceID;
  mStatus.Remove(instanceID);
  mKnown.Remove(instanceID);
  mCalls.SendStatusUpdate(crashed);
}

void GQXLPMProcessManager::UpdateRunningProcesses(const GTable<GBuffer>& running) {
  for (int i = mProcessors.Count() - 1; i >= 0; --i) {
    if (!running.Contains(mProcessors[i])) {
      mKnown.Remove(mProcessors[i]);
      mProcessors.RemoveAt(i);
    }
  }
  bool sentProgress = false;
  for (const GBuffer& id : running) {
    if (id.IsEmpty()) {
      LogEvent(kMsgUnknownProcessorID);
      continue;
    }
    if (id == GBuffer(kValidityCheckerID)) continue;
    if (!mProcessors.Contains(id)) mProcessors.Append(id);
    sentProgress = true;
    if (!Reachable(id)) continue;
    if (!mCalls.SendProgressInterval(id, mProgressInterval)) {
      LogEvent(kMsgProgressRegistration);
      RecordMissed(id);
    }
  }
  if (sentProgress) SendCurrentSettingToAllProcessors(GQXCSetting::kTempFolder);
  // A processor asks for the temporary folder once, as it starts; when that was before this
  // manager listened, the request is lost and the engine sends the folder only when asked. Asking
  // on the processors' behalf keeps them from waiting uninitialised for good.
  if (sentProgress && mTempPath.IsEmpty()) RequestSettingUpdate(GQXCSetting(GQXCSetting::kTempFolder, GPathName()));
  GTable<GBuffer> free;
  GetFreeProcessors(free);
  SendFreeSlotCount(free.Count());
}

void GQXLPMProcessManager::SetProgressInterval(const GQXCProgressUpdateInfo& info) {
  mProgressInterval = info;
  GTable<GBuffer> processors;
  processors.CopyFrom(mProcessors);
  for (const GBuffer& id : processors) {
    if (!Reachable(id)) continue;
    if (!mCalls.SendProgressInterval(id, mProgressInterval)) {
      LogEvent(kMsgProgressRegistration);
      RecordMissed(id);
    }
  }
}

void GQXLPMProcessManager::ChangeSetting(const GQXCSetting& setting) {
  if (setting.mSetting != GQXCSetting::kTempFolder) return;
  mTempPath = setting.mPathName;
  // The folder answers every request for it still waiting for the engine.
  if (!mTempPath.IsEmpty()) {
    for (int i = mSettingUpdate.Count() - 1; i >= 0; --i)
      if (mSettingUpdate[i].mSetting == GQXCSetting::kTempFolder) mSettingUpdate.RemoveAt(i);
  }
  SendCurrentSettingToAllProcessors(GQXCSetting::kTempFolder);
}

void GQXLPMProcessManager::RequestSettingUpdate(const GQXCSetting& setting) {
  if (setting.mSetting == GQXCSetting::kTempFolder && !mTempPath.IsEmpty()) {
    SendCurrentSettingToAllProcessors(GQXCSetting::kTempFolder);
    return;
  }
  if (setting.mSetting == GQXCSetting::kTempFolder) {
    mTempFolderAsked = true;
    mTempFolderAskedAt = Clock::now();
  }
  if (!mCalls.SendRequestSettingUpdate(setting)) QueueSettingRequest(setting);
}

void GQXLPMProcessManager::QueueSettingRequest(const GQXCSetting& setting) {
  if (!mSettingUpdate.Contains(setting)) mSettingUpdate.Append(setting);
}

void GQXLPMProcessManager::SendCurrentSettingToAllProcessors(int settingKind) {
  if (settingKind != GQXCSetting::kTempFolder || mTempPath.IsEmpty()) return;
  const GQXCSetting setting(GQXCSetting::kTempFolder, mTempPath);
  GTable<GBuffer> targets;
  targets.CopyFrom(mProcessors);
  targets.Append(GBuffer(kValidityCheckerID));
  for (const GBuffer& id : targets) {
    if (!Reachable(id)) continue;
    // A processor given a setting may start its library again: its status is asked anew.
    if (Known* known = mKnown.Find(id)) known->valid = false;
    if (!mCalls.SendSetting(id, setting)) {
      GQXCDebugStream::Get() << "GQXLPMProcessManager:SendCurrentSettingToAllProcessors ignored by"
                             << " libprocessor " << id << "." << std::endl;
      if (id != GBuffer(kValidityCheckerID)) RecordMissed(id);
    }
  }
}

bool GQXLPMProcessManager::Reachable(const GBuffer& instanceID) {
  Known* known = mKnown.Find(instanceID);
  if (known == nullptr || !known->unanswered || !mBackgroundAsking || !mProcessors.Contains(instanceID)) return true;
  known->missed = true;
  return false;
}

void GQXLPMProcessManager::RecordMissed(const GBuffer& instanceID) {
  RecordNoAnswer(instanceID);
  mKnown.Find(instanceID)->missed = true;
}

bool GQXLPMProcessManager::SendAllTo(const GBuffer& instanceID) {
  if (!mCalls.SendProgressInterval(instanceID, mProgressInterval)) return false;
  if (mTempPath.IsEmpty()) return true;
  if (Known* known = mKnown.Find(instanceID)) known->valid = false;
  return mCalls.SendSetting(instanceID, GQXCSetting(GQXCSetting::kTempFolder, mTempPath));
}

// A processor that was silent (stopped, swapped out) while a setting went out answers again:
// it gets what it missed, so that it never works with an old temporary folder or reports no
// progress.
void GQXLPMProcessManager::SendMissed() {
  GTable<GBuffer> processors;
  processors.CopyFrom(mProcessors);
  for (const GBuffer& id : processors) {
    Known* known = mKnown.Find(id);
    if (known == nullptr || !known->missed || known->unanswered) continue;
    known->missed = false;
    if (!SendAllTo(id)) RecordMissed(id);
  }
}

void GQXLPMProcessManager::AddValidatedConfig(const GQXCValidateConfig& config) { mValidatedConfigs.Append(config); }

int GQXLPMProcessManager::WaitingValidationOf(const GString& hotFolder) const {
  for (int i = 0; i < mValidationsWaiting.Count(); ++i)
    if (mValidationsWaiting[i].mJobID == hotFolder) return i;
  return -1;
}

void GQXLPMProcessManager::ValidationNotTaken(const GQXCValidateConfig& config) {
  const int older = WaitingValidationOf(config.mJobID);
  if (older >= 0) mValidationsWaiting.RemoveAt(older);
  if (mValidationsWaiting.Count() >= kMaxValidationsWaiting) mValidationsWaiting.RemoveAt(0);
  if (mValidationsWaiting.Count() == 0) mValidationTriedAt = Clock::now();
  mValidationsWaiting.Append(config);
}

void GQXLPMProcessManager::SendWaitingValidations() {
  if (mValidationsWaiting.Count() == 0 || Clock::now() - mValidationTriedAt < mValidationRetry) return;
  GTable<GQXCValidateConfig> waiting;
  waiting.CopyFrom(mValidationsWaiting);
  mValidationsWaiting.RemoveAll();
  mValidationTriedAt = Clock::now();
  for (const GQXCValidateConfig& config : waiting) {
    if (mCalls.SendValidateConfig(config)) continue;
    // One the engine sent again meanwhile is newer.
    if (WaitingValidationOf(config.mJobID) < 0 && mValidationsWaiting.Count() < kMaxValidationsWaiting)
      mValidationsWaiting.Append(config);
  }
}

void GQXLPMProcessManager::HandlePendingTasks() {
  if (mStatusUpdates.Count() != 0 || mValidatedConfigs.Count() != 0 || mFinalStatuses.Count() != 0) {
    GTable<GBuffer> updates;
    updates.CopyFrom(mStatusUpdates);
    GTable<Final> finals;
    finals.CopyFrom(mFinalStatuses);
    GTable<GQXCValidateConfig> configs;
    configs.CopyFrom(mValidatedConfigs);
    mStatusUpdates.RemoveAll();
    mFinalStatuses.RemoveAll();
    mValidatedConfigs.RemoveAll();
    GQXCDebugStream::Get() << "GQXLPMProcessManager: HandlePendingTasks" << std::endl
                           << "   - Final statuses: " << finals.Count() << std::endl
                           << "   - Status updates: " << updates.Count() << std::endl
                           << "   - Validated configs: " << configs.Count() << std::endl;
    // A processor's final status goes before the statuses of the job it was given next.
    const Clock::time_point now = Clock::now();
    for (const Final& entry : finals) {
      Known* known = mKnown.Find(entry.from);
      if (known != nullptr && known->reportDue && now - entry.at < mFinalHold) {
        mFinalStatuses.Append(entry);
        continue;
      }
      mCalls.SendStatusUpdate(entry.status);
      // The engine finishes the job and then asks which processors are free.
      if (known != nullptr) known->engineToAsk = true;
    }
    for (const GBuffer& id : updates) {
      GQXCJobStatus status;
      if (mStatus.Lookup(id, status) && !IsFinal(status)) mCalls.SendStatusUpdate(status);
    }
    mCalls.SendValidatedConfigurations(configs);
  }
  if (mSettingUpdate.Count() != 0) {
    GTable<GQXCSetting> settings;
    settings.CopyFrom(mSettingUpdate);
    mSettingUpdate.RemoveAll();
    for (const GQXCSetting& setting : settings) {
      if (!mCalls.SendRequestSettingUpdate(setting))
        QueueSettingRequest(setting);
      else if (setting.mSetting == GQXCSetting::kTempFolder)
        mTempFolderAskedAt = Clock::now();
    }
  }
  // A request the engine took whose answer never came: asked again, until the folder is here.
  if (mTempPath.IsEmpty() && mTempFolderAsked && mProcessors.Count() != 0 &&
      Clock::now() - mTempFolderAskedAt >= mTempFolderWait) {
    bool waiting = false;
    for (const GQXCSetting& setting : mSettingUpdate) waiting = waiting || setting.mSetting == GQXCSetting::kTempFolder;
    if (!waiting) RequestSettingUpdate(GQXCSetting(GQXCSetting::kTempFolder, GPathName()));
  }
  SendWaitingCount();
  SendOwedCount();
  SendWaitingValidations();
  AskSilentProcessors();
  SendMissed();
}

void GQXLPMProcessManager::SendWaitingCount() {
  const Clock::time_point now = Clock::now();
  GTable<GBuffer> due;
  for (const GBuffer& id : mProcessors) {
    Known* known = mKnown.Find(id);
    if (known == nullptr || !known->countWaits || now < known->countDue) continue;
    known->countWaits = false;
    due.Append(id);
  }
  SendCountIfAnyFree(due);
}

GQXCDumpStream& GQXLPMProcessManager::Dump(GQXCDumpStream& out) const {
  char address[32];
  std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
  out << "\nGQXLPMProcessManager\n--------------------\nAddress = " << address << "\n";
  out << "mStatus = ";
  GHashTableIterator<GBuffer, GQXCJobStatus> entries(mStatus);
  while (entries.Next()) {
    out << "\n\t" << GString::FromUTF8(entries.Key().CStr()) << " - ";
    GQXCDumpPrinters::WriteJobStatus(out, entries.Value());
  }
  out << "\nmValidatedConfigs = ";
  for (const GQXCValidateConfig& config : mValidatedConfigs) {
    out << "\n\t" << config.mJobID << "\n\t - #Errors: " << config.mErrors.Count();
    for (const GQXCDataString& error : config.mErrors) out << "\n\t\t * ErrorID: " << static_cast<int>(error.GetStringID());
    out << "\n\t - #Warnings: " << config.mWarnings.Count();
    for (const GQXCDataString& warning : config.mWarnings)
      out << "\n\t\t * WarningID: " << static_cast<int>(warning.GetStringID());
  }
  out << "\nmValidationsWaiting = ";
  for (const GQXCValidateConfig& config : mValidationsWaiting) out << "\n\t" << config.mJobID;
  out << "\nmCountOwed = " << (mCountOwed ? 1 : 0);
  out << "\nmFinalStatuses = ";
  for (const Final& entry : mFinalStatuses) {
    const GQXCJobStatus& status = entry.status;
    out << "\n\t";
    GQXCDumpPrinters::WriteJobStatus(out, status);
  }
  out << "\nmStatusUpdates = ";
  for (const GBuffer& id : mStatusUpdates) out << "\n\t" << GString::FromUTF8(id.CStr());
  out << "\nmSettingUpdate = ";
  for (const GQXCSetting& setting : mSettingUpdate) {
    out << "\n\t";
    if (setting.mSetting == GQXCSetting::kNone)
      out << "No setting.";
    else if (setting.mSetting == GQXCSetting::kTempFolder)
      out << "Temp folder: " << setting.mPathName.GetInternalString();
    else
      out << "Unknown setting.";
  }
  char fraction[64];
  std::snprintf(fraction, sizeof fraction, "%f", mProgressInterval.GetProgressFraction());
  out << "\nmProgressInterval = ProgressFraction: " << fraction
      << "\nTimeInterval: " << static_cast<long long>(mProgressInterval.GetTimeInterval())
      << "\nInstanceID " << GString::FromUTF8(mProgressInterval.GetInstanceID().CStr());
  out << "\nmTempPath = " << mTempPath.GetInternalString();
  out << "\nmProcessors = ";
  for (const GBuffer& id : mProcessors) out << "\n\t" << GString::FromUTF8(id.CStr());
  out << "\nmKnown = ";
  const Clock::time_point now = Clock::now();
  GHashTableIterator<GBuffer, Known> known(mKnown);
  while (known.Next()) {
    char age[32];
    std::snprintf(age, sizeof age, "%.3f", std::chrono::duration<double>(now - known.Value().at).count());
    out << "\n\t" << GString::FromUTF8(known.Key().CStr()) << " - ";
    if (known.Value().valid)
      out << "status " << known.Value().status << ", " << age << " s old";
    else
      out << "to be asked";
  }
  out << "\n";
  return out;
}

GQXLPMProcessManager* GetProcessManager() { return gManager; }

void SetProcessManager(GQXLPMProcessManager* manager) {
  GQXLPMProcessManager* previous = gManager;
  gManager = manager;
  if (previous != nullptr && previous != manager) delete previous;
}
