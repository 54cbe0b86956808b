#include "logger/GQXLogLocalTransport.h"

#include "base/holder/GScopeGuard.h"
#include "common/job/GQXCLogMessage.h"
#include "common/log/GQXCLogSupport.h"
#include "logger/GQXLogClock.h"
#include "logger/GQXLogService.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCFunctionRequest.h"
#include "soap/frame/GQXCGlobals.h"

namespace {
// Set while this thread replays the back-up files.
thread_local bool tReplaying = false;
// Set while this thread stores one: an event the event file raises about itself meanwhile is
// queued, so that a failing write cannot call itself without end.
thread_local bool tStoring = false;
}  // namespace

int GQXLogLocalTransport::LogMessage(const GQXCDataString& message) {
  if (tReplaying && !tStoring) {
    tStoring = true;
    GScopeGuard done([] { tStoring = false; });
    return GQXLogSoapServerStoreMessage(message) ? 0 : kNotStored;
  }
  GQXCActivationQueue* queue = GetActivationQueue();
  if (queue == nullptr) return kNotStored;
  GQXCOwnedPtr request =
      MakeFunctionRequest(&GQXLogSoapServerLogMessage, GQXCLogMessage(GQXLogClock::GetNow(), message));
  if (request.Get() == nullptr) return kNotStored;
  queue->Enqueue(request);
  return 0;
}

// Stored at once rather than queued: the replay removes a file as soon as its event is taken in,
// and a queued event dies with a logger that ends before its main thread comes to it.
bool GQXLogLocalTransport::ReplayBackupFiles() {
  tReplaying = true;
  GScopeGuard done([] { tReplaying = false; });
  return GQXCLogSupport::LogBackupEvents();
}
