#pragma once

#include <cstdint>

// Marks a stretch of a view frame's work for as long as it runs, also when it throws: sets a flag
// (a rebuild is running) or raises a counter (rebuilds are held back).
class NimUIViewPassGuard {
 public:
  // A rebuild asked for while one runs makes the running one go round again; a view that keeps
  // asking stops after this many rounds.
  static constexpr int32_t kMaxPasses = 4;

  explicit NimUIViewPassGuard(bool* flag) : mFlag(flag), mCounter(nullptr) { *mFlag = true; }
  explicit NimUIViewPassGuard(int32_t* counter) : mFlag(nullptr), mCounter(counter) { ++*mCounter; }
  NimUIViewPassGuard(const NimUIViewPassGuard&) = delete;
  NimUIViewPassGuard& operator=(const NimUIViewPassGuard&) = delete;
  ~NimUIViewPassGuard() {
    if (mFlag != nullptr) *mFlag = false;
    if (mCounter != nullptr) --*mCounter;
  }

 private:
  bool* mFlag;
  int32_t* mCounter;
};
