/*
 * Starts and stops the processing layer and holds its shared state: atomic pointers to the
 * interface and the job handler, and a start count. A start makes the messenger and the job
 * handler before the interface and installs the hooks last, when what they read exists; the last
 * stop takes the hooks away first. The hooks load the pointers afresh at each call and have an
 * answer ready for null. The count is a plain int, so starts and stops must not run at the same
 * time.
 */
#include "processing/interface/GQXLPInterfaceLayer.h"

#include <atomic>

#include "base/path/GPathName.h"
#include "base/signal/GReceiver.h"
#include "base/signal/GSignal.h"
#include "processing/interface/GQXLPInterface.h"
#include "processing/job/GQXLPJobHandler.h"
#include "processing/job/GQXLPProccessJobHandler.h"
#include "processing/job/GQXLPValidityJobHandler.h"
#include "processing/messenger/GQXLPDummyMessenger.h"
#include "processing/messenger/GQXLPLayerHooks.h"
#include "processing/messenger/GQXLPMessenger.h"
#include "processing/messenger/GQXLPStatus.h"

namespace {

// Set at start-up and shut-down only; read from connection threads and the progress callback.
std::atomic<GQXLPInterface*> sInterface{nullptr};
std::atomic<GQXLPJobHandler*> sJobHandler{nullptr};
int sStartCount = 0;

int32_t CurrentJobID() {
  GQXLPInterface* lpInterface = sInterface.load();
  return lpInterface != nullptr ? lpInterface->GetJobID() : 0;
}

bool MustAbort() {
  GQXLPJobHandler* handler = sJobHandler.load();
  return handler != nullptr && handler->MustAbort();
}

int32_t ProcessorStatus() {
  GQXLPInterface* lpInterface = sInterface.load();
  return lpInterface != nullptr ? lpInterface->GetProcessorStatus() : GQXLCEnums::kNotInitialised;
}

}  // namespace

void CreateLPInterfaceLayer(const GString& processorID, const GPathName& resourcePath, bool validityChecker) {
  // Later starts only raise the count; their arguments are ignored.
  if (sStartCount++ > 0) return;
  SetLPMessenger(new GQXLPDummyMessenger(true));
  if (validityChecker)
    SetLPJobHandler(new GQXLPValidityJobHandler);
  else
    SetLPJobHandler(new GQXLPProccessJobHandler);
  CreateLPInterface(processorID, resourcePath, validityChecker);
  GQXLPLayerHooks hooks;
  hooks.mCurrentJobID = &CurrentJobID;
  hooks.mMustAbort = &MustAbort;
  hooks.mProcessorStatus = &ProcessorStatus;
  SetLPLayerHooks(hooks);
}

void DestroyLPInterfaceLayer() {
  // A stop without a start does nothing. After two starts the first stop only lowers the count to
  // 1.
  if (sStartCount == 0 || --sStartCount > 0) return;
  SetLPLayerHooks(GQXLPLayerHooks());
  DestroyLPInterface();
  SetLPJobHandler(nullptr);
  SetLPMessenger(nullptr);
}

void CreateLPInterface(const GString& processorID, const GPathName& resourcePath, bool validityChecker) {
  // The new interface is complete before it is published, and the old one is deleted only after
  // the pointer has left it.
  GQXLPInterface* previous = sInterface.exchange(new GQXLPInterface(processorID, resourcePath, validityChecker));
  delete previous;
}

void DestroyLPInterface() {
  GQXLPInterface* lpInterface = sInterface.load();
  if (lpInterface == nullptr) return;
  try {
    // An initialise error of 2000 or more skips the finalising here.
    if (lpInterface->GetInitialiseError() < 2000) lpInterface->FinaliseProcessor();
  } catch (...) {
    // The interface goes all the same; its destructor finalises once more.
  }
  // Cleared before the delete, so a hook called from now on finds null.
  sInterface.store(nullptr);
  delete lpInterface;
}

GQXLPInterface* GetLPInterface() { return sInterface.load(); }

GQXLPJobHandler* GetLPJobHandler() { return sJobHandler.load(); }

void SetLPJobHandler(GQXLPJobHandler* handler) {
  GQXLPJobHandler* previous = sJobHandler.exchange(handler);
  // Setting the current handler again must not delete it.
  if (previous != handler) delete previous;
}

void GQXLPEmitQuitSignal() {
  GEmptyMessage message = false;
  GSignal<GEmptyMessage>::Get(kGQXLPQuitSignal)->Emit(message);
}
