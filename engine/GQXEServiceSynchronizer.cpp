/*
 * Turns the appearance or loss of a service into engine work, chosen by comparing the service's
 * name with the known ones. An appearance puts requests on the activation queue, and for the
 * cleaner and the library process manager it also leads to direct hot folder calls. A loss only
 * resets hot folder state. The instance id plays no part, and a name that matches no branch has no
 * effect. The class keeps no state of its own, so both working methods are static.
 */
#include "engine/GQXEServiceSynchronizer.h"

#include "base/string/GBuffer.h"
#include "engine/GQXEHotFolders.h"
#include "engine/GQXEMethodRequests.h"
#include "engine/GQXLPSMessenger.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCFunctionRequest.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCServiceNames.h"

namespace {

bool Is(const GBuffer& name, const char* service) { return name == GBuffer(service); }

}  // namespace

GQXEServiceSynchronizer::~GQXEServiceSynchronizer() = default;

void GQXEServiceSynchronizer::ServiceIsRunning(const GBuffer& serviceName, const GBuffer&) {
  RunMethodeRequestsForNewServices(serviceName);
}

void GQXEServiceSynchronizer::ServiceIsNotRunning(const GBuffer& serviceName, const GBuffer&) {
  ServiceGone(serviceName);
}

// Left empty because the two callbacks above already name each service to react to; the table as a
// whole is not needed.
void GQXEServiceSynchronizer::RunningServicesChanged(const GQXCRunningServicesMap&) {}

void GQXEServiceSynchronizer::RunMethodeRequestsForNewServices(const GBuffer& serviceName) {
  GQXCActivationQueue* queue = GetActivationQueue();
  // Without a queue the whole handover is dropped, including the direct hot folder calls in the
  // branches below.
  if (queue == nullptr) return;
  // The requests read the engine's state when they run, so a change made in between is what the
  // service receives.
  if (Is(serviceName, GQXCServiceNames::kEngine)) {
    queue->Enqueue(new GQXEMethodRequest_E_JM_Tempolder);
    queue->Enqueue(new GQXEMethodRequest_E_JM_QuarantineFolder);
    queue->Enqueue(new GQXEMethodRequest_E_JM_SmptSettings);
  } else if (Is(serviceName, GQXCServiceNames::kCleaner)) {
    queue->Enqueue(new GQXEMethodRequest_E_CL_CleaningParameters);
    // Called directly and not as a queued request, so it runs during this call, under whatever
    // lock the caller holds.
    GQXEHotFolders::SendHotFolderStatusesToCleaner(false);
    // The five E_UM requests hang on the cleaner's name: they are queued again whenever the
    // cleaner appears, not for a service of their own.
    queue->Enqueue(new GQXEMethodRequest_E_UM_ApplicationUpdateNotification);
    queue->Enqueue(new GQXEMethodRequest_E_UM_SmtpSettings);
    queue->Enqueue(new GQXEMethodRequest_E_UM_AdminEmailAddress);
    queue->Enqueue(new GQXEMethodRequest_E_UM_UserInformation);
    queue->Enqueue(new GQXEMethodRequest_E_UM_LastChecks);
  } else if (Is(serviceName, GQXCServiceNames::kFolderInputMonitor)) {
    queue->Enqueue(new GQXEMethodRequest_E_FIM_FoldersTimeCheck);
    queue->Enqueue(new GQXEMethodRequest_E_FIM_SetJobFolders);
  } else if (Is(serviceName, GQXCServiceNames::kLogger)) {
    queue->Enqueue(new GQXEMethodRequest_E_LM_LogFolder);
    queue->Enqueue(new GQXEMethodRequest_E_LM_MeasurementUnit);
    queue->Enqueue(new GQXEMethodRequest_E_LM_Language);
    queue->Enqueue(new GQXEMethodRequest_E_LM_SmtpSettings);
    queue->Enqueue(new GQXEMethodRequest_E_LM_AdminEmailAddress);
    queue->Enqueue(new GQXEMethodRequest_E_LM_LogCleaningParameters);
    queue->Enqueue(new GQXEMethodRequest_E_LM_UserInformation);
  } else if (Is(serviceName, GQXCServiceNames::kMonitor)) {
    queue->Enqueue(new GQXEMethodRequest_E_UI_SetLockPassword);
    queue->Enqueue(new GQXEMethodRequest_E_UI_SetProcessorLogonName);
  } else if (Is(serviceName, GQXCServiceNames::kLibProcessManager)) {
    // Counterpart of the reset in ServiceGone: that one drops what a lost manager had pending,
    // this one checks the folders once a manager is there again.
    GQXEHotFolders::CheckAllHotFolders();
    // A manager that has just started knows of no progress view.
    queue->Enqueue(MakeFunctionRequest(&GQXLPSResendProgressInterval).Release());
  }
}

// Both resets run directly, so they are done when this returns and do not wait behind queued
// requests.
void GQXEServiceSynchronizer::ServiceGone(const GBuffer& serviceName) {
  if (Is(serviceName, GQXCServiceNames::kFolderInputMonitor)) {
    // The restarted monitor reports every file anew once it has the job folders again.
    GQXEHotFolders::ClearPendingFilesOfAllHotFolders();
  } else if (Is(serviceName, GQXCServiceNames::kLibProcessManager)) {
    // The validations the lost process had in hand will never be answered.
    GQXEHotFolders::ResetPendingStatesOfAllHotFolders();
  }
}
