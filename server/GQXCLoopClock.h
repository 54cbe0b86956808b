#pragma once

class GQXCLoopWake;

// The time a main loop reads and the wait between its passes. Every server process runs on the
// system's clock; a test hands its loop a clock it moves itself, so that the loop's once-a-second
// work can be checked without waiting for seconds to pass.
class GQXCLoopClock {
 public:
  virtual ~GQXCLoopClock();

  // Seconds on a clock that never goes back; only differences between readings mean anything.
  virtual double Now() = 0;
  virtual void Sleep(int milliseconds) = 0;
  // Waits between two passes: at most the milliseconds, less when the wake is given; true when
  // woken. A clock of its own (a test's) sleeps the whole time unless a wake is already kept.
  virtual bool Wait(int milliseconds, GQXCLoopWake& wake);

  // The monotonic clock and a real sleep; shared by every loop, it holds no state.
  static GQXCLoopClock& System();
};
