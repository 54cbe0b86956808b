#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

// The bytes of requests this process is reading and holding, across all its servers and
// connections. A connection reserves room before it reads (the whole announced length of a framed
// request, step by step for one without a length) and gives it back when it has been served, so
// memory stays bounded however many callers send at once. "QX_REQUEST_BUDGET_MIB" sets the room
// (default 512 MiB).
class GQXCRequestBudget {
 public:
  static constexpr uint64_t kDefaultBytes = 512ull * 1024 * 1024;

  static GQXCRequestBudget& Process();

  // Takes the bytes when room is or becomes free within the wait; false otherwise, and at once
  // when the bytes exceed the whole budget.
  bool Reserve(uint64_t bytes, int waitMilliseconds);
  // Gives the bytes back; returns the bytes still in use.
  uint64_t Release(uint64_t bytes);

  uint64_t GetLimit() const;
  uint64_t GetInUse() const;
  // For tests and benchmarks of one process: replaces the room the setting gave.
  void SetLimit(uint64_t bytes);

 private:
  GQXCRequestBudget();

  mutable std::mutex mLock;
  std::condition_variable mFreed;
  uint64_t mLimit;
  uint64_t mInUse;
};
