#pragma once

#include "base/container/GTable.h"
#include "base/signal/GDeferredDelivery.h"
#include "base/signal/GDeferredSignalQueue.h"
#include "base/signal/GReceiver.h"
#include "base/signal/GSignalBase.h"
#include "base/signal/GSignalRegistry.h"

// A process-wide broadcast channel identified by a number, carrying messages of type M. Emitting
// calls every subscribed receiver in subscription order with the number and the message.
// Receivers may subscribe and unsubscribe themselves or others while they are called: no
// remaining receiver is skipped or called twice, and one subscribed behind the current position
// is called in the same emission. An exception of a receiver ends the emission and passes on.
template <class M = GEmptyMessage>
class GSignal : public GSignalBase {
 public:
  // The signal of the number, made on first use.
  static GSignal* Get(int number) {
    return static_cast<GSignal*>(GSignalRegistry::FindOrCreate(number, TypeTag(), &Make));
  }
  // The signal of the number when it exists with this message type, else null.
  static GSignal* Find(int number) { return Cast(GSignalRegistry::Find(number)); }
  static GSignal* Cast(GSignalBase* signal) {
    return signal != nullptr && signal->GetTypeTag() == TypeTag() ? static_cast<GSignal*>(signal) : nullptr;
  }
  static const void* TypeTag() {
    static const char tag = 0;
    return &tag;
  }

  void Emit(M& message) {
    Delivery delivery(*this, false);
    Deliver(message);
  }
  // As Emit, but returns false at once when another thread is delivering this signal.
  bool TryEmit(M& message) {
    Delivery delivery(*this, true);
    if (!delivery.Entered()) return false;
    Deliver(message);
    return true;
  }

 private:
  class DeferredDelivery : public GDeferredDelivery {
   public:
    DeferredDelivery(GSignal* signal, const M& message) : GDeferredDelivery(signal), mMessage(message) {}
    void Run() override {
      GSignal* signal = static_cast<GSignal*>(GetSignal());
      Delivery delivery(*signal, false);
      signal->CallEach(signal->mDeferredReceivers, mMessage);
    }

   private:
    M mMessage;
  };

  explicit GSignal(int number) : GSignalBase(number, TypeTag()) {}
  static GSignalBase* Make(int number) { return new GSignal(number); }

  void Deliver(M& message) {
    CallEach(mReceivers, message);
    if (!mDeferredReceivers.IsEmpty() && !IsOrphaned() && GDeferredSignalQueue::IsCreated()) {
      GDeferredSignalQueue::Post(new DeferredDelivery(this, message));
    }
  }

  // A live iteration: the table keeps it on the right receiver whatever the receivers do.
  void CallEach(GTable<GReceiverBase*>& receivers, M& message) {
    GTableIterator<GReceiverBase*> it(receivers);
    while (!IsOrphaned() && it.Next()) static_cast<GReceiver<M>*>(it.Current())->Receive(GetNumber(), message);
  }
};
