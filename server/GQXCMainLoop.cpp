#include "server/GQXCMainLoop.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <malloc.h>
#include <thread>

#include "base/holder/GObjScopeGuard.h"
#include "base/signal/GLibrarySignals.h"
#include "base/thread/GCriticalSectionLock.h"
#include "server/GQXCLoopClock.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCLoopWake.h"
#include "soap/frame/GQXCServer.h"
#include "soap/frame/GQXCServerMemory.h"

GCriticalSection& GetProcessCriticalSection() { return GetGQXCGlobals().GetProcessLock(); }

GQXCMainLoop::GQXCMainLoop()
    : mClock(&GQXCLoopClock::System()),
      mTickSleep(kDefaultTickSleep),
      mWakeBy(std::numeric_limits<double>::infinity()),
      mPassAgain(false),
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

double GQXCMainLoop::Now() { return mClock->Now(); }

void GQXCMainLoop::WakeBy(double time) { mWakeBy = std::min(mWakeBy, time); }

void GQXCMainLoop::PassAgain() { mPassAgain = true; }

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
  // Every SOAP connection is served on a thread of its own, and each such thread would otherwise
  // get a malloc arena of its own whose freed memory stays with the process for good.
  mallopt(M_ARENA_MAX, 2);
  StartServers();
  // Armed only now: a server that failed to start leaves the ones before it running.
  GObjScopeGuard<GQXCMainLoop> stopServers(*this, &GQXCMainLoop::StopServers);
  OnStart();
  double lastRepeat = mClock->Now();
  bool quit = false;
  while (!quit) {
    mWakeBy = std::numeric_limits<double>::infinity();
    mPassAgain = false;
    quit = Pass(lastRepeat);
    if (quit)
      mClock->Sleep(mTickSleep);
    else
      WaitForWork(lastRepeat);
  }
  OnStop();
}

// Sleeps until the next pass has something to do. Requests still queued (one runs per pass) or a
// quit asked for in the pass make it come at once; a yield lets the threads that wait for the
// process lock have it between two passes.
void GQXCMainLoop::WaitForWork(double lastRepeat) {
  GQXCActivationQueue* queue = GetActivationQueue();
  if (mPassAgain || (queue != nullptr && queue->Count() != 0)) {
    std::this_thread::yield();
    return;
  }
  const double due = std::min(mWakeBy, lastRepeat + 1.0);
  const double wait = due - mClock->Now();
  if (wait <= 0.0) return;
  if (wait >= 0.5) GiveBackFreedMemory();
  const double milliseconds = std::ceil(wait * 1000.0);
  mClock->Wait(milliseconds > 1000.0 ? 1000 : static_cast<int>(milliseconds), GQXCLoopWake::Process());
}

// Before a long sleep: the memory that start-up or a busy spell used and freed again goes back to
// the system, once after start-up and then at most every 10 s and only after more passes than an
// idle process makes (one a second), so that an idle process does not wake for it.
void GQXCMainLoop::GiveBackFreedMemory() {
  const double now = mClock->Now();
  const bool first = mLastTrim < 0.0;
  if (!first && (now - mLastTrim < 10.0 || mPassesSinceTrim <= 20)) return;
  GQXCServerMemory::GiveBack();
  mLastTrim = now;
  mPassesSinceTrim = 0;
}

// One pass; true when it saw the quit.
bool GQXCMainLoop::Pass(double& lastRepeat) {
  ++mPassesSinceTrim;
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
  // A quit asked for in this pass is seen by the next one, which need not wait.
  if (IsQuitRequested()) mPassAgain = true;
  return false;
}
