#pragma once

// Carries whether its owner observes its tools now, so that starting or stopping twice in a row
// does the work once.
class GQXMULazyReceiver {
 public:
  GQXMULazyReceiver() = default;
  virtual ~GQXMULazyReceiver() = default;

  // Start or stop only when the flag says otherwise.
  void StartObservingIfNeeded() {
    if (!mObserving) StartObserving();
  }
  void StopObservingIfNeeded() {
    if (mObserving) StopObserving();
  }

  virtual void StartObserving() { mObserving = true; }
  virtual void StopObserving() { mObserving = false; }

  bool IsObserving() const { return mObserving; }

 protected:
  bool mObserving = false;
};
