#include "libprocessmgr/GQXLPMApplication.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "base/debug/GQXCDebugStream.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "libprocessmgr/GQXLPMProcessLock.h"
#include "libprocessmgr/GQXLPMProcessManager.h"
#include "libprocessmgr/GQXLPMSoapServer.h"
#include "server/GQXCDebugDump.h"
#include "server/GQXCDumpStream.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/frame/GQXCScheduler.h"
#include "soap/frame/GQXCServiceLocator.h"
#include "soap/frame/GQXCServiceNames.h"

namespace {

GQXLPMApplication* gApplication = nullptr;

class ManagerDump : public GQXCDebugDump {
 public:
  ManagerDump() : GQXCDebugDump("LibProcessManager", "GQXLP") {}

 protected:
  void WriteStatus(GQXCDumpStream& out) override {
    if (GQXLPMProcessManager* manager = GetProcessManager()) {
      manager->Dump(out);
    } else {
      out << "\nGQXLPMProcessManager\n--------------------\nAddress = 0x0\n";
    }
  }
  bool WritesSupportInfoLog() const override { return false; }
};

}  // namespace

GQXLPMApplication::GQXLPMApplication() : mServer(new GQXLPMSoapServer) {
  SetTickSleep(kTickSleep);
  // The pass takes the process lock itself (GQXLPMProcessLock), so that its calls into other
  // processes can leave it while they wait.
  SetLockFlag(false);
  AddServer(mServer);
  if (GQXCRunningServices* running = GetRunningServices()) running->AddObserver(&mListener);
}

GQXLPMApplication::~GQXLPMApplication() {
  if (GQXCRunningServices* running = GetRunningServices()) running->RemoveObserver(&mListener);
}

void GQXLPMApplication::Tick() {
  const GQXLPMProcessLock hold;
  // The requests queued by now, up to a bound, before the statuses go: a job's final status and
  // its processor's report that follows it are then mostly taken in one pass, and the status need
  // not wait for the report (HandlePendingTasks) while the statuses of other jobs go one a pass.
  GQXCActivationQueue* queue = GetActivationQueue();
  const int queued = queue != nullptr ? queue->Count() : 0;
  for (int i = 0; i < std::max(1, std::min(queued, kRequestsPerPass)); ++i) GQXCScheduler::HandlePendingRequest();
  GQXLPMProcessManager* manager = GetProcessManager();
  if (manager == nullptr) return;
  manager->HandlePendingTasks();
  // What waits for a time goes on time also when nothing else wakes this loop.
  GQXLPMProcessManager::Clock::time_point due;
  if (manager->GetWakeDue(due)) {
    const double wait = std::chrono::duration<double>(due - GQXLPMProcessManager::Clock::now()).count();
    WakeBy(Now() + (wait > 0.0 ? wait : 0.0));
  }
}

void GQXLPMApplication::OnStart() {
  if (GQXCServiceLocator* locator = GetServiceLocator())
    locator->ServiceStarted(GBuffer(GQXLPMSoapServer::kServiceName), GBuffer(), mServer->GetPort());
  std::printf("QuarrixServerLibProcessMgr listening on %d\n", mServer->GetPort());
  std::fflush(stdout);
}

void GQXLPMApplication::OnStop() {
  if (GQXCServiceLocator* locator = GetServiceLocator())
    locator->ServiceStopped(GBuffer(GQXLPMSoapServer::kServiceName), GBuffer());
}

int GQXLPMApplication::GetPort() const { return mServer->GetPort(); }

GQXLPMApplication* GetLibProcessMgrApplication() { return gApplication; }

void SetLibProcessMgrApplication(GQXLPMApplication* application) {
  GQXLPMApplication* previous = gApplication;
  gApplication = application;
  if (previous != nullptr && previous != application) delete previous;
}

void GQXLPMDumpDebugInfo(const GString& folder, int triState) {
  try {
    ManagerDump dump;
    dump.Dump(folder, triState);
  } catch (...) {
    // A dump is help for the support staff; it never disturbs the manager.
  }
}
