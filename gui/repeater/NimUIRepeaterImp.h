#pragma once

class NimUIRepeaterBase;

// The platform timer behind a repeater. It ticks on the user-interface thread and calls its
// owner's Tick. Times are seconds; the platform works in whole milliseconds (the fraction is
// dropped). With a first delay of 0 ms it sets the interval timer and attempts one tick at once;
// otherwise the first tick comes after the first delay and the interval takes over after it. An
// idle-only repeater skips a tick while events wait to be handled: the tick is lost, not queued.
class NimUIRepeaterImp {
 public:
  explicit NimUIRepeaterImp(NimUIRepeaterBase* owner) : mOwner(owner) {}
  NimUIRepeaterImp(const NimUIRepeaterImp&) = delete;
  NimUIRepeaterImp& operator=(const NimUIRepeaterImp&) = delete;
  virtual ~NimUIRepeaterImp() = default;

  // A running timer is replaced.
  virtual void Start(double firstDelay, double interval, bool idleOnly) = 0;
  virtual void Stop() = 0;

  NimUIRepeaterBase* GetOwner() const { return mOwner; }

 private:
  NimUIRepeaterBase* mOwner;
};
