#include "base/signal/GSignalBase.h"

#include "base/thread/GCriticalSectionLock.h"

GSignalBase::GSignalBase(int number, const void* typeTag)
    : mNumber(number), mTypeTag(typeTag), mDepth(0), mOrphaned(false) {}

GSignalBase::~GSignalBase() = default;

int GSignalBase::ReceiverCount() {
  GCriticalSectionLock lock(mLock);
  return mReceivers.Count();
}

int GSignalBase::DeferredReceiverCount() {
  GCriticalSectionLock lock(mLock);
  return mDeferredReceivers.Count();
}

void GSignalBase::AddReceiver(GReceiverBase* receiver, bool deferred) {
  GCriticalSectionLock lock(mLock);
  (deferred ? mDeferredReceivers : mReceivers).Append(receiver);
}

void GSignalBase::RemoveReceiver(GReceiverBase* receiver, bool deferred) {
  GCriticalSectionLock lock(mLock);
  (deferred ? mDeferredReceivers : mReceivers).Remove(receiver);
}

GSignalBase::Delivery::Delivery(GSignalBase& signal, bool tryOnly) : mSignal(&signal), mEntered(false) {
  if (tryOnly) {
    if (!signal.mLock.TryEnter()) return;
  } else {
    signal.mLock.Enter();
  }
  mEntered = true;
  ++signal.mDepth;
}

GSignalBase::Delivery::~Delivery() {
  if (mEntered) mSignal->EndDelivery();
}

void GSignalBase::EndDelivery() {
  bool destroy = --mDepth == 0 && mOrphaned;
  mLock.Leave();
  if (destroy) delete this;
}

void GSignalBase::Retire() {
  mLock.Enter();
  // Holding the lock, a delivery still running can only be one of this thread's (a receiver
  // that shut the signals down): it must not lose its signal under its feet.
  if (mDepth > 0) {
    mOrphaned = true;
    mLock.Leave();
    return;
  }
  mLock.Leave();
  delete this;
}
