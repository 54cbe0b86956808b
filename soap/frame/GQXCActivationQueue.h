#pragma once

#include <cstddef>
#include <deque>

#include "base/thread/GCriticalSection.h"

class GQXCMethodRequest;
class GQXCOwnedPtr;

// The first-in, first-out hand-over of method requests from any thread to the main thread.
// It never refuses a request; instead it watches its length against a nominal capacity and
// moves through six load levels, one step per Enqueue at most, announcing each change as a
// numbered signal (emitted on the enqueuing thread, inside the queue's lock) and a trace line.
class GQXCActivationQueue {
 public:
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

  // Takes ownership of the request (null is ignored), moves the level and appends the request.
  void Enqueue(GQXCMethodRequest* request);
  // Takes the request out of the holder; an empty holder queues nothing.
  void Enqueue(GQXCOwnedPtr& request);
  // The front request, which the caller then owns; false when the queue is empty. The level
  // stays as it is: only Enqueue moves it.
  bool Dequeue(GQXCMethodRequest*& request);

  unsigned GetCapacity() const { return mCapacity; }
  int GetLevel() const;
  std::size_t Count() const;

 private:
  void UpdateLevel(unsigned queued);
  void EnterLevel(int level, int signal, const char* text, unsigned queued, const char* comparison);

  mutable GCriticalSection mLock;
  std::deque<GQXCMethodRequest*> mRequests;
  const unsigned mCapacity;
  int mLevel;
};
