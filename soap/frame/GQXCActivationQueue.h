#pragma once

#include <cstddef>
#include <deque>
#include <unordered_map>

#include "base/thread/GCriticalSection.h"

class GQXCMethodRequest;
class GQXCOwnedPtr;

// The first-in, first-out hand-over of method requests from any thread to the main thread.
// It watches its length against a nominal capacity and moves through six load levels, one step
// per Enqueue at most, announcing each change as a numbered signal (emitted on the enqueuing
// thread, inside the queue's lock) and a trace line.
//
// The process's own requests are never refused. The work of served calls is: while the main
// thread does not keep up (stalled by a peer, say), a caller could otherwise grow the queue
// without end, since its calls are answered at once. Past kServedLimit requests of served calls,
// or kCallerLimit of one caller (by the user id of its connection, the one thing the kernel names
// for free), a served call queues nothing and is answered with the fault "the server is busy";
// the callers of this system send a call that failed again later.
class GQXCActivationQueue {
 public:
  static constexpr unsigned kServedLimit = 10000;
  static constexpr unsigned kCallerLimit = kServedLimit / 2;

  enum Level { eGreen = 0, eYellow = 1, eOrange = 2, eRed = 3, eCritical = 4, eEmergencyQuit = 5 };

  // The process-wide signal ids of the level changes (Critical re-entered has none).
  enum LevelSignal {
    eSignalGreenReentered = 0,
    eSignalYellowEntered = 1,
    eSignalYellowReentered = 2,
    eSignalOrangeEntered = 3,
    eSignalOrangeReentered = 4,
    eSignalRedEntered = 5,
    eSignalRedReentered = 6,
    eSignalCriticalEntered = 7,
    eSignalEmergencyQuitEntered = 8
  };

  explicit GQXCActivationQueue(unsigned capacity);
  GQXCActivationQueue(const GQXCActivationQueue&) = delete;
  GQXCActivationQueue& operator=(const GQXCActivationQueue&) = delete;
  // Deletes every request still queued without running it.
  ~GQXCActivationQueue();

  // Takes ownership of the request (null is ignored), moves the level and appends the request;
  // on a thread that serves a call past the limits above, deletes it instead and makes the
  // call's answer the busy fault.
  void Enqueue(GQXCMethodRequest* request);
  // Takes the request out of the holder; an empty holder queues nothing.
  void Enqueue(GQXCOwnedPtr& request);
  // The front request, which the caller then owns; false when the queue is empty. The level
  // stays as it is: only Enqueue moves it.
  bool Dequeue(GQXCMethodRequest*& request);

  unsigned GetCapacity() const { return mCapacity; }
  int GetLevel() const;
  std::size_t Count() const;
  // The requests queued by served calls.
  std::size_t CountServed() const;

 private:
  // A served call's request with the user id of its caller; -1 for the process's own.
  struct Entry {
    GQXCMethodRequest* request;
    long caller;
  };

  // Whether the served call on this thread may queue: its first request decides for the call.
  bool AdmitServed(long caller);
  void UpdateLevel(unsigned queued);
  void EnterLevel(int level, int signal, const char* text, unsigned queued, const char* comparison);

  mutable GCriticalSection mLock;
  std::deque<Entry> mRequests;
  std::unordered_map<long, unsigned> mServedByCaller;
  unsigned mServed = 0;
  // Whether served calls are being refused, so that the trace says so once per spell.
  bool mRefusing = false;
  const unsigned mCapacity;
  int mLevel;
};
