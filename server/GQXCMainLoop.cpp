#include "server/GQXCMainLoop.h"

#include "base/holder/GObjScopeGuard.h"
#include "base/signal/GLibrarySignals.h"
#include "base/thread/GCriticalSectionLock.h"
#include "server/GQXCLoopClock.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCServer.h"

GCriticalSection& GetProcessCriticalSection() { return GetGQXCGlobals().GetProcessLock(); }

GQXCMainLoop::GQXCMainLoop()
    : mClock(&GQXCLoopClock::System()),
      mTickSleep(kDefaultTickSleep),
      mLockFlag(true),
      mQuitFlag(false),
      mStartedCount(0) {}

GQXCMainLoop::~GQXCMainLoop() {
  for (int i = mServers.Count() - 1; i >= 0; --i) delete mServers[i];
  mServers.RemoveAll();
}

void GQXCMainLoop::OnStart() {}

void GQXCMainLoop::OnStop() {}

bool GQXCMainLoop::IsQuitRequested() { return mQuitFlag; }

void GQXCMainLoop::AddServer(GQXCServer* server) {
  if (server != nullptr) mServers.Append(server);
}

void GQXCMainLoop::RequestQuit() { mQuitFlag = true; }

void GQXCMainLoop::SetClock(GQXCLoopClock* clock) { mClock = clock != nullptr ? clock : &GQXCLoopClock::System(); }

void GQXCMainLoop::StartServers() {
  GCriticalSectionLock hold(GetProcessCriticalSection());
  while (mStartedCount < mServers.Count()) {
    mServers[mStartedCount]->Start();
    ++mStartedCount;
  }
}

void GQXCMainLoop::StopServers() {
  while (mStartedCount > 0) {
    GQXCServer* server = mServers[mStartedCount - 1];
    --mStartedCount;
    try {
      server->Stop();
    } catch (...) {
    }
  }
}

void GQXCMainLoop::Run() {
  StartServers();
  // Armed only now: a server that failed to start leaves the ones before it running.
  GObjScopeGuard<GQXCMainLoop> stopServers(*this, &GQXCMainLoop::StopServers);
  OnStart();
  double lastRepeat = mClock->Now();
  bool quit = false;
  while (!quit) {
    quit = Pass(lastRepeat);
    mClock->Sleep(mTickSleep);
  }
  OnStop();
}

// One pass; true when it saw the quit.
bool GQXCMainLoop::Pass(double& lastRepeat) {
  auto work = [this, &lastRepeat] {
    if (mClock->Now() - lastRepeat >= 1.0) {
      GSendIdleSignal();
      GSendRepeaterSignal();
      lastRepeat = mClock->Now();
    }
    Tick();
  };
  if (!mLockFlag) {
    work();
    return IsQuitRequested();
  }
  GCriticalSectionLock hold(GetProcessCriticalSection());
  if (IsQuitRequested()) return true;
  work();
  return false;
}
