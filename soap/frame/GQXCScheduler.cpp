/*
 * Takes one request per call off the activation queue and runs it, so that the calling loop gets
 * control back between two requests. Waking that loop without a request goes through the process's
 * GQXCLoopWake.
 */
#include "soap/frame/GQXCScheduler.h"

#include <memory>

#include "base/error/GException.h"
#include "base/string/GString.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCCentralLog.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCLoopWake.h"
#include "soap/frame/GQXCMethodRequest.h"
#include "soap/frame/GQXCProductName.h"

void GQXCScheduler::HandlePendingRequest() {
  GQXCActivationQueue* queue = GetActivationQueue();
  GQXCMethodRequest* taken = nullptr;
  if (queue == nullptr || !queue->Dequeue(taken)) return;
  // Owned before Run starts, so unwinding deletes the request as well.
  std::unique_ptr<GQXCMethodRequest> request(taken);
  try {
    request->Run();
  } catch (const GException& exception) {
    GString location(GQXCProductFullName());
    location += GString(" - GQXCScheduler::HandlePendingRequest()");
    GQXCCentralLog::LogException(exception, location);
  }
}

void GQXCScheduler::WakeMainThread() { GQXCLoopWake::Process().Wake(); }
