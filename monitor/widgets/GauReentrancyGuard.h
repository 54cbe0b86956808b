#pragma once

#include <cstdint>

// The tick guard the widget layer's repeaters share: the counter starts at 1, each tick takes one
// off and gives it back when it ends, also when its work throws, so only the outermost tick of a
// nesting does its work. A tick that a modal loop of an earlier tick delivers is dropped, not
// queued.
class GauReentrancyGuard {
 public:
  explicit GauReentrancyGuard(int32_t& counter) : mCounter(counter) { --mCounter; }
  ~GauReentrancyGuard() { ++mCounter; }
  GauReentrancyGuard(const GauReentrancyGuard&) = delete;
  GauReentrancyGuard& operator=(const GauReentrancyGuard&) = delete;

  bool Entered() const { return mCounter >= 0; }

 private:
  int32_t& mCounter;
};
