#include "logger/GQXLogLocalTransport.h"

#include "common/job/GQXCLogMessage.h"
#include "logger/GQXLogClock.h"
#include "logger/GQXLogService.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCFunctionRequest.h"
#include "soap/frame/GQXCGlobals.h"

int GQXLogLocalTransport::LogMessage(const GQXCDataString& message) {
  GQXCActivationQueue* queue = GetActivationQueue();
  if (queue == nullptr) return kNoQueue;
  GQXCOwnedPtr request =
      MakeFunctionRequest(&GQXLogSoapServerLogMessage, GQXCLogMessage(GQXLogClock::GetNow(), message));
  if (request.Get() == nullptr) return kNoQueue;
  queue->Enqueue(request);
  return 0;
}
