/*
 * Passes the loss of a processing instance on to the process manager and ignores the other two
 * notifications. A stop counts only for the kLibProcessor service and while a manager is set.
 */
#include "libprocessmgr/GQXLPMServiceUpdateListener.h"

#include "base/debug/GQXCDebugStream.h"
#include "base/string/GBuffer.h"
#include "libprocessmgr/GQXLPMProcessManager.h"
#include "soap/frame/GQXCServiceNames.h"

void GQXLPMServiceUpdateListener::ServiceIsRunning(const GBuffer&, const GBuffer&) {}

void GQXLPMServiceUpdateListener::ServiceIsNotRunning(const GBuffer& serviceName, const GBuffer& instanceID) {
  GQXCDebugStream::Get() << "GQXLPMServiceUpdateListener: ServiceStopped " << serviceName << " (" << instanceID
                         << " )" << std::endl;
  // No lock is taken here: the notifying thread must already hold the process lock that
  // ProcessorStopped expects.
  GQXLPMProcessManager* manager = GetProcessManager();
  if (manager != nullptr && serviceName == GBuffer(GQXCServiceNames::kLibProcessor))
    manager->ProcessorStopped(instanceID);
}

void GQXLPMServiceUpdateListener::RunningServicesChanged(const GQXCRunningServicesMap&) {}
