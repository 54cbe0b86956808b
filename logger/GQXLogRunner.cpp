#include "logger/GQXLogRunner.h"

#include <memory>

#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/thread/GCriticalSectionLock.h"
#include "logger/GQXLogLocalTransport.h"
#include "logger/GQXLogReceiver.h"
#include "logger/GQXLogService.h"
#include "server/GQXCDebugDump.h"
#include "server/GQXCDumpStream.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCScheduler.h"
#include "soap/frame/GQXCServiceLocator.h"
#include "soap/frame/GQXCgSoapServer.h"

namespace {

GQXLogRunner* gRunner = nullptr;
const char kServiceName[] = "Logger";

class LoggerDump : public GQXCDebugDump {
 public:
  LoggerDump() : GQXCDebugDump("Logger", "GQXLog") {}

 protected:
  void WriteStatus(GQXCDumpStream& out) override {
    if (GQXLogReceiver* receiver = GetLogReceiver()) receiver->PrintStatus(out);
  }
};

}  // namespace

GQXLogRunner::GQXLogRunner() : mServer(new GQXCgSoapServer<GQXLogService>(GBuffer(kServiceName), GBuffer())) {
  SetTickSleep(kTickSleep);
  AddServer(mServer);
}

GQXLogRunner::~GQXLogRunner() = default;

void GQXLogRunner::Tick() { GQXCScheduler::HandlePendingRequest(); }

void GQXLogRunner::OnStart() {
  if (GQXCServiceLocator* locator = GetServiceLocator()) {
    locator->ServiceStarted(GBuffer(kServiceName), GBuffer(), mServer->GetPort());
  }
  // Nothing else drains the folder while no monitor runs; the files go to the logger's own
  // intake through its central log, each claimed first so that no other replayer sends it too.
  GQXLogLocalTransport::ReplayBackupFiles();
}

void GQXLogRunner::OnStop() {
  if (GQXCServiceLocator* locator = GetServiceLocator()) locator->ServiceStopped(GBuffer(kServiceName), GBuffer());
  // A served call is answered once it is queued, so messages taken in before the quit can still
  // wait behind it. The server stops taking
  // more, and what is queued is written before the logger ends: an answered message is never lost.
  // The bound only keeps a request that queues another from holding the stop for good.
  StopServers();
  GQXCActivationQueue* queue = GetActivationQueue();
  if (queue == nullptr) return;
  std::unique_ptr<GCriticalSectionLock> hold;
  if (GetLockFlag()) hold.reset(new GCriticalSectionLock(GetProcessCriticalSection()));
  for (std::size_t left = queue->Count() + 1000; left > 0 && queue->Count() != 0; --left) {
    GQXCScheduler::HandlePendingRequest();
  }
}

int GQXLogRunner::GetPort() const { return mServer->GetPort(); }

GQXLogRunner* GetLogRunner() { return gRunner; }

void SetLogRunner(GQXLogRunner* runner) {
  GQXLogRunner* previous = gRunner;
  gRunner = runner;
  if (previous != nullptr && previous != runner) delete previous;
}

void GQXLogDumpDebugInfo(const GString& folder, int triState) {
  LoggerDump dump;
  dump.Dump(folder, triState);
}
