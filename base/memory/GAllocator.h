#pragma once

#include <cstddef>
#include <atomic>
#include <cstdint>

#include <sys/single_threaded.h>

#include "base/memory/GAlloc.h"

class GFixedSizePool;

// The process-wide allocator behind strings, buffers, tables and the base library's small
// objects. Blocks of up to 64 bytes come from fixed-size pools, blocks of 65 to 1,024 bytes are
// recycled through per-size free lists while the machine has memory to spare, larger blocks go to
// the heap. Blocks carry no header: the caller states the size when it frees.
class GAllocator {
 public:
  static constexpr int kMaxPoolSize = 64;
  static constexpr int kMaxCacheSize = 1024;
  static constexpr int kFreesPerMemoryCheck = 1000000;
  static constexpr uint64_t kLowMemoryThreshold = 31457280;  // 30 MiB
  static constexpr size_t kEmergencyReserveBytes = 1048576;

  // Built on first use; must first be called while the process has one thread. Never destroyed.
  static GAllocator& Instance();

  void* Allocate(size_t size);
  void Free(void* block, size_t size);
  // Releases cached blocks (at most n of them; -1 means all) and, once every cache list is
  // empty, the empty pool chunks. Returns the number of bytes given back.
  int64_t Purge(int64_t n);
  // What an idle process gives back: at most 1,000 cached blocks.
  int64_t Trim();

  bool IsCachingEnabled() const { return mCachingEnabled; }
  int FreeCounter() const { return mFreeCounter; }
  const GFixedSizePool* Pool(size_t size) const { return mPools[SizeClass(size)]; }
  static bool HasEmergencyReserve();

  // Heap requests of the allocator and its pools; a failed request runs the process's
  // allocation-failure handler, which retries or raises GMemoryException.
  static void* HeapAllocate(size_t size);
  static void HeapFree(void* block);

  // Until the signal registry exists, "memory low" (signal 102) reaches the one hook set here.
  // The payload is a boolean that starts false; the allocator does not read it back.
  using MemoryLowHook = void (*)(bool* payload);
  static void SetMemoryLowHook(MemoryLowHook hook);

  // While a thread has a fail-fast handler, an allocation failure on that thread calls it at once
  // (it must throw) instead of purging caches and signalling "memory low". The exception
  // constructor sets one while it captures its context: describing a failure must not start
  // recovery work, and other threads keep the normal handling. Returns the previous handler.
  using FailFastHandler = void (*)();
  static FailFastHandler SetThreadFailFastHandler(FailFastHandler handler);

  // Seams for fault-injection tests: the heap functions and the free-memory probe.
  using HeapAllocFn = void* (*)(size_t);
  using HeapFreeFn = void (*)(void*);
  using AvailableMemoryFn = uint64_t (*)();
  static void SetHeapFunctions(HeapAllocFn alloc, HeapFreeFn free);
  static void SetAvailableMemoryProbe(AvailableMemoryFn probe);

  static size_t SizeClass(size_t size) { return size == 0 ? 4 : (size + 3) & ~size_t(3); }

 private:
  friend void GAllocatorOutOfMemoryHandler();

  GAllocator();
  GAllocator(const GAllocator&) = delete;
  GAllocator& operator=(const GAllocator&) = delete;
  void CheckMemory();

  // A recursive lock cheaper than a mutex: one compare-and-swap to enter, one store to leave, and
  // nothing at all while the process has a single thread (the C library reports when a second
  // thread is started, before that thread runs). Waiters spin briefly, then yield.
  class Lock {
   public:
    void Enter();
    void Leave() {
      if (--mDepth == 0) mOwner.store(nullptr, std::memory_order_release);
    }

   private:
    std::atomic<const void*> mOwner{nullptr};
    int mDepth = 0;
  };
  class Guard {
   public:
    explicit Guard(Lock& lock) : mLock(__libc_single_threaded ? nullptr : &lock) {
      if (mLock != nullptr) mLock->Enter();
    }
    ~Guard() { Release(); }
    // Leaves the lock before the end of the scope.
    void Release() {
      if (mLock != nullptr) mLock->Leave();
      mLock = nullptr;
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

   private:
    Lock* mLock;
  };

  Lock mLock;
  GFixedSizePool* mPools[kMaxPoolSize + 1];
  void* mCache[kMaxCacheSize + 1];
  bool mCachingEnabled;
  bool mMemoryReleased;
  int mFreeCounter;
};

// Installed as the process's new-handler by GAllocator::Instance: frees the emergency reserve,
// signals "memory low", purges the caches and lets the failed request retry, or raises
// GMemoryException when nothing could be freed.
void GAllocatorOutOfMemoryHandler();

// Free physical memory of the machine in bytes (the platform body).
uint64_t GAvailablePhysicalMemory();
