#include "logger/GQXLogLocalTransport.h"

#include "common/job/GQXCLogMessage.h"
#include "logger/GQXLogClock.h"
#include "logger/GQXLogService.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCFunctionRequest.h"
#include "soap/frame/GQXCGlobals.h"

namespace {
// An event logged while this thread stores one (the event file reporting its own trouble) is
// queued for the main thread instead, so that a failing write cannot call itself without end.
thread_local bool tStoring = false;
}  // namespace

// Stored at once, as LogMessage stores the events of other processes: a back-up file replayed
// into the event file is removed only once its event is there, so a logger that ends right after
// loses no event.
int GQXLogLocalTransport::LogMessage(const GQXCDataString& message) {
  const GQXCLogMessage event(GQXLogClock::GetNow(), message);
  if (!tStoring) {
    struct Storing {
      Storing() { tStoring = true; }
      ~Storing() { tStoring = false; }
    } storing;
    return GQXLogSoapServerStoreMessage(event) ? 0 : kNotStored;
  }
  GQXCActivationQueue* queue = GetActivationQueue();
  if (queue == nullptr) return kNotStored;
  GQXCOwnedPtr request = MakeFunctionRequest(&GQXLogSoapServerLogMessage, event);
  if (request.Get() == nullptr) return kNotStored;
  queue->Enqueue(request);
  return 0;
}
