/*
 * Turns a running-services push into a queued request whose handler updates the services table,
 * then reduces the push to distinct processor IDs for the process manager.
 */
#include "libprocessmgr/GQXLPMMessenger.h"

#include "GQXCSoapH.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/string/GBuffer.h"
#include "libprocessmgr/GQXLPMProcessManager.h"
#include "server/GQXCDebugDump.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCFunctionRequest.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCServiceNames.h"
#include "soap/frame/GQXCSoapText.h"

namespace GQXLPMMessenger {

void QueueRunningProcessesUpdate(const GQXCRunningServicesWire& services) {
  GQXCOwnedPtr request = MakeFunctionRequest(&SOAP_UpdateRunningProcesses, services);
  // Without an activation queue the push is dropped, not applied directly.
  if (GQXCActivationQueue* queue = GetActivationQueue()) queue->Enqueue(request);
}

void SOAP_UpdateRunningProcesses(const GQXCRunningServicesWire& services) {
  if (GQXCRunningServices* table = GetRunningServices()) table->Update(services);
  GQXCDebugStream::Get() << "GQXLPMMessenger " << GQXCDumpTimeText() << ": SOAP_UpdateRunningProcesses" << std::endl;
  GTable<GBuffer> running;
  for (const GQXCSoap::GQXCgSoapRunningServicesDictEntry& entry : services) {
    if (entry.mFirst != GQXCServiceNames::kLibProcessor) continue;
    const GBuffer id = GQXCSoapText::ToName(entry.mSecond);
    // A repeated ID is passed on once: processor entries A, VC, A, B give A, B.
    if (id == GBuffer(GQXLPMProcessManager::kValidityCheckerID) || running.Contains(id)) continue;
    running.Append(id);
  }
  // An empty list is handed on too: the manager then drops all its processors and sends a free
  // count of 0.
  if (GQXLPMProcessManager* manager = GetProcessManager()) manager->UpdateRunningProcesses(running);
}

}  // namespace GQXLPMMessenger
