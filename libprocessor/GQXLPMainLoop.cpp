#include "libprocessor/GQXLPMainLoop.h"

#include <cstdio>

#include "base/debug/GQXCDebugStream.h"
#include "base/signal/GLibrarySignals.h"
#include "base/string/GBuffer.h"
#include "base/thread/GCriticalSectionLock.h"
#include "common/settings/GQXCSetting.h"
#include "libprocessor/GQXLPSoapMessenger.h"
#include "platform/pdflib/CQLibrary.h"
#include "processing/interface/GQXLPInterfaceLayer.h"
#include "processing/job/GQXLPJobHandler.h"
#include "processing/messenger/GQXLPLayerHooks.h"
#include "processing/messenger/GQXLPStatus.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCScheduler.h"
#include "soap/frame/GQXCServiceLocator.h"

GQXLPMainLoop::GQXLPMainLoop(GQXLPSoapMessenger& messenger, const GString& instanceID)
    : mMessenger(messenger), mInstanceID(instanceID) {
  SetTickSleep(kTickSleep);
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
  GCriticalSectionLock hold(GetProcessCriticalSection());
  GQXCScheduler::HandlePendingRequest();
}

void GQXLPMainLoop::OnStart() {
  mMessenger.Start();
  const GBuffer instance = mInstanceID.ToUTF8();
  if (GQXCServiceLocator* locator = GetServiceLocator())
    locator->ServiceStarted(GBuffer("LibProcessor"), instance, mMessenger.GetPort());
  std::printf("QuarrixServerLibProcessor %s listening on %d\n", instance.CStr(), mMessenger.GetPort());
  std::fflush(stdout);
  mMessenger.SendSettingUpdateRequest(GQXCSetting(GQXCSetting::kTempFolder, GPathName()));
}

void GQXLPMainLoop::OnStop() {
  if (GQXCServiceLocator* locator = GetServiceLocator())
    locator->ServiceStopped(GBuffer("LibProcessor"), mInstanceID.ToUTF8());
  if (mMessenger.IsRunning()) mMessenger.Stop();
}

bool GQXLPMainLoop::IsQuitRequested() { return mSignals.IsQuitting() || GQXCMainLoop::IsQuitRequested(); }
