#include "base/signal/GReceiverBase.h"

#include "base/signal/GSignalBase.h"
#include "base/signal/GSignalRegistry.h"

GReceiverBase::~GReceiverBase() { UnsubscribeAll(); }

void GReceiverBase::Attach(GSignalBase& signal, bool deferred) {
  GTable<int>& numbers = deferred ? mDeferredNumbers : mNumbers;
  numbers.Append(signal.GetNumber());
  try {
    signal.AddReceiver(this, deferred);
  } catch (...) {
    // Without this the list would claim a subscription that the signal does not have.
    numbers.RemoveAt(numbers.Count() - 1);
    throw;
  }
}

void GReceiverBase::Detach(int number, bool deferred) {
  GTable<int>& numbers = deferred ? mDeferredNumbers : mNumbers;
  int index = numbers.Find(number);
  if (index < 0) return;
  numbers.RemoveAt(index);
  // Find, not Get: a signal already deleted at shut-down is not made again.
  GSignalBase* signal = GSignalRegistry::Find(number);
  if (signal != nullptr) signal->RemoveReceiver(this, deferred);
}

void GReceiverBase::Unsubscribe(int number) { Detach(number, false); }

void GReceiverBase::UnsubscribeDeferred(int number) { Detach(number, true); }

void GReceiverBase::UnsubscribeAll() {
  while (!mNumbers.IsEmpty()) Detach(mNumbers.Last(), false);
  while (!mDeferredNumbers.IsEmpty()) Detach(mDeferredNumbers.Last(), true);
}
