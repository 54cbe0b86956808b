/*
 * Drives the monitor from one tick: collect folder events, decide whether a pass over the folders
 * is due, then run a queued request. A pass is started by the timer, by an event or by the end of
 * a hold on removals, and the last of these is remembered between ticks in mHoldEnd. The
 * constructor publishes the loop through a global pointer.
 */
#include "folderinputmonitor/GQXFIMMainLoop.h"

#include <algorithm>

#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "folderinputmonitor/GQXFIMClock.h"
#include "folderinputmonitor/GQXFIMMonitorImp.h"
#include "folderinputmonitor/GQXIMSoapServer.h"
#include "folderinputmonitor/PQXFIMInotifyWatchedFolderImp.h"
#include "soap/frame/GQXCLoopWake.h"
#include "soap/frame/GQXCScheduler.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCServiceLocator.h"

namespace {
GQXFIMMainLoop* gLoop = nullptr;
}  // namespace

GQXFIMMainLoop* GetFolderInputMonitorLoop() { return gLoop; }

// At 20 ms the interval is 50 * 20 / 1000.0 = 1 second; the 1000.0 keeps the division from
// dropping fractions.
GQXFIMMainLoop::GQXFIMMainLoop(int sleepMilliseconds) : mServer(new GQXIMSoapServer),
      mFolderPass(kTicksPerPass * sleepMilliseconds / 1000.0, kTicksPerPass * sleepMilliseconds / 1000.0) {
  SetTickSleep(sleepMilliseconds);
  AddServer(mServer);
  gLoop = this;
}

GQXFIMMainLoop::~GQXFIMMainLoop() {
  // The test keeps an older loop's end from clearing the pointer to a newer one.
  if (gLoop == this) gLoop = nullptr;
}

void GQXFIMMainLoop::Tick() {
  const bool notified = PQXFIMInotifyWatchedFolderImp::CollectAllEvents();
  GQXCLoopWake::Process().SetEventDescriptor(PQXFIMInotifyWatchedFolderImp::GetEventDescriptor());
  // The test for a negative value comes first because -1 stands for no hold and would otherwise
  // count as long past.
  const bool holdEnded = mHoldEnd >= 0.0 && GQXFIMClock::Now() >= mHoldEnd;
  // IsDue stands first so that the timer is asked on every tick, even when an event or a hold
  // already calls for the pass.
  if (mFolderPass.IsDue(*this) || notified || holdEnded) {
    if (GQXFIMMonitorImp* monitor = GetMonitorImp()) monitor->CheckFolders();
    // A folder whose removals are still held names the end of its hold again.
    mHoldEnd = PQXFIMInotifyWatchedFolderImp::TakeHoldEnd();
  }
  // The hold end is measured on GQXFIMClock and the wake-up on the loop's own Now(), so only the
  // remaining time is carried over: a hold ending in 0.3 seconds wakes the loop by Now() + 0.3. An
  // end already past gives 0, not a time before now.
  if (mHoldEnd >= 0.0) WakeBy(Now() + std::max(0.0, mHoldEnd - GQXFIMClock::Now()));
  GQXCScheduler::HandlePendingRequest();
}

// The server already told the locator where it listens; a failed announcement leaves the
// watchdog to find the service by that, so it does not stop the process.
void GQXFIMMainLoop::OnStart() {
  // A GException from the locator ends here as a log line.
  try {
    if (GQXCServiceLocator* locator = GetServiceLocator())
      locator->ServiceStarted(mServer->GetServiceName(), mServer->GetInstanceID(), mServer->GetPort());
  } catch (const GException& exception) {
    GQXCDebugStream::Get() << "GQXFIMMainLoop: ServiceStarted failed " << exception << "\n";
  }
}

void GQXFIMMainLoop::OnStop() {
  try {
    if (GQXCServiceLocator* locator = GetServiceLocator())
      locator->ServiceStopped(mServer->GetServiceName(), mServer->GetInstanceID());
  } catch (const GException& exception) {
    GQXCDebugStream::Get() << "GQXFIMMainLoop: ServiceStopped failed " << exception << "\n";
  }
}
