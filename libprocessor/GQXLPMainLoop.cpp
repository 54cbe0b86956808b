/*
 * Drives the processor's work on the main thread. Each pass offers the job handler its turn first
 * and turns to the activation queue only if there was nothing to do. On start the server opens its
 * port, the locator is told about it and the manager is asked for the temporary folder; on stop
 * the locator is told before the server closes.
 */
#include "libprocessor/GQXLPMainLoop.h"

#include <cstdio>

#include "base/debug/GQXCDebugStream.h"
#include "base/signal/GLibrarySignals.h"
#include "base/string/GBuffer.h"
#include "base/thread/GCriticalSectionLock.h"
#include "common/settings/GQXCSetting.h"
#include "libprocessor/GQXLPSoapMessenger.h"
#include "libprocessor/GQXLPSoapServer.h"
#include "platform/pdflib/CQLibrary.h"
#include "processing/interface/GQXLPInterfaceLayer.h"
#include "processing/job/GQXLPJobHandler.h"
#include "processing/messenger/GQXLPLayerHooks.h"
#include "processing/messenger/GQXLPStatus.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCScheduler.h"
#include "soap/frame/GQXCServiceLocator.h"

GQXLPMainLoop::GQXLPMainLoop(GQXLPSoapServer& server, GQXLPSoapMessenger& messenger, const GString& instanceID)
    : mServer(server), mMessenger(messenger), mInstanceID(instanceID) {
  SetTickSleep(kTickSleep);
  // Keeps the base loop from holding the process lock around Tick, which takes it itself where it
  // is needed.
  SetLockFlag(false);
}

GQXLPMainLoop::~GQXLPMainLoop() = default;

void GQXLPMainLoop::Tick() {
  GQXLPJobHandler* handler = GetLPJobHandler();
  if (handler != nullptr && handler->HandleJob()) {
    // The job's end may leave the next step to the next pass.
    PassAgain();
    return;
  }
  // Held to the end of the pass, so only the queued request runs under it. A job above runs
  // without it and does not block other threads that need the lock.
  GCriticalSectionLock hold(GetProcessCriticalSection());
  GQXCScheduler::HandlePendingRequest();
}

void GQXLPMainLoop::OnStart() {
  // The port is known only after the start, and both the announcement and the printed line need
  // it.
  mServer.Start();
  const GBuffer instance = mInstanceID.ToUTF8();
  if (GQXCServiceLocator* locator = GetServiceLocator())
    locator->ServiceStarted(GBuffer("LibProcessor"), instance, mServer.GetPort());
  std::printf("QuarrixServerLibProcessor %s listening on %d\n", instance.CStr(), mServer.GetPort());
  // Output to a pipe is buffered, so without the flush a reading process could get the line much
  // later.
  std::fflush(stdout);
  // The empty path asks for the value and does not set one.
  mMessenger.SendSettingUpdateRequest(GQXCSetting(GQXCSetting::kTempFolder, GPathName()));
}

void GQXLPMainLoop::OnStop() {
  if (GQXCServiceLocator* locator = GetServiceLocator())
    locator->ServiceStopped(GBuffer("LibProcessor"), mInstanceID.ToUTF8());
  if (mServer.IsRunning()) mServer.Stop();
}

bool GQXLPMainLoop::IsQuitRequested() { return mSignals.IsQuitting() || GQXCMainLoop::IsQuitRequested(); }
