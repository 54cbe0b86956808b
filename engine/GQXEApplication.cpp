#include "engine/GQXEApplication.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/string/GString.h"
#include "engine/GQXCEnums.h"
#include "engine/GQXEClock.h"
#include "engine/GQXEHotFolders.h"
#include "engine/GQXEMethodRequests.h"
#include "engine/GQXEServiceSynchronizer.h"
#include "engine/GQXESoapServer.h"
#include "engine/GQXJMSoapServer.h"
#include "engine/GQXJMInterface.h"
#include "engine/GQXLPSMessenger.h"
#include "engine/GQXLPSSoapServer.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCCentralLog.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCMethodRequest.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/frame/GQXCScheduler.h"
#include "soap/frame/GQXCServiceLocator.h"
#include "soap/frame/GQXCgSoapServerBase.h"

namespace {

std::atomic<GQXEApplication*> gApplication{nullptr};

}  // namespace

GQXEApplication* GetEngineApplication() { return gApplication.load(); }

void SetEngineApplication(GQXEApplication* application) { gApplication.store(application); }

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
    for (GQXCgSoapServerBase* server : mServers) {
      AddServer(server);
      server->SetOnLateStart([this](GQXCgSoapServerBase& started) { AnnounceLate(started); });
    }
  }
}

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

void GQXEApplication::Tick() {
  GQXCScheduler::HandlePendingRequest();
  if (mHotFolderCheck.IsDue(*this)) GQXEHotFolders::CheckNextHotFolder();
  if (mRetryDrain.IsDue(*this))
    DrainRetryQueue();
  else if (!mWaitingJobs.empty() && Now() >= mWaitingJobsAt)
    RunWaitingJobRequests();
  if (!mWaitingJobs.empty()) WakeBy(mWaitingJobsAt);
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
  std::vector<GQXCgSoapServerBase*> now;
  {
    std::lock_guard<std::mutex> hold(mAnnounceLock);
    mAnnouncing = true;
    for (GQXCgSoapServerBase* server : mServers)
      if (server->IsListening() && mAnnounced.insert(server).second) now.push_back(server);
  }
  for (GQXCgSoapServerBase* server : now) Announce(*server, true);
  // The manager reports free processors when they change, so an engine that starts after them
  // (restarted by the watchdog) would wait for a report that never comes: it asks once itself.
  GEmptyMessage ask;
  GSignal<GEmptyMessage>::Get(GQXCEnums::eQXM_RequestFreeSlotCount)->Emit(ask);
}

void GQXEApplication::AnnounceLate(GQXCgSoapServerBase& server) {
  {
    std::lock_guard<std::mutex> hold(mAnnounceLock);
    if (!mAnnouncing || !mAnnounced.insert(&server).second) return;
  }
  Announce(server, true);
}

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
  RunWaitingJobRequests();
}

void GQXEApplication::RunWaitingJobRequests() {
  // Taken out before any runs: a request that still finds no file waits for the next time.
  std::vector<std::unique_ptr<GQXCMethodRequest>> requests;
  requests.swap(mWaitingJobs);
  for (std::unique_ptr<GQXCMethodRequest>& each : requests) {
    try {
      each->Run();
    } catch (const GException& exception) {
      GQXCCentralLog::LogException(exception, GString("GQXEApplication::Tick - retry queue"));
    }
  }
}

void GQXEApplication::AddWaitingJobRequest(GQXCMethodRequest* request) {
  const bool first = mWaitingJobs.empty();
  mWaitingJobs.emplace_back(request);
  if (first) ScheduleWaitingJobRequests();
}

void GQXEApplication::ScheduleWaitingJobRequests() {
  if (mWaitingJobs.empty()) return;
  double wait = kWaitingJobLook;
  // A wait that ended already and left its file untaken (in use, its hot folder stopped) is no
  // reason to look sooner than the regular pace.
  const double ready = GQXEHotFolders::NextReadyTime();
  const double untilReady = ready - GQXEClock::Get().Seconds();
  if (ready >= 0 && untilReady > 0) wait = std::min(wait, untilReady);
  const double at = Now() + wait;
  // A look already due sooner stays.
  if (mWaitingJobsAt <= Now() || at < mWaitingJobsAt) mWaitingJobsAt = at;
}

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

void GQXEApplication::AddToRetryQueue(GQXCMethodRequest* request) {
  GQXCDebugStream::Get() << "re-adding request" << std::endl;
  mRetryQueue->Enqueue(request);
}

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
  if (list.empty()) mViews.erase(found);
}

bool GQXEApplication::HasViewUI(int kind) const { return mViews.find(kind) != mViews.end(); }
