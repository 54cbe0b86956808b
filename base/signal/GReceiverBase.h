#pragma once

#include "base/container/GTable.h"

class GSignalBase;

// The part of a receiver that does not depend on the message type: the numbers it subscribed
// to, in order and with repeats (subscribing twice delivers twice). Its own lists are not locked:
// one thread at a time subscribes and unsubscribes a receiver. A receiver that other threads emit
// to must call UnsubscribeAll in its own destructor, before its members are gone.
class GReceiverBase {
 public:
  GReceiverBase(const GReceiverBase&) = delete;
  GReceiverBase& operator=(const GReceiverBase&) = delete;
  // Removes the receiver from every signal it subscribed to.
  virtual ~GReceiverBase();

  virtual void Subscribe(int number) = 0;
  // Drops one subscription to the number; a number never subscribed changes nothing.
  virtual void Unsubscribe(int number);
  // Deferred receivers are called later, when the deferred signal queue runs.
  virtual void SubscribeDeferred(int number) = 0;
  virtual void UnsubscribeDeferred(int number);
  void UnsubscribeAll();

  const GTable<int>& GetNumbers() const { return mNumbers; }
  const GTable<int>& GetDeferredNumbers() const { return mDeferredNumbers; }

 protected:
  GReceiverBase() = default;
  void Attach(GSignalBase& signal, bool deferred);

 private:
  void Detach(int number, bool deferred);

  GTable<int> mNumbers;
  GTable<int> mDeferredNumbers;
};
