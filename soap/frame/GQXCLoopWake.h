#pragma once

#include <atomic>

// Tells the process's main thread that there is work for it: a request was queued for it, or a
// connection thread changed state that the next pass acts on. The main loop waits on it between
// passes instead of waking on a fixed tick, so an idle process does not run at all. A wake given
// while the main thread is busy is kept and ends its next wait at once.
class GQXCLoopWake {
 public:
  GQXCLoopWake();
  ~GQXCLoopWake();
  GQXCLoopWake(const GQXCLoopWake&) = delete;
  GQXCLoopWake& operator=(const GQXCLoopWake&) = delete;

  // The one wake of the process, shared by its activation queue and its main loop.
  static GQXCLoopWake& Process();

  // Any thread.
  void Wake();
  // Takes a kept wake without waiting; true when there was one.
  bool Take();
  // Waits until a wake is given or the milliseconds have passed; true when woken. The wake is
  // taken.
  bool WaitFor(int milliseconds);
  // A descriptor whose readiness to read also ends a wait (the folder notifications of the
  // folder input monitor); -1 for none. The pass that follows must read what woke it.
  void SetEventDescriptor(int descriptor) { mEvents = descriptor; }
  // The descriptor that turns readable on a wake, for a loop that polls other descriptors beside
  // it (-1 when the system gave none); Take clears it.
  int GetDescriptor() const { return mWake; }

 private:
  int mWake;
  std::atomic<int> mEvents;
};
