/*
 * Drives one pass of the watchdog's main loop: a tick checks the watched processes when the timer
 * is due, then handles a pending request, then runs the reports. The loop ends on a quit request
 * or once the process monitor has finished. The activation queue and the process monitor live in
 * process-wide singletons that the constructor fills and the destructor clears, while gRunner
 * holds the installed runner.
 */
#include "watchdog/GQXWRunner.h"

#include "base/error/GException.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCScheduler.h"
#include "watchdog/GQXWGlobals.h"
#include "watchdog/GQXWSoapCalls.h"
#include "watchdog/GQXWSoapServer.h"
#include "watchdog/GQXWProcessMonitor.h"

namespace {

// Wire values of the status the monitors are told at the end, and of its list kind.
constexpr int kStatusQuit = 4;
constexpr int kProcessesInError = 0;

GQXWRunner* gRunner = nullptr;

void ClearSingletons() {
  // The queue goes first: no request may run against a process monitor that is gone.
  SetActivationQueue(nullptr);
  SetProcessMonitor(nullptr);
}

}  // namespace

// 250 ticks of 2 ms give 500 / 1000.0 = 0.5; an integer divisor would make it 0.
GQXWRunner::GQXWRunner()
    : mProcessCheck(kCheckEveryTicks * kSleepMilliseconds / 1000.0, kCheckEveryTicks * kSleepMilliseconds / 1000.0),
      mCheckCount(0) {
  try {
    SetActivationQueue(new GQXCActivationQueue(kQueueCapacity));
    SetProcessMonitor(new GQXWProcessMonitor());
    SetTickSleep(kSleepMilliseconds);
    AddServer(new GQXWSoapServer());
  } catch (const GException&) {
    // The destructor does not run when the constructor throws, so the singletons are cleared here.
    ClearSingletons();
    throw;
  }
}

GQXWRunner::~GQXWRunner() {
  try {
    SendLastStatusToMonitors(kStatusQuit, kProcessesInError);
  } catch (const GException&) {
  }
  ClearSingletons();
  if (gRunner == this) gRunner = nullptr;
}

void GQXWRunner::Tick() {
  if (mProcessCheck.IsDue(*this)) {
    ++mCheckCount;
    if (GQXWProcessMonitor* monitor = GetProcessMonitor()) monitor->CheckProcesses();
  }
  GQXCScheduler::HandlePendingRequest();
  GQXWRunReports();
}

bool GQXWRunner::IsQuitRequested() { return GQXCMainLoop::IsQuitRequested() || IsFinished(); }

bool GQXWRunner::IsFinished() {
  GQXWProcessMonitor* monitor = GetProcessMonitor();
  return monitor != nullptr && monitor->IsFinished();
}

GQXWRunner* GetWatchdogRunner() { return gRunner; }

void SetWatchdogRunner(GQXWRunner* runner) {
  if (runner == gRunner) return;
  GQXWRunner* old = gRunner;
  // gRunner changes before the delete, so the old runner's destructor leaves the new one
  // installed.
  gRunner = runner;
  delete old;
}

GQXWRunner* CreateWatchdogRunner() { return new GQXWRunner(); }

void WatchdogTick() {
  if (gRunner != nullptr) gRunner->Tick();
}

bool IsWatchdogFinished() { return gRunner != nullptr && gRunner->IsFinished(); }
