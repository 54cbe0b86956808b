/*
 * Holds method requests in order of arrival, owns them until they are dequeued, and guards its
 * state with one lock. Requests made during a served call must first pass a limit on all such
 * requests and one per caller; Enqueue and Dequeue keep both counts in step with the queue. The
 * capacity refuses nothing: it only sets the thresholds of a load level, which is brought up to
 * date on each accepted Enqueue and not on Dequeue. After a request is added to the activation
 * queue, the main loop is woken.
 */
#include "soap/frame/GQXCActivationQueue.h"

#include "base/signal/GSignal.h"
#include "base/string/GString.h"
#include "base/thread/GCriticalSectionLock.h"
#include "soap/frame/GQXCCentralLog.h"
#include "soap/frame/GQXCDebugOutput.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCLoopWake.h"
#include "soap/frame/GQXCOwnedPtr.h"
#include "soap/frame/GQXCgSoapConnection.h"

namespace {

// Makes EnterLevel write its line without emitting a signal; used on the way back from Emergency
// Quit to Critical.
const int kNoSignal = -1;

// f times the capacity, truncated toward zero, as the level comparisons use it.
unsigned Threshold(double factor, unsigned capacity) {
  // With a capacity of 10, a factor of 0.95 gives 9.5 and so 9: Yellow falls back to Green at 8
  // requests, not at 9.
  return static_cast<unsigned>(factor * static_cast<double>(capacity));
}

}  // namespace

GQXCActivationQueue::GQXCActivationQueue(unsigned capacity) : mCapacity(capacity), mLevel(eGreen) {}

// Frees what was never dequeued. It takes no lock, so no other thread may still be using the
// queue.
GQXCActivationQueue::~GQXCActivationQueue() {
  for (const Entry& entry : mRequests) delete entry.request;
}

// Called by Enqueue with mLock held, as it reads the shared counts. An answer the connection
// already has is final; otherwise the limits decide and the answer is stored there.
bool GQXCActivationQueue::AdmitServed(long caller) {
  switch (GQXCgSoapConnection::GetQueueAdmission()) {
    case GQXCgSoapConnection::kAdmitted:
      return true;
    case GQXCgSoapConnection::kRefusedBusy:
      return false;
    default:
      break;
  }
  const auto found = mServedByCaller.find(caller);
  const unsigned callers = found == mServedByCaller.end() ? 0 : found->second;
  const bool admitted = mServed < kServedLimit && callers < kCallerLimit;
  GQXCgSoapConnection::SetQueueAdmission(admitted);
  // True only when the answer changes: admitted while refusing, or refused while not. A run of
  // equal answers thus writes one line.
  if (admitted == mRefusing) {
    mRefusing = !admitted;
    GString line(admitted ? "Request stack takes served calls again: " : "Request stack refuses served calls: ");
    line += GString(static_cast<long long>(mServed));
    line += GString(" queued by callers, ");
    line += GString(static_cast<long long>(callers));
    line += GString(" by user ");
    line += GString(static_cast<long long>(caller));
    line += GString("\n");
    GQXCDebugOutput::Write(line);
  }
  return admitted;
}

void GQXCActivationQueue::Enqueue(GQXCMethodRequest* request) {
  if (request == nullptr) return;
  {
    GCriticalSectionLock hold(mLock);
    try {
      // A request made outside a served call gets -1, which exempts it from the limits and from
      // the counts.
      const long caller = GQXCgSoapConnection::GetQueueAdmission() == GQXCgSoapConnection::kNotServing
                              ? -1
                              : GQXCgSoapConnection::GetCallerUser();
      if (caller >= 0 && !AdmitServed(caller)) {
        delete request;
        return;
      }
      // Gets the size before the new request is added: with a capacity of 10, Yellow begins when
      // the twelfth is queued.
      UpdateLevel(static_cast<unsigned>(mRequests.size()));
      mRequests.push_back(Entry{request, caller});
    } catch (...) {
      // The queue owns the request from the call on, also when it cannot keep it.
      delete request;
      throw;
    }
    if (mRequests.back().caller >= 0) {
      // Counted once it is queued; a count that cannot be kept leaves the request queued and
      // uncounted rather than counted twice.
      try {
        ++mServedByCaller[mRequests.back().caller];
        ++mServed;
      } catch (...) {
        // Only the map insertion can throw, and mServed has not been raised by then. With -1,
        // Dequeue will not lower counts that were never raised.
        mRequests.back().caller = -1;
      }
    }
  }
  // The main loop sleeps until there is work; a request for another queue (the engine's retry
  // queue) waits for its own turn and wakes nobody.
  if (GetActivationQueue() == this) GQXCLoopWake::Process().Wake();
}

// A pointer that owns nothing is left alone, so a request cannot be queued by someone who may not
// give it away.
void GQXCActivationQueue::Enqueue(GQXCOwnedPtr& request) {
  if (request.Owns()) Enqueue(request.Release());
}

// Does not wait: an empty queue gives false and a null request. Otherwise the caller takes over
// the request and must delete it.
bool GQXCActivationQueue::Dequeue(GQXCMethodRequest*& request) {
  GCriticalSectionLock hold(mLock);
  if (mRequests.empty()) {
    request = nullptr;
    return false;
  }
  const Entry entry = mRequests.front();
  mRequests.pop_front();
  request = entry.request;
  if (entry.caller >= 0) {
    --mServed;
    const auto found = mServedByCaller.find(entry.caller);
    // Erased at zero, so the map holds only callers with requests in the queue.
    if (found != mServedByCaller.end() && --found->second == 0) mServedByCaller.erase(found);
  }
  return true;
}

std::size_t GQXCActivationQueue::CountServed() const {
  GCriticalSectionLock hold(mLock);
  return mServed;
}

int GQXCActivationQueue::GetLevel() const {
  GCriticalSectionLock hold(mLock);
  return mLevel;
}

std::size_t GQXCActivationQueue::Count() const {
  GCriticalSectionLock hold(mLock);
  return mRequests.size();
}

// Moves at most one level per call. Rising and falling thresholds lie apart so that the level does
// not flicker: with a capacity of 100, Yellow turns Orange above 110 and returns only below 105.
void GQXCActivationQueue::UpdateLevel(unsigned n) {
  const unsigned c = mCapacity;
  switch (mLevel) {
    case eGreen:
      if (n > c) EnterLevel(eYellow, eSignalYellowEntered, "Entering Yellow Level for Request stack", n, " > ");
      break;
    case eYellow:
      if (n > Threshold(1.10, c))
        EnterLevel(eOrange, eSignalOrangeEntered, "Entering Orange Level for Request stack", n, " >  1.10 * ");
      else if (n < Threshold(0.95, c))
        EnterLevel(eGreen, eSignalGreenReentered, "Re-entering Green Level for Request stack", n, " < 0.95 * ");
      break;
    case eOrange:
      if (n > Threshold(1.20, c))
        EnterLevel(eRed, eSignalRedEntered, "Entering Red Level for Request stack", n, " > 1.20 * ");
      else if (n < Threshold(1.05, c))
        EnterLevel(eYellow, eSignalYellowReentered, "Re-entering Yellow Level for Request stack", n, " < 1.05 * ");
      break;
    case eRed:
      if (n > Threshold(1.30, c))
        EnterLevel(eCritical, eSignalCriticalEntered, "Entering Critical Level for Request stack", n, " > 1.30 * ");
      else if (n < Threshold(1.15, c))
        EnterLevel(eOrange, eSignalOrangeReentered, "Re-entering Orange Level for Request stack", n, " < 1.15 * ");
      break;
    case eCritical:
      if (n > Threshold(1.40, c))
        EnterLevel(eEmergencyQuit, eSignalEmergencyQuitEntered, "Entering Emergency Quit Level for Request stack", n,
                   " > 1.40 * ");
      else if (n < Threshold(1.25, c))
        EnterLevel(eRed, eSignalRedReentered, "Re-entering Red Level for Request stack", n, " < 1.25 * ");
      break;
    case eEmergencyQuit:
      GQXCDebugOutput::Write(GString("Emergency Quit Level for Request stack: still adding requests ...\n"));
      if (n < Threshold(1.35, c))
        EnterLevel(eCritical, kNoSignal, "Re-entering Critical Level for Request stack", n, " < 1.35 * ");
      break;
    default:
      GQXCCentralLog::LogIllegalValue(GString("GQXCActivationQueue::Enqueue"), GString("mLevel"), mLevel);
      break;
  }
}

void GQXCActivationQueue::EnterLevel(int level, int signal, const char* text, unsigned n, const char* comparison) {
  mLevel = level;
  GString line(text);
  line += GString(n);
  line += GString(comparison);
  line += GString(mCapacity);
  line += GString("\n");
  GQXCDebugOutput::Write(line);
  if (signal != kNoSignal) {
    GEmptyMessage message = false;
    GSignal<GEmptyMessage>::Get(signal)->Emit(message);
  }
}
