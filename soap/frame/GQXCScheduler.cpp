#include "soap/frame/GQXCScheduler.h"

#include <memory>

#include "base/error/GException.h"
#include "base/string/GString.h"
#include "base/system/GBuildInfo.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCCentralLog.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCMethodRequest.h"

void GQXCScheduler::HandlePendingRequest() {
  GQXCActivationQueue* queue = GetActivationQueue();
  GQXCMethodRequest* taken = nullptr;
  if (queue == nullptr || !queue->Dequeue(taken)) return;
  std::unique_ptr<GQXCMethodRequest> request(taken);
  try {
    request->Run();
  } catch (const GException& exception) {
    GString location(GBuildInfo::ProductName());
    location += GString(" - GQXCScheduler::HandlePendingRequest()");
    GQXCCentralLog::LogException(exception, location);
  }
}
