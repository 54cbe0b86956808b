#pragma once

#include "base/container/GTable.h"
#include "base/thread/GCriticalSection.h"

class GReceiverBase;

// The part of a numbered signal that does not depend on its message type: the number, the
// receivers in subscription order (duplicates allowed), the deferred receivers, and the lock
// that serialises subscriptions and deliveries. A delivery holds the lock while it calls the
// receivers, so emitting from several threads is safe, and a receiver that unsubscribes from
// another thread is never called once Unsubscribe has returned. Receivers run under the lock: a
// receiver that waits for another thread which emits or subscribes to the same signal deadlocks.
class GSignalBase {
 public:
  GSignalBase(const GSignalBase&) = delete;
  GSignalBase& operator=(const GSignalBase&) = delete;

  int GetNumber() const { return mNumber; }
  // Identifies the message type, so that one number is never used with two types.
  const void* GetTypeTag() const { return mTypeTag; }
  int ReceiverCount();
  int DeferredReceiverCount();

 protected:
  GSignalBase(int number, const void* typeTag);
  virtual ~GSignalBase();

  // Holds the signal for one delivery. With tryOnly it does not wait for another thread's
  // delivery (then Entered is false and nothing may be delivered).
  class Delivery {
   public:
    Delivery(GSignalBase& signal, bool tryOnly);
    ~Delivery();
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;
    bool Entered() const { return mEntered; }

   private:
    GSignalBase* mSignal;
    bool mEntered;
  };

  // Set once the registry was cleared during a delivery of this signal on this thread: the
  // delivery stops, and the signal is deleted when it ends.
  bool IsOrphaned() const { return mOrphaned; }

  GTable<GReceiverBase*> mReceivers;
  GTable<GReceiverBase*> mDeferredReceivers;

 private:
  friend class GReceiverBase;
  friend class GSignalRegistry;

  void AddReceiver(GReceiverBase* receiver, bool deferred);
  void RemoveReceiver(GReceiverBase* receiver, bool deferred);
  void EndDelivery();
  // Deletes the signal, or marks it orphaned when this thread is delivering it.
  void Retire();

  int mNumber;
  const void* mTypeTag;
  GCriticalSection mLock;
  int mDepth;
  bool mOrphaned;
};
