#pragma once

// Measures elapsed time in seconds on the monotonic clock, so that a change of the wall clock
// (by the user or by time synchronisation) never makes a measured interval jump or go negative.
// A stopwatch belongs to one thread.
class GStopwatch {
 public:
  GStopwatch() : mStart(0.0), mAccumulated(0.0), mRunning(false) {}

  // Seconds on the monotonic clock; only differences between two readings mean anything.
  static double Now();

  // A running stopwatch keeps its first start time.
  void Start();
  void Stop();
  void Restart();
  void Reset();
  double GetSeconds() const;
  bool IsRunning() const { return mRunning; }

 private:
  double mStart;
  double mAccumulated;
  bool mRunning;
};
