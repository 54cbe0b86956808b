#pragma once

class GSignalBase;

// One delivery to the deferred receivers of a signal, queued by the emission and run later by
// the deferred signal queue.
class GDeferredDelivery {
 public:
  explicit GDeferredDelivery(GSignalBase* signal) : mSignal(signal) {}
  GDeferredDelivery(const GDeferredDelivery&) = delete;
  GDeferredDelivery& operator=(const GDeferredDelivery&) = delete;
  virtual ~GDeferredDelivery() = default;

  virtual void Run() = 0;
  GSignalBase* GetSignal() const { return mSignal; }

 private:
  GSignalBase* mSignal;
};
