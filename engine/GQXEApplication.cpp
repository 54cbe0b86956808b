/*
 * Drives the engine's periodic work and carries its notifications to the other services. Signals
 * received here become requests on the activation queue, which Tick takes up through the
 * scheduler; requests that failed or found no file wait in mRetryQueue or mWaitingJobs until Tick
 * runs them again. OnStart and OnStop announce the SOAP servers to the service locator, sharing
 * mAnnounced with late starters under mAnnounceLock. The SendSoapMessage overloads turn
 * preferences or a payload into wire records and pass a self-contained call to GQXECallPeer, with
 * a key that lets a newer notification replace an unsent one.
 */
#include "engine/GQXEApplication.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "GQXCSoapH.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/holder/GAutoPtr.h"
#include "base/prefs/GPrefs.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/system/GSystem.h"
#include "base/time/GDateTime.h"
#include "common/hotfolder/GQXCHotFolderStatus.h"
#include "common/hotfolder/JobFolderData.h"
#include "common/settings/GQXCPreferences.h"
#include "engine/GQXCEnums.h"
#include "engine/GQXEClock.h"
#include "engine/GQXEGlobals.h"
#include "engine/GQXEHotFolders.h"
#include "engine/GQXEMethodRequests.h"
#include "engine/GQXEOutbox.h"
#include "engine/GQXEPreferences.h"
#include "engine/GQXEServiceSynchronizer.h"
#include "engine/GQXESoapCalls.h"
#include "engine/GQXESoapServer.h"
#include "engine/GQXJMInterface.h"
#include "engine/GQXJMSoapServer.h"
#include "engine/GQXLPSMessenger.h"
#include "engine/GQXLPSSoapServer.h"
#include "soap/convert/GQXCFolderConverters.h"
#include "soap/convert/GQXCSettingsConverters.h"
#include "soap/convert/GQXCValueConverters.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCCentralLog.h"
#include "soap/frame/GQXCEnumMappers.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCLProxy.h"
#include "soap/frame/GQXCMethodRequest.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/frame/GQXCScheduler.h"
#include "soap/frame/GQXCServiceLocator.h"
#include "soap/frame/GQXCServiceNames.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXCgSoapServerBase.h"
#include "soap/frame/GQXFIMProxy.h"
#include "soap/frame/GQXLogProxy.h"
#include "soap/frame/GQXMUProxy.h"

namespace {

// The constructor registers an application here if the slot is empty, and the destructor clears
// the slot if it still holds that same object. A second instance that comes and goes therefore
// leaves the first one's entry alone. The pointer does not own the application.
std::atomic<GQXEApplication*> gApplication{nullptr};

}  // namespace

GQXEApplication* GetEngineApplication() { return gApplication.load(); }

void SetEngineApplication(GQXEApplication* application) { gApplication.store(application); }

// The tick counts are multiplied by kTickSleep in milliseconds and divided by 1000 to give the
// timers seconds. The hot folder check and the retry drain share their first value and differ in
// the second. Without servers the engine gets no scheduler messenger and leaves finished jobs
// unchecked.
GQXEApplication::GQXEApplication(bool servers) : mRetryQueue(new GQXCActivationQueue(kQueueCapacity)), mSynchronizer(new GQXEServiceSynchronizer),
      mHotFolderCheck((kRetryDrainTick + 1) * kTickSleep / 1000.0, (kCheckNextHotFolderTick - 1) * kTickSleep / 1000.0),
      mRetryDrain((kRetryDrainTick + 1) * kTickSleep / 1000.0, kRetryDrainTick * kTickSleep / 1000.0),
      mChecksFinishedJobs(servers), mFinishedJobsCheck(kFinishedJobsCheckSeconds, kFinishedJobsCheckSeconds),
      mWaitingJobsAt(0.0) {
  SetTickSleep(kTickSleep);
  SetEngineApplicationAlive(true);
  GReceiver<GQXCCleanHotFolderData>::Subscribe(GQXCEnums::eQXM_ProcessedFile);
  GReceiver<GEmptyMessage>::Subscribe(GQXCEnums::eQXM_GetNextJob);
  GReceiver<GEmptyMessage>::Subscribe(GQXCEnums::eQXM_E_SendTempFolder);
  // The registry has to be in place before the next line can add the synchronizer as its observer.
  // The destructor undoes this in reverse: it removes the observer first, then the registry.
  SetRunningServices(new GQXCRunningServices);
  GetRunningServices()->AddObserver(mSynchronizer.get());
  SetActivationQueue(new GQXCActivationQueue(kQueueCapacity));
  if (GetEngineApplication() == nullptr) SetEngineApplication(this);
  // The first request of the first tick checks every hot folder's configuration.
  GetActivationQueue()->Enqueue(new GQXEMethodRequest_CheckAllHotFolders);
  if (servers) {
    mScheduler.reset(new GQXLPSMessenger);
    mScheduler->SetSendsInBackground(true);
    mServers.push_back(new GQXESoapServer);
    mServers.push_back(new GQXLPSSoapServer);
    mServers.push_back(new GQXJMSoapServer);
    // The handler is attached before OnStart opens the announcements. A server whose port becomes
    // free later reports through it, and AnnounceLate decides whether that report still has to go
    // out.
    for (GQXCgSoapServerBase* server : mServers) {
      AddServer(server);
      server->SetOnLateStart([this](GQXCgSoapServerBase& started) { AnnounceLate(started); });
    }
  }
}

// Tears down in an order that later steps depend on. The synchronizer stops observing while the
// registry still exists. Once the activation queue is null, a signal that still arrives before the
// unsubscribing is dropped by the null checks in Receive. The pending retry and waiting requests
// are destroyed while the engine still counts as alive and can still be found through
// GetEngineApplication.
GQXEApplication::~GQXEApplication() {
  if (GQXCRunningServices* services = GetRunningServices()) services->RemoveObserver(mSynchronizer.get());
  SetActivationQueue(nullptr);
  SetRunningServices(nullptr);
  GReceiver<GEmptyMessage>::Unsubscribe(GQXCEnums::eQXM_E_SendTempFolder);
  GReceiver<GEmptyMessage>::Unsubscribe(GQXCEnums::eQXM_GetNextJob);
  GReceiver<GQXCCleanHotFolderData>::Unsubscribe(GQXCEnums::eQXM_ProcessedFile);
  mViews.clear();
  mRetryQueue.reset();
  mWaitingJobs.clear();
  SetEngineApplicationAlive(false);
  if (GetEngineApplication() == this) SetEngineApplication(nullptr);
}

// One pass of the main loop. The order matters for the waiting jobs: a retry drain ends by running
// them itself, so the separate look is an else branch and they do not run twice in one pass.
void GQXEApplication::Tick() {
  GQXCScheduler::HandlePendingRequest();
  if (mHotFolderCheck.IsDue(*this)) GQXEHotFolders::CheckNextHotFolder();
  if (mRetryDrain.IsDue(*this))
    DrainRetryQueue();
  else if (!mWaitingJobs.empty() && Now() >= mWaitingJobsAt)
    RunWaitingJobRequests();
  // Asked after the runs above, since those may have put requests back and moved the time. The
  // loop is then woken for the next look even if nothing else is due by then.
  if (!mWaitingJobs.empty()) WakeBy(mWaitingJobsAt);
  // The flag is tested first, so an engine without servers never consults this timer. Both calls
  // share one try block: if dropping the silent views raises, the finished jobs are looked at the
  // next time the timer is due, and the engine goes on.
  if (mChecksFinishedJobs && mFinishedJobsCheck.IsDue(*this)) {
    if (GQXJMInterface* jobs = GetJobManager()) {
      try {
        jobs->DropSilentViews();
        jobs->CheckFinishedJobs();
      } catch (const GException& exception) {
        GQXCCentralLog::LogException(exception, GString("GQXJMInterface::CheckFinishedJobs"));
      }
    }
  }
}

// The servers already told the locator where they listen; a failed announcement leaves the
// watchdog to find a service by that, so it neither stops the engine nor costs the other
// services theirs. A service whose range was taken is announced once it listens.
void GQXEApplication::OnStart() {
  // The servers are collected under the lock and announced after it is released, so a server that
  // starts late on another thread does not have to wait for the locator calls.
  std::vector<GQXCgSoapServerBase*> now;
  {
    std::lock_guard<std::mutex> hold(mAnnounceLock);
    mAnnouncing = true;
    // IsListening has to be tested before the insert. A server that does not listen yet must stay
    // out of mAnnounced, or AnnounceLate would take it for already announced and the locator would
    // never hear of it.
    for (GQXCgSoapServerBase* server : mServers)
      if (server->IsListening() && mAnnounced.insert(server).second) now.push_back(server);
  }
  for (GQXCgSoapServerBase* server : now) Announce(*server, true);
  // The manager reports free processors when they change, so an engine that starts after them
  // (restarted by the watchdog) would wait for a report that never comes: it asks once itself.
  GEmptyMessage ask;
  GSignal<GEmptyMessage>::Get(GQXCEnums::eQXM_RequestFreeSlotCount)->Emit(ask);
}

// Can meet OnStart from either side. Before OnStart has set mAnnouncing this does nothing, and
// OnStart finds the server listening by itself. Afterwards, whichever of the two inserts the
// server into mAnnounced first makes the announcement, so it goes out once. After OnStop a late
// start is ignored.
void GQXEApplication::AnnounceLate(GQXCgSoapServerBase& server) {
  {
    std::lock_guard<std::mutex> hold(mAnnounceLock);
    if (!mAnnouncing || !mAnnounced.insert(&server).second) return;
  }
  Announce(server, true);
}

// Exceptions of type GException end here, which lets the loops in OnStart and OnStop go on to the
// next server. Without a locator there is nobody to tell, and the call returns quietly.
void GQXEApplication::Announce(GQXCgSoapServerBase& server, bool started) {
  GQXCServiceLocator* locator = GetServiceLocator();
  if (locator == nullptr) return;
  try {
    if (started)
      locator->ServiceStarted(server.GetServiceName(), server.GetInstanceID(), server.GetPort());
    else
      locator->ServiceStopped(server.GetServiceName(), server.GetInstanceID());
  } catch (const GException& exception) {
    GQXCDebugStream::Get() << "GQXEApplication: " << (started ? "ServiceStarted" : "ServiceStopped") << " failed "
                           << exception << "\n";
  }
}

// Withdraws the servers that were announced, last one first, and skips those that never got to
// listen. Clearing mAnnounced lets a later OnStart announce them again, and the cleared flag keeps
// late starters out from here on.
void GQXEApplication::OnStop() {
  std::vector<GQXCgSoapServerBase*> announced;
  {
    std::lock_guard<std::mutex> hold(mAnnounceLock);
    mAnnouncing = false;
    for (auto server = mServers.rbegin(); server != mServers.rend(); ++server)
      if (mAnnounced.count(*server) != 0) announced.push_back(*server);
    mAnnounced.clear();
  }
  for (GQXCgSoapServerBase* server : announced) Announce(*server, false);
}

void GQXEApplication::DrainRetryQueue() {
  // Taken out before any runs: a request that fails again waits for the next drain.
  std::vector<std::unique_ptr<GQXCMethodRequest>> requests;
  // Dequeue hands over a plain pointer, and the unique_ptr takes ownership at once, so a request
  // is deleted after its turn whether it succeeded or raised. One that wants another try has to be
  // put back through AddToRetryQueue.
  GQXCMethodRequest* request = nullptr;
  while (mRetryQueue->Dequeue(request)) requests.emplace_back(request);
  for (std::unique_ptr<GQXCMethodRequest>& each : requests) {
    try {
      each->Run();
    } catch (const GException& exception) {
      // One request that raises must not end the engine nor cost the others their turn.
      GQXCCentralLog::LogException(exception, GString("GQXEApplication::Tick - retry queue"));
    }
  }
  while (!requests.empty()) requests.pop_back();
  // The drain serves the waiting jobs too, even if mWaitingJobsAt lies in the future. The drained
  // requests have been destroyed by then, from the last to the first.
  RunWaitingJobRequests();
}

void GQXEApplication::RunWaitingJobRequests() {
  // Taken out before any runs: a request that still finds no file waits for the next time.
  std::vector<std::unique_ptr<GQXCMethodRequest>> requests;
  // The swap leaves mWaitingJobs empty while the requests run. The first one put back then counts
  // as the first in AddWaitingJobRequest and sets the time of the next look; appending to the
  // vector being walked would also invalidate the loop.
  requests.swap(mWaitingJobs);
  for (std::unique_ptr<GQXCMethodRequest>& each : requests) {
    try {
      each->Run();
    } catch (const GException& exception) {
      // The exception is logged and dropped, so the requests behind this one still get their turn.
      // The failed request itself is not kept: it is deleted with the local vector unless it was
      // added again.
      GQXCCentralLog::LogException(exception, GString("GQXEApplication::Tick - retry queue"));
    }
  }
}

// Takes ownership of the request. Just the first one sets a time; those that join later are served
// by the look already planned.
void GQXEApplication::AddWaitingJobRequest(GQXCMethodRequest* request) {
  const bool first = mWaitingJobs.empty();
  mWaitingJobs.emplace_back(request);
  if (first) ScheduleWaitingJobRequests();
}

// Plans the next look at the waiting jobs: after kWaitingJobLook, or sooner if a file becomes
// ready before that. If the pace were 5 seconds and a file were ready in 3, the look would come in
// 3. A look already planned in 2 seconds would stay, while one planned in 4 would move forward to
// 3.
void GQXEApplication::ScheduleWaitingJobRequests() {
  if (mWaitingJobs.empty()) return;
  double wait = kWaitingJobLook;
  // A wait that ended already and left its file untaken (in use, its hot folder stopped) is no
  // reason to look sooner than the regular pace.
  const double ready = GQXEHotFolders::NextReadyTime();
  // The ready time is measured on GQXEClock but the look is planned on Now(), so the two are not
  // compared directly. The difference is taken on the first clock and added to the second. A
  // negative ready time means there is none to wait for.
  const double untilReady = ready - GQXEClock::Get().Seconds();
  if (ready >= 0 && untilReady > 0) wait = std::min(wait, untilReady);
  // A planned time that has passed is replaced even though it is smaller than the new one.
  // Otherwise an old look would win the comparison for good and Tick would run the waiting jobs on
  // every pass.
  const double at = Now() + wait;
  // A look already due sooner stays.
  if (mWaitingJobsAt <= Now() || at < mWaitingJobsAt) mWaitingJobsAt = at;
}

// The signal is answered by queueing a request, not by doing the work here, so the emitter gets
// control back before the work starts. The message itself carries nothing; the number alone
// selects the request.
void GQXEApplication::Receive(int number, GEmptyMessage&) {
  GQXCActivationQueue* queue = GetActivationQueue();
  if (queue == nullptr) return;
  switch (number) {
    case GQXCEnums::eQXM_GetNextJob:
      queue->Enqueue(new GQXEMethodRequest_E_JM_NewJob);
      break;
    case GQXCEnums::eQXM_E_SendTempFolder:
      queue->Enqueue(new GQXEMethodRequest_E_JM_Tempolder);
      break;
    default:
      GQXCDebugStream::Get() << "GQXEApplication::Receive: signal " << number << " ignored" << std::endl;
      break;
  }
}

void GQXEApplication::Receive(int number, GQXCCleanHotFolderData& message) {
  GQXCActivationQueue* queue = GetActivationQueue();
  if (number != GQXCEnums::eQXM_ProcessedFile || queue == nullptr) {
    GQXCDebugStream::Get() << "GQXEApplication::Receive: signal " << number << " ignored" << std::endl;
    return;
  }
  queue->Enqueue(new GQXEMethodRequest_E_CL_CleanHotFolderData(message));
}

// The retry queue takes over the request and runs it at the next drain. A request may call this
// from its own Run during a drain: the queue has been emptied by then, so it is not picked up
// again in the same round.
void GQXEApplication::AddToRetryQueue(GQXCMethodRequest* request) {
  GQXCDebugStream::Get() << "re-adding request" << std::endl;
  mRetryQueue->Enqueue(request);
}

// Adding the same identifier twice keeps one entry, so a single RemoveViewUI is enough to take it
// out again.
void GQXEApplication::AddViewUI(int kind, const GString& identifier) {
  std::vector<GString>& list = mViews[kind];
  if (std::find(list.begin(), list.end(), identifier) == list.end()) list.push_back(identifier);
}

void GQXEApplication::RemoveViewUI(int kind, const GString& identifier) {
  auto found = mViews.find(kind);
  if (found == mViews.end()) return;
  std::vector<GString>& list = found->second;
  auto entry = std::find(list.begin(), list.end(), identifier);
  if (entry != list.end()) list.erase(entry);
  // An empty list must not stay in the map, because HasViewUI tests for the kind alone. With the
  // last identifier gone, the kind has to go too. The reference to the list is invalid after this.
  if (list.empty()) mViews.erase(found);
}

bool GQXEApplication::HasViewUI(int kind) const { return mViews.find(kind) != mViews.end(); }

// The notification senders: each checks that its peer runs, reads the value from the engine's
// preferences or takes the request's payload, converts it to its wire record, makes the call
// through a fresh proxy and tells whether the peer took it.
namespace {

// Counted in UTF-8 bytes, not characters: LogonName passes a name of 255 ASCII letters whole and
// cuts one of 256 to its first 255. Letters that take several bytes reach the limit sooner.
constexpr int kMaxLogonName = 255;

// The table is indexed by the enumerator's value, so its order must follow GQXESoapNotification
// exactly, and a new notification needs its entry at the same place. It holds 24 names, for 0 to
// 23; other values give the fallback. KeyOf builds its keys from these names, so they must also
// differ from one another.
const char* Name(GQXESoapNotification id) {
  static const char* const names[] = {"eSN_E_UI_SetPreferences",
                                      "eSN_E_UI_UpdatePendingFiles",
                                      "eSN_E_UI_SetProcessorLogonName",
                                      "eSN_E_UI_SetLockPassword",
                                      "eSN_E_UI_RemoveHotFolders",
                                      "eSN_E_FIM_SetJobFolders",
                                      "eSN_E_FIM_UpdateJobFolder",
                                      "eSN_E_FIM_RemoveJobFolder",
                                      "eSN_E_FIM_FoldersTimeCheck",
                                      "eSN_E_LM_LogFolder",
                                      "eSN_E_LM_MeasurementUnit",
                                      "eSN_E_LM_Language",
                                      "eSN_E_LM_SmtpSettings",
                                      "eSN_E_LM_AdminEmailAddress",
                                      "eSN_E_LM_LogCleaningParameters",
                                      "eSN_E_LM_UserInformation",
                                      "eSN_E_Cleaner_NotifyChangedCleanerSettings",
                                      "eSN_E_Cleaner_AddProcessedFile",
                                      "eSN_E_Cleaner_UpdateHotfolder",
                                      "eSN_E_UM_SmtpSettings",
                                      "eSN_E_UM_ApplicationUpdateNotification",
                                      "eSN_E_UM_AdminEmailAddress",
                                      "eSN_E_UM_UserInformation",
                                      "eSN_E_UM_LastChecks"};
  return id >= 0 && id < static_cast<int>(sizeof(names) / sizeof(names[0])) ? names[id] : "eSN_?";
}

// The peer of a single-peer notification, running with the empty instance id.
bool IsRunning(const char* service) {
  GQXCRunningServices* services = GetRunningServices();
  return services != nullptr && GetProxyManager() != nullptr && services->Contains(GBuffer(service), GBuffer());
}

std::string Wire(const GString& text) { return GQXCSoapText::FromString(text); }

std::vector<std::string> WireIDs(const GTable<GString>& ids) {
  std::vector<std::string> out;
  for (int i = 0; i < ids.Count(); ++i) out.push_back(Wire(ids[i]));
  return out;
}

// The notifications that read the engine's state of the moment, or carry the newest payload of one
// hot folder: a newer one of the same key stands for one not yet sent.
std::string KeyOf(GQXESoapNotification id, const GString& hotFolderID = GString()) {
  switch (id) {
    case eSN_E_UI_UpdatePendingFiles:
    case eSN_E_Cleaner_UpdateHotfolder: {
      // The hot folder's id becomes part of the key, so that news about one folder does not
      // replace news about another. For a folder with the id A7 the key is
      // eSN_E_UI_UpdatePendingFiles/A7.
      const GBuffer bytes = hotFolderID.ToUTF8();
      return std::string(Name(id)) + "/" + std::string(bytes.CStr(), static_cast<size_t>(bytes.Length()));
    }
    case eSN_E_UI_RemoveHotFolders:
    case eSN_E_FIM_UpdateJobFolder:
    case eSN_E_FIM_RemoveJobFolder:
    case eSN_E_Cleaner_AddProcessedFile:
      // These carry a payload that a later one does not include: removing folder B says nothing
      // about the earlier removal of folder A. They get an empty key instead of one they would
      // share.
      return std::string();
    default:
      return Name(id);
  }
}

// One call on a fresh proxy of a single peer, made where GQXECallPeer makes it: the call owns
// copies of what it sends. The fault goes to the debug log.
template <class Proxy, class Call>
bool CallPeer(GQXESoapNotification id, const char* service, GAutoPtr<Proxy> (GQXCProxyManager::*make)(), Call call,
              const std::string& key) {
  if (!IsRunning(service)) {
    GQXCDebugStream::Get() << Name(id) << ": " << service << " is not running" << std::endl;
    return false;
  }
  // The lambda may outlive this function, so it captures by value and holds no proxy. It asks for
  // the proxy manager again when it runs, since the one seen by IsRunning may be gone by then.
  return GQXECallPeer(GQXEServicePeer(service), key, [id, make, call] {
    GQXCProxyManager* proxies = GetProxyManager();
    if (proxies == nullptr) return false;
    GAutoPtr<Proxy> proxy = (proxies->*make)();
    int unused = 0;
    // The transport result alone decides about success. The value the peer answers with is
    // received because the call needs a place for it, and is not looked at.
    if (call(*proxy, unused) == SOAP_OK) return true;
    GQXCDebugStream::Get() << Name(id) << " failed: " << GQXCSoapText::FaultText(proxy.Get()) << std::endl;
    return false;
  });
}

// One call on every running monitor; true when at least one took it (each posted call counts as
// taken here; their outcome decides whether the notification is retried).
template <class Call>
bool CallMonitors(GQXESoapNotification id, Call call, const std::string& key) {
  GQXCRunningServices* services = GetRunningServices();
  GQXCProxyManager* proxies = GetProxyManager();
  if (services == nullptr || proxies == nullptr) return false;
  GTable<GBuffer> monitors;
  services->GetInstanceIDs(GBuffer(GQXCServiceNames::kMonitor), monitors);
  bool taken = false;
  for (int i = 0; i < monitors.Count(); ++i) {
    const GBuffer monitor = monitors[i];
    // Each monitor gets a call of its own with its own copy of the id and the data, and is its own
    // peer for GQXECallPeer. A monitor that fails therefore does not hold back the others. With no
    // monitor running the loop does not start and the result is false.
    auto each = [id, monitor, call] {
      GQXCProxyManager* proxies = GetProxyManager();
      if (proxies == nullptr) return false;
      GAutoPtr<GQXMUProxy> proxy = proxies->GetMonitorProxy(monitor);
      int unused = 0;
      if (call(*proxy, unused) == SOAP_OK) return true;
      GQXCDebugStream::Get() << Name(id) << " failed for a monitor: " << GQXCSoapText::FaultText(proxy.Get())
                             << std::endl;
      return false;
    };
    if (GQXECallPeer(GQXEMonitorPeer(monitor), key, each)) taken = true;
  }
  return taken;
}

template <class Call>
bool CallLogger(GQXESoapNotification id, Call call) {
  return CallPeer<GQXLogProxy>(id, GQXCServiceNames::kLogger, &GQXCProxyManager::GetLoggerProxy, call, KeyOf(id));
}

// This form takes the key from the caller, for a notification whose key includes a hot folder id.
// The shorter form below derives it from the notification alone.
template <class Call>
bool CallCleaner(GQXESoapNotification id, Call call, const std::string& key) {
  return CallPeer<GQXCLProxy>(id, GQXCServiceNames::kCleaner, &GQXCProxyManager::GetCleanerProxy, call, key);
}

template <class Call>
bool CallCleaner(GQXESoapNotification id, Call call) {
  return CallCleaner(id, call, KeyOf(id));
}

template <class Call>
bool CallFolderInputMonitor(GQXESoapNotification id, Call call) {
  return CallPeer<GQXFIMProxy>(id, GQXCServiceNames::kFolderInputMonitor, &GQXCProxyManager::GetFolderInputMonitorProxy,
                               call, KeyOf(id));
}

template <class Call>
bool CallMonitors(GQXESoapNotification id, Call call) {
  return CallMonitors(id, call, KeyOf(id));
}

GString LogonName() {
  GString name;
  if (!GSystem::GetUserName(name)) return GString();
  const GBuffer bytes = name.ToUTF8();
  if (bytes.Length() <= kMaxLogonName) return name;
  return GString::FromUTF8(bytes.CStr(), kMaxLogonName);
}

// Reads the dates straight from GPrefs, so it works without a preferences object. At least one of
// the last check and the last notification must be stored; a first attempt alone is not worth a
// call and gives false.
bool SendLastChecks() {
  const GBuffer group("ApplicationUpdate");
  const GBuffer lastCheck("LastUpdateCheck");
  const GBuffer lastNotification("LastUpdateNotification");
  const GBuffer firstAttempt("FirstAttempt");
  if (!GPrefs::Contains(group, lastCheck) && !GPrefs::Contains(group, lastNotification)) return false;
  auto date = [=](const GBuffer& key) {
    GDateTime value;
    const GBuffer text = GPrefs::GetString(group, key).ToUTF8();
    value.ParsePdfDate(text);
    struct tm wire = {};
    DateTimeToSoap(value, wire);
    return wire;
  };
  const struct tm check = date(lastCheck);
  const struct tm notification = date(lastNotification);
  const struct tm first = date(firstAttempt);
  return CallCleaner(eSN_E_UM_LastChecks, [=](GQXCLProxy& proxy, int& out) {
    return proxy.ChangeLastCheckDate(check, notification, first, out);
  });
}

}  // namespace

// Serves the notifications that need nothing beyond their id. Those that do not read
// GQXCPreferences are handled first, so they also work while GetPreferences still returns null.
// False means that nothing was sent or that no peer took it.
bool GQXEApplication::SendSoapMessage(GQXESoapNotification id) {
  GQXCDebugStream::Get() << "GQXEApplication::SendSoapMessage " << Name(id) << std::endl;
  if (id == eSN_E_UI_SetProcessorLogonName) {
    const std::string name = Wire(LogonName());
    return CallMonitors(id, [=](GQXMUProxy& proxy, int& out) { return proxy.UpdateProcessControler(name, out); });
  }
  if (id == eSN_E_UI_SetLockPassword) {
    // The monitors learn whether a password is set, never the password: the engine checks it.
    const GQXEPreferences* engine = GetEnginePreferences();
    // The engine's own preferences supply the lock state if they exist. Otherwise it is derived
    // here: an empty string for no password, the marker for a set one.
    const std::string state = engine != nullptr ? Wire(engine->GetLockState())
                              : GetLockPassword().IsEmpty() ? std::string()
                                                            : Wire(GQXCPasswordSetMarker());
    return CallMonitors(id, [=](GQXMUProxy& proxy, int& out) { return proxy.SetPassword(state, out); });
  }
  if (id == eSN_E_FIM_SetJobFolders) {
    GTable<JobFolderData> folders;
    GQXEHotFolders::GetHotFoldersReadyForProcess(folders);
    // With no folder ready, no call is made and the caller gets false, so the folder input monitor
    // is not sent an empty list here.
    if (folders.Count() == 0) return false;
    std::vector<GQXCSoap::GQXCgSoapJobFolderData> wire;
    GQXESoapCalls::ToJobFolderDataVector(folders, wire);
    return CallFolderInputMonitor(
        id, [=](GQXFIMProxy& proxy, int& out) { return proxy.UpdateJobFolders(wire, false, out); });
  }
  if (id == eSN_E_UM_LastChecks) return SendLastChecks();

  const GQXCPreferences* preferences = GetPreferences();
  if (preferences == nullptr) return false;
  const GQXCPreferences& p = *preferences;
  switch (id) {
    case eSN_E_UI_SetPreferences: {
      // A set SMTP password goes to the monitors as the marker; they send it back to keep it.
      GQXCPreferences shown;
      shown.Assign(p);
      if (!shown.GetSmtpPassword().IsEmpty()) shown.SetSmtpPassword(GQXCPasswordSetMarker());
      GQXCSoap::GQXCgSoapPreferences wire;
      PreferencesToSoap(shown, wire);
      return CallMonitors(id, [=](GQXMUProxy& proxy, int& out) { return proxy.SetPreferences(wire, out); });
    }
    case eSN_E_FIM_FoldersTimeCheck: {
      const auto seconds = p.GetFoldersTimeCheck();
      return CallFolderInputMonitor(id,
                                    [=](GQXFIMProxy& proxy, int& out) { return proxy.FoldersTimeCheck(seconds, out); });
    }
    case eSN_E_LM_LogFolder: {
      const std::string folder = GQXCSoapText::FromString(p.GetLogFolder().GetInternalString());
      return CallLogger(id, [=](GQXLogProxy& proxy, int& out) { return proxy.ChangeFolder(folder, out); });
    }
    case eSN_E_LM_MeasurementUnit: {
      const auto unit = static_cast<GQXCSoap::GUnitSupport_Unit>(SoapToEnumUnit(p.GetMeasurementUnit()));
      return CallLogger(id, [=](GQXLogProxy& proxy, int& out) { return proxy.ChangeUnits(unit, out); });
    }
    case eSN_E_LM_Language: {
      const std::string language = Wire(p.GetLanguage());
      return CallLogger(id, [=](GQXLogProxy& proxy, int& out) { return proxy.ChangeLogLanguage(language, out); });
    }
    case eSN_E_LM_SmtpSettings: {
      GQXCSoap::GQXCgSoapSmtpSettings wire;
      SmtpSettingsToSoap(p.GetSmtpSettings(), wire);
      return CallLogger(id, [=](GQXLogProxy& proxy, int& out) { return proxy.ChangeLogMailSettings(wire, out); });
    }
    case eSN_E_LM_AdminEmailAddress: {
      const std::string address = Wire(p.GetAdminEmailAddress());
      return CallLogger(id, [=](GQXLogProxy& proxy, int& out) { return proxy.ChangeLogEmail(address, out); });
    }
    case eSN_E_LM_LogCleaningParameters: {
      const auto events = p.GetEventsDeleteDaysValue();
      const auto history = p.GetHistoryDeleteDaysValue();
      return CallLogger(
          id, [=](GQXLogProxy& proxy, int& out) { return proxy.ChangeCleaningParameters(events, history, out); });
    }
    case eSN_E_LM_UserInformation: {
      GQXCSoap::GQXCgSoapUserInformation wire;
      UserInformationToSoap(p, wire);
      return CallLogger(id, [=](GQXLogProxy& proxy, int& out) { return proxy.ChangeUserInformation(wire, out); });
    }
    case eSN_E_Cleaner_NotifyChangedCleanerSettings: {
      GQXCSoap::GQXCgSoapCleanUpData wire;
      CleanUpDataToSoap(p.GetCleanUpData(), wire);
      return CallCleaner(id,
                         [=](GQXCLProxy& proxy, int& out) { return proxy.NotifyChangedCleanerSettings(wire, out); });
    }
    // The same settings reach the logger under eSN_E_LM_SmtpSettings. The two services are told
    // separately, so a change has to be sent under both ids.
    case eSN_E_UM_SmtpSettings: {
      GQXCSoap::GQXCgSoapSmtpSettings wire;
      SmtpSettingsToSoap(p.GetSmtpSettings(), wire);
      return CallCleaner(id, [=](GQXCLProxy& proxy, int& out) { return proxy.ChangeSmtpSettings(wire, out); });
    }
    case eSN_E_UM_ApplicationUpdateNotification: {
      GQXCSoap::GQXCgSoapAppUpdateSettings wire;
      AppUpdateSettingsToSoap(p.GetAppUpdateSettings(), wire);
      return CallCleaner(id, [=](GQXCLProxy& proxy, int& out) { return proxy.ChangeUpdateSettings(wire, out); });
    }
    case eSN_E_UM_AdminEmailAddress: {
      const std::string address = Wire(p.GetAdminEmailAddress());
      return CallCleaner(id, [=](GQXCLProxy& proxy, int& out) { return proxy.ChangeUpdateEmail(address, out); });
    }
    // The cleaner gets just the e-mail address, which it uses as the sender, while
    // eSN_E_LM_UserInformation sends the logger a whole record.
    case eSN_E_UM_UserInformation: {
      const std::string address = Wire(p.GetUserInfoEmail());
      return CallCleaner(id, [=](GQXCLProxy& proxy, int& out) { return proxy.ChangeFromEmail(address, out); });
    }
    // Six notifications carry a payload and have their own overloads below. Sent by id alone they
    // end here without a call, as does a value outside the enumeration.
    default:
      GQXCDebugStream::Get() << "GQXEApplication::SendSoapMessage: " << Name(id) << " needs its payload" << std::endl;
      return false;
  }
}

// The key includes the hot folder. If counts of 3 and then 5 are sent for one folder while the
// first still waits, the 5 can stand for both; a count for another folder keeps its own place.
bool GQXEApplication::SendSoapMessage(GQXESoapNotification id, const GString& hotFolderID, int32_t count) {
  if (id != eSN_E_UI_UpdatePendingFiles) return false;
  const std::string wireID = Wire(hotFolderID);
  return CallMonitors(
      id, [=](GQXMUProxy& proxy, int& out) { return proxy.UpdatePendingFiles(wireID, count, out); },
      KeyOf(id, hotFolderID));
}

// The folders go out as given, and an empty table becomes an empty list instead of being held back
// as for eSN_E_FIM_SetJobFolders. The force flag is passed on unchanged, where that notification
// sends false.
bool GQXEApplication::SendSoapMessage(GQXESoapNotification id, const GTable<JobFolderData>& folders, bool force) {
  if (id != eSN_E_FIM_UpdateJobFolder) return false;
  std::vector<GQXCSoap::GQXCgSoapJobFolderData> wire;
  GQXESoapCalls::ToJobFolderDataVector(folders, wire);
  return CallFolderInputMonitor(id,
                                [=](GQXFIMProxy& proxy, int& out) { return proxy.UpdateJobFolders(wire, force, out); });
}

// One overload for two receivers: the same list of ids goes to every running monitor or to the
// folder input monitor, depending on the notification. Another id gives false without a call.
bool GQXEApplication::SendSoapMessage(GQXESoapNotification id, const GTable<GString>& hotFolderIDs) {
  const std::vector<std::string> wire = WireIDs(hotFolderIDs);
  if (id == eSN_E_UI_RemoveHotFolders)
    return CallMonitors(id, [=](GQXMUProxy& proxy, int& out) { return proxy.RemoveHotFolders(wire, out); });
  if (id == eSN_E_FIM_RemoveJobFolder)
    return CallFolderInputMonitor(id, [=](GQXFIMProxy& proxy, int& out) { return proxy.RemoveJobFolders(wire, out); });
  return false;
}

// The key is empty for this notification, so each processed file is reported on its own and none
// stands for another.
bool GQXEApplication::SendSoapMessage(GQXESoapNotification id, const GQXCCleanHotFolderData& data) {
  if (id != eSN_E_Cleaner_AddProcessedFile) return false;
  GQXCSoap::GQXCgSoapCleanHotFolderData wire;
  CleanHotFolderDataToSoap(data, wire);
  return CallCleaner(id, [=](GQXCLProxy& proxy, int& out) { return proxy.AddCleanHotFolderData(wire, out); });
}

// The status replaces an unsent one of the same hot folder, since the newest makes the older one
// obsolete. The key is taken from the status itself, so it cannot disagree with the payload.
bool GQXEApplication::SendSoapMessage(GQXESoapNotification id, const GQXCHotFolderStatus& status) {
  if (id != eSN_E_Cleaner_UpdateHotfolder) return false;
  GQXCSoap::GQXCgSoapHotFolderStatus wire;
  HotFolderStatusToSoap(status, wire);
  return CallCleaner(
      id, [=](GQXCLProxy& proxy, int& out) { return proxy.UpdateHotFolder(wire, out); },
      KeyOf(id, status.GetHotFolderID()));
}
