/*
 * Engine work is wrapped in request objects whose Run either notifies another component or drives
 * the hot folders and jobs. A notification first asks Guard whether it is still wanted, then Send
 * makes the call, and a failed one comes back as a copy for the application's retry queue.
 * Requests carrying a changing state hold a sequence number from one shared counter, taken when
 * they are made, so that an old retry cannot overwrite newer state. Job requests pull one file
 * from the hot folders, emit it as a signal and hand it back when it was not delivered. Signals go
 * out only while the application is marked alive.
 */
#include "engine/GQXEMethodRequests.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "base/debug/GQXCDebugStream.h"
#include "base/signal/GSignal.h"
#include "base/string/GBuffer.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "common/job/GQXCJobInfo.h"
#include "common/settings/GQXCPreferences.h"
#include "common/settings/GQXCSmtpSettings.h"
#include "engine/GQXCEnums.h"
#include "engine/GQXEApplication.h"
#include "engine/GQXEGlobals.h"
#include "engine/GQXEHotFolders.h"
#include "engine/GQXEOutbox.h"
#include "engine/GQXESoapCalls.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/frame/GQXCServiceNames.h"

namespace {

// Starts false, so signals are dropped until the flag is set. It is separate from the application
// pointer that the view checks and the retry queue use.
std::atomic<bool> gApplicationAlive{false};

// Which payload of a hot folder is the newest. Every request made about a hot folder takes the
// next number; its retried copies keep it; a request whose number is no longer the newest for
// its hot folder has been overtaken.
enum Topic { kPendingFiles, kJobFolder, kForcedJobFolder, kCleanerStatus, kCleanerTable };

// One counter serves all topics and ids, so the numbers of one hot folder may have gaps; only
// their order counts. Example: X takes 4, Y takes 5, X takes 6. Request 4 is then stale, while 5
// is still the newest for Y.
class Sequences {
 public:
  uint64_t Take(Topic topic, const GString& id) {
    const uint64_t number = Next();
    Mark(topic, id, number);
    return number;
  }
  // Gives a number without tying it to an id, for a request that covers several hot folders and
  // marks each of them itself. The first number is 1.
  uint64_t Next() {
    std::lock_guard<std::mutex> hold(mLock);
    return ++mLast;
  }
  void Mark(Topic topic, const GString& id, uint64_t number) {
    std::lock_guard<std::mutex> hold(mLock);
    mNewest[{topic, Key(id)}] = number;
  }
  // An id without a mark under this topic has nothing newer, so the request counts as current.
  // With 6 marked, number 4 fails and 6 passes.
  bool IsNewest(Topic topic, const GString& id, uint64_t number) {
    std::lock_guard<std::mutex> hold(mLock);
    auto found = mNewest.find({topic, Key(id)});
    return found == mNewest.end() || found->second <= number;
  }

 private:
  // The map needs keys ordered by content. The length is passed along, so the key does not depend
  // on where a terminator stands.
  static std::string Key(const GString& id) {
    const GBuffer bytes = id.ToUTF8();
    return std::string(bytes.CStr(), static_cast<size_t>(bytes.Length()));
  }

  std::mutex mLock;
  uint64_t mLast = 0;
  std::map<std::pair<int, std::string>, uint64_t> mNewest;
};

// Built on first use, which the language makes thread-safe, so there is no dependence on the order
// of static initialisation.
Sequences& GetSequences() {
  static Sequences sequences;
  return sequences;
}

// Without an application there are no views, so requests guarded by a view are dropped rather than
// retried.
bool HasView(int kind) {
  GQXEApplication* application = GetEngineApplication();
  return application != nullptr && application->HasViewUI(kind);
}

bool IsLibProcessManagerRunning() {
  GQXCRunningServices* services = GetRunningServices();
  return services != nullptr && services->Contains(GBuffer(GQXCServiceNames::kLibProcessManager), GBuffer());
}

// Takes over the request: it goes to the application's queue or, with no application to hold it,
// is deleted here. The caller must not touch it afterwards.
void Retry(GQXCMethodRequest* request) {
  GQXEApplication* application = GetEngineApplication();
  if (application != nullptr)
    application->AddToRetryQueue(request);
  else
    delete request;
}

// The value is a copy of its own, so a receiver that takes it by non-const reference cannot change
// the preferences it came from.
template <class M>
void Emit(int id, M value) {
  if (!IsEngineApplicationAlive()) return;
  GSignal<M>::Get(id)->Emit(value);
}

}  // namespace

bool IsEngineApplicationAlive() { return gApplicationAlive.load(); }

void SetEngineApplicationAlive(bool alive) { gApplicationAlive.store(alive); }

// A request whose Guard fails ends here without a retry. Without an outbox the result of Send is
// final, so a failure queues a copy at once. A copy is used because this object is not handed on.
void GQXENotificationRequest::Run() {
  if (!Guard()) return;
  if (GetEngineOutbox() == nullptr) {
    if (!Send()) Retry(Copy());
    return;
  }
  // The calls are made on the outbox's workers; how they went brings the copy back when none was
  // taken.
  GQXEPostedNotification posted(Copy());
  // The holder must exist before Send, so that the calls posted meanwhile can be tied to the copy.
  // If something was posted, the outcome arrives later and nothing is retried here. If nothing was
  // posted and Send failed, the copy is taken out and queued now.
  const bool sent = Send();
  if (!posted.Posted() && !sent) Retry(posted.TakeRetry());
}

// A negative view number means the notification needs no view. Otherwise the view is looked up
// when the request runs, not when it is made.
template <int Sender, int ViewGuard>
bool GQXESenderRequest<Sender, ViewGuard>::Guard() const {
  return ViewGuard < 0 || HasView(ViewGuard);
}

template <int Sender, int ViewGuard>
bool GQXESenderRequest<Sender, ViewGuard>::Send() {
  return GQXEApplication::SendSoapMessage(static_cast<GQXESoapNotification>(Sender));
}

// The template's members are defined in this source file, so a notification used elsewhere needs
// its instantiation in this list or the program will not link.
template class GQXESenderRequest<eSN_E_UI_SetPreferences, 1>;
template class GQXESenderRequest<eSN_E_UI_SetProcessorLogonName>;
template class GQXESenderRequest<eSN_E_UI_SetLockPassword>;
template class GQXESenderRequest<eSN_E_FIM_SetJobFolders>;
template class GQXESenderRequest<eSN_E_FIM_FoldersTimeCheck>;
template class GQXESenderRequest<eSN_E_LM_LogFolder>;
template class GQXESenderRequest<eSN_E_LM_MeasurementUnit>;
template class GQXESenderRequest<eSN_E_LM_Language>;
template class GQXESenderRequest<eSN_E_LM_SmtpSettings>;
template class GQXESenderRequest<eSN_E_LM_AdminEmailAddress>;
template class GQXESenderRequest<eSN_E_LM_LogCleaningParameters>;
template class GQXESenderRequest<eSN_E_LM_UserInformation>;
template class GQXESenderRequest<eSN_E_Cleaner_NotifyChangedCleanerSettings>;
template class GQXESenderRequest<eSN_E_UM_SmtpSettings>;
template class GQXESenderRequest<eSN_E_UM_ApplicationUpdateNotification>;
template class GQXESenderRequest<eSN_E_UM_AdminEmailAddress>;
template class GQXESenderRequest<eSN_E_UM_UserInformation>;
template class GQXESenderRequest<eSN_E_UM_LastChecks>;

GQXEMethodRequest_E_UI_UpdatePendingFiles::GQXEMethodRequest_E_UI_UpdatePendingFiles(const GString& hotFolderID,
                                                                                     int32_t count)
    : mHotFolderID(hotFolderID), mCount(count), mSequence(GetSequences().Take(kPendingFiles, hotFolderID)) {}

// Keeps the number of the original. With a fresh one, a retried old count would look newer than a
// count sent since and replace it in the view.
GQXEMethodRequest_E_UI_UpdatePendingFiles::GQXEMethodRequest_E_UI_UpdatePendingFiles(
    const GQXEMethodRequest_E_UI_UpdatePendingFiles& other)
    : GQXENotificationRequest(), mHotFolderID(other.mHotFolderID), mCount(other.mCount), mSequence(other.mSequence) {}

bool GQXEMethodRequest_E_UI_UpdatePendingFiles::Guard() const {
  return HasView(GQXEApplication::kHotFolderView) && GetSequences().IsNewest(kPendingFiles, mHotFolderID, mSequence);
}

bool GQXEMethodRequest_E_UI_UpdatePendingFiles::Send() {
  return GQXEApplication::SendSoapMessage(eSN_E_UI_UpdatePendingFiles, mHotFolderID, mCount);
}

GQXCMethodRequest* GQXEMethodRequest_E_UI_UpdatePendingFiles::Copy() const {
  return new GQXEMethodRequest_E_UI_UpdatePendingFiles(*this);
}

// The whole table shares one number, marked for each folder in it. A forced request marks both
// topics, a plain one only the plain topic. So a forced request overtakes earlier plain ones, but
// a later plain one does not cancel a forced one still waiting.
GQXEMethodRequest_E_FIM_UpdateJobFolder::GQXEMethodRequest_E_FIM_UpdateJobFolder(const GTable<JobFolderData>& folders,
                                                                                 bool force)
    : mForce(force), mSequence(GetSequences().Next()) {
  mFolders.CopyFrom(folders);
  for (int i = 0; i < mFolders.Count(); ++i) {
    GetSequences().Mark(kJobFolder, mFolders[i].mUID, mSequence);
    if (force) GetSequences().Mark(kForcedJobFolder, mFolders[i].mUID, mSequence);
  }
}

GQXEMethodRequest_E_FIM_UpdateJobFolder::GQXEMethodRequest_E_FIM_UpdateJobFolder(
    const GQXEMethodRequest_E_FIM_UpdateJobFolder& other)
    : GQXENotificationRequest(), mForce(other.mForce), mSequence(other.mSequence) {
  mFolders.CopyFrom(other.mFolders);
}

// An empty table has no folder to compare and is sent. Example: request 10 carries A and B,
// request 11 only A. Request 10 still goes, because 10 is the newest for B; once a request 12
// carries B, it is dropped.
bool GQXEMethodRequest_E_FIM_UpdateJobFolder::Guard() const {
  if (mFolders.Count() == 0) return true;
  // Stale only when every folder it carries has a newer request.
  const Topic topic = mForce ? kForcedJobFolder : kJobFolder;
  // The topic follows the request's own kind: forced 7 followed by plain 8 for the same folder
  // still passes, as only forced requests are compared with it.
  for (int i = 0; i < mFolders.Count(); ++i)
    if (GetSequences().IsNewest(topic, mFolders[i].mUID, mSequence)) return true;
  return false;
}

bool GQXEMethodRequest_E_FIM_UpdateJobFolder::Send() {
  return GQXEApplication::SendSoapMessage(eSN_E_FIM_UpdateJobFolder, mFolders, mForce);
}

GQXCMethodRequest* GQXEMethodRequest_E_FIM_UpdateJobFolder::Copy() const {
  return new GQXEMethodRequest_E_FIM_UpdateJobFolder(*this);
}

bool GQXEMethodRequest_E_FIM_RemoveJobFolder::Send() {
  return GQXEApplication::SendSoapMessage(eSN_E_FIM_RemoveJobFolder, mIDs);
}

bool GQXEMethodRequest_UI_E_RemoveHotFolder::Guard() const { return HasView(GQXEApplication::kHotFolderView); }

bool GQXEMethodRequest_UI_E_RemoveHotFolder::Send() {
  return GQXEApplication::SendSoapMessage(eSN_E_UI_RemoveHotFolders, mIDs);
}

// Replaces the guarded send, so it makes no retry copy here. The definitions are read when the
// request runs, so monitors get the state of that moment, and ids no longer known are left out.
void GQXEMethodRequest_UI_E_UpdateHotFolder::Run() {
  GTable<GQXCDataExtended> definitions;
  GTable<GString> ids;
  GQXEHotFolders::GetMonitorHotFolderData(definitions, ids, &mIDs);
  GQXESoapCalls::SendHotFoldersToMonitors(definitions, ids);
}

// Passes no id filter, so the definitions of every hot folder are sent.
void GQXEMethodRequest_UI_E_Initialized::Run() {
  GTable<GQXCDataExtended> definitions;
  GTable<GString> ids;
  GQXEHotFolders::GetMonitorHotFolderData(definitions, ids);
  GQXESoapCalls::SendHotFoldersToMonitors(definitions, ids);
}

// The cleaner is told of a file only when a clean-up rule can apply: at least one of the days,
// size or number limits is on and some file type is selected. Without preferences the request is
// dropped.
bool GQXEMethodRequest_E_CL_CleanHotFolderData::Guard() const {
  const GQXCPreferences* preferences = GetPreferences();
  if (preferences == nullptr) return false;
  const GQXCCleanUpData& rule = preferences->GetCleanUpData();
  return (rule.GetDeleteDaysCheck() || rule.GetDeleteMBCheck() || rule.GetDeleteNumberCheck()) &&
         rule.GetDeleteFileTypes() != 0;
}

bool GQXEMethodRequest_E_CL_CleanHotFolderData::Send() {
  return GQXEApplication::SendSoapMessage(eSN_E_Cleaner_AddProcessedFile, mData);
}

GQXEMethodRequest_E_CL_UpdateHotFolder::GQXEMethodRequest_E_CL_UpdateHotFolder(const GQXCHotFolderStatus& status)
    : mStatus(status), mSequence(GetSequences().Take(kCleanerStatus, status.GetHotFolderID())) {}

GQXEMethodRequest_E_CL_UpdateHotFolder::GQXEMethodRequest_E_CL_UpdateHotFolder(
    const GQXEMethodRequest_E_CL_UpdateHotFolder& other)
    : GQXENotificationRequest(), mStatus(other.mStatus), mSequence(other.mSequence) {}

bool GQXEMethodRequest_E_CL_UpdateHotFolder::Guard() const {
  return GetSequences().IsNewest(kCleanerStatus, mStatus.GetHotFolderID(), mSequence);
}

bool GQXEMethodRequest_E_CL_UpdateHotFolder::Send() {
  return GQXEApplication::SendSoapMessage(eSN_E_Cleaner_UpdateHotfolder, mStatus);
}

GQXCMethodRequest* GQXEMethodRequest_E_CL_UpdateHotFolder::Copy() const {
  return new GQXEMethodRequest_E_CL_UpdateHotFolder(*this);
}

// The table is one payload for all hot folders, so its requests share a single key and a newer
// table overtakes an older one. Statuses of single hot folders have their own topic and are not
// affected.
GQXEMethodRequest_E_CL_SetHotFolders::GQXEMethodRequest_E_CL_SetHotFolders(const GTable<GQXCHotFolderStatus>& statuses)
    : mSequence(GetSequences().Take(kCleanerTable, GString())) {
  mStatuses.CopyFrom(statuses);
}

GQXEMethodRequest_E_CL_SetHotFolders::GQXEMethodRequest_E_CL_SetHotFolders(
    const GQXEMethodRequest_E_CL_SetHotFolders& other)
    : GQXENotificationRequest(), mSequence(other.mSequence) {
  mStatuses.CopyFrom(other.mStatuses);
}

bool GQXEMethodRequest_E_CL_SetHotFolders::Guard() const {
  return GetSequences().IsNewest(kCleanerTable, GString(), mSequence);
}

bool GQXEMethodRequest_E_CL_SetHotFolders::Send() { return GQXESoapCalls::SendSetHotFoldersToCleaner(mStatuses); }

GQXCMethodRequest* GQXEMethodRequest_E_CL_SetHotFolders::Copy() const {
  return new GQXEMethodRequest_E_CL_SetHotFolders(*this);
}

bool GQXEMethodRequest_E_UM_Language::Send() { return GQXESoapCalls::SendLanguageToCleaner(); }

void GQXEMethodRequest_CheckAllHotFolders::Run() { GQXEHotFolders::CheckAllHotFolders(); }

// The folder is read when the request runs, so a change made while it was queued is included.
// Without preferences nothing is emitted.
void GQXEMethodRequest_E_JM_Tempolder::Run() {
  const GQXCPreferences* preferences = GetPreferences();
  if (preferences != nullptr) Emit<GPathName>(GQXCEnums::eQXM_TempFolder, preferences->GetTempProcessingFolder());
}

void GQXEMethodRequest_E_JM_QuarantineFolder::Run() {
  const GQXCPreferences* preferences = GetPreferences();
  if (preferences != nullptr) Emit<GPathName>(GQXCEnums::eQXM_QuarantineFolder, preferences->GetQuarantineBaseFolder());
}

void GQXEMethodRequest_E_JM_SmptSettings::Run() {
  const GQXCPreferences* preferences = GetPreferences();
  if (preferences != nullptr) Emit<GQXCSmtpSettings>(GQXCEnums::eQXM_SmtpSettings, preferences->GetSmtpSettings());
}

// Looks for the process manager first, so that no file is taken from a hot folder while nothing
// can process it. A job ID is drawn only once there is a file.
void GQXEMethodRequest_E_JM_NewJob::Run() {
  GQXCJobInfo job;
  if (IsLibProcessManagerRunning() && GQXEHotFolders::GetNextJob(job)) {
    job.SetJobID(TakeNextJobID());
    if (SendJobSignal(GQXCEnums::eQXM_PutNextJob, job)) return;
    GQXCDebugStream::Get() << "GQXEMethodRequest_E_JM_NewJob: job not delivered, file handed back: "
                           << job.GetFileToProcess() << std::endl;
    // Gives the file back to its hot folder, since the picker has already handed it out. Control
    // then goes on as if no file had been ready.
    GQXEHotFolders::CancelJob(job);
  }
  // Reached with no manager, no ready file or no delivery. A new request waits in the application,
  // so the demand for a job is kept.
  GQXEApplication* application = GetEngineApplication();
  if (application != nullptr)
    application->AddWaitingJobRequest(new GQXEMethodRequest_E_JM_NewJob);
}

// Returns true when the application is not alive, though nothing is emitted: the caller then
// neither hands the file back nor queues another request. False means the job was not delivered
// and is still the caller's to cancel. The manager is checked again because it may have gone since
// the file was picked.
bool SendJobSignal(int signalID, GQXCJobInfo& job) {
  if (!IsEngineApplicationAlive()) return true;
  // The folder and mail signals carry their own types: a job record on them would be refused by
  // the signal registry, so only the job signal is delivered here.
  if (signalID != GQXCEnums::eQXM_PutNextJob || !IsLibProcessManagerRunning()) return false;
  GSignal<GQXCJobInfo>::Get(signalID)->Emit(job);
  return true;
}
