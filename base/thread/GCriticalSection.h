#pragma once

#include <mutex>

// The base library's mutual exclusion inside one process. Recursive: the thread that holds the
// section may enter it again and must leave it as often as it entered.
class GCriticalSection {
 public:
  GCriticalSection() = default;
  GCriticalSection(const GCriticalSection&) = delete;
  GCriticalSection& operator=(const GCriticalSection&) = delete;

  void Enter() { mMutex.lock(); }
  bool TryEnter() { return mMutex.try_lock(); }
  void Leave() { mMutex.unlock(); }

 private:
  std::recursive_mutex mMutex;
};
