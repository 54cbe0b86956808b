#pragma once

#include <atomic>
#include <mutex>
#include <thread>

// The base library's mutual exclusion inside one process. Recursive: the thread that holds the
// section may enter it again and must leave it as often as it entered.
class GCriticalSection {
 public:
  GCriticalSection() = default;
  GCriticalSection(const GCriticalSection&) = delete;
  GCriticalSection& operator=(const GCriticalSection&) = delete;

  void Enter() {
    mMutex.lock();
    Entered();
  }
  bool TryEnter() {
    if (!mMutex.try_lock()) return false;
    Entered();
    return true;
  }
  void Leave() {
    if (--mDepth == 0) mOwner.store(std::thread::id());
    mMutex.unlock();
  }
  // How often the calling thread holds the section (0 when it does not).
  unsigned HeldByThisThread() const { return mOwner.load() == std::this_thread::get_id() ? mDepth : 0; }

 private:
  void Entered() {
    if (mDepth++ == 0) mOwner.store(std::this_thread::get_id());
  }

  std::recursive_mutex mMutex;
  // Changed only by the holder, under the mutex.
  std::atomic<std::thread::id> mOwner{};
  unsigned mDepth = 0;
};
