/*
 * Serves small blocks from one pool per size, medium ones from lists of freed blocks, and the rest
 * from the heap. Free returns a block to the same place by its size, which is all it has to go by.
 * One re-entrant spin lock guards pools and lists; Allocate and Free let go of it before they call
 * the heap. When memory runs out, the new-handler gives up a reserve, empties the lists and pools,
 * and either lets the allocation try again or throws.
 */
#include "base/memory/GAllocator.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

#include "base/error/GException.h"
#include "base/memory/GFixedSizePool.h"
#include "base/memory/GMemoryPoisoning.h"

namespace {
GAllocator* sInstance = nullptr;
void* sEmergencyReserve = nullptr;
std::new_handler sPreviousHandler = nullptr;
// Entries into the out-of-memory handler still allowed. At 1 the first gets in and a nested one is
// turned away.
int sHandlerActivations = 1;
GAllocator::MemoryLowHook sMemoryLowHook = nullptr;
GAllocator::HeapAllocFn sHeapAlloc = &std::malloc;
GAllocator::HeapFreeFn sHeapFree = &std::free;
GAllocator::AvailableMemoryFn sAvailableMemory = &GAvailablePhysicalMemory;
}  // namespace

namespace {
// Its address, not its value, identifies the running thread.
thread_local char tThreadTag;
thread_local GAllocator::FailFastHandler tFailFastHandler = nullptr;
}  // namespace

void GAllocator::Lock::Enter() {
  const void* self = &tThreadTag;
  // A relaxed read is enough: no other thread stores this thread's tag, so a match means the lock
  // is already held here.
  if (mOwner.load(std::memory_order_relaxed) == self) {
    ++mDepth;
    return;
  }
  for (int spins = 0;; ++spins) {
    // Set anew in each round, because a failed exchange overwrites it with the current owner.
    const void* expected = nullptr;
    if (mOwner.compare_exchange_weak(expected, self, std::memory_order_acquire, std::memory_order_relaxed)) break;
    if (spins >= 64) std::this_thread::yield();
  }
  mDepth = 1;
}

GAllocator& GAllocator::Instance() {
  if (sInstance == nullptr) {
    // Placement into static storage: the allocator lives until the process ends and must not
    // depend on the order of static destructors.
    alignas(GAllocator) static unsigned char storage[sizeof(GAllocator)];
    sInstance = new (storage) GAllocator();
  }
  return *sInstance;
}

// The counter starts at its limit, so the first Free of a block too large for the pools checks the
// memory and decides on caching. Until then caching is off.
GAllocator::GAllocator() : mCachingEnabled(false), mMemoryReleased(false), mFreeCounter(kFreesPerMemoryCheck) {
  std::memset(mPools, 0, sizeof mPools);
  std::memset(mCache, 0, sizeof mCache);
  // The array is indexed by size in bytes and filled at multiples of four, so a size class has to
  // be one of those.
  for (int size = 4; size <= kMaxPoolSize; size += 4) mPools[size] = new GFixedSizePool(size);
  sEmergencyReserve = std::malloc(kEmergencyReserveBytes);
  sPreviousHandler = std::set_new_handler(&GAllocatorOutOfMemoryHandler);
}

// Works like operator new: while the heap fails, call the handler and try again. The loop ends
// with a block or an exception, and the handler is fetched each time because it may have been
// replaced.
void* GAllocator::HeapAllocate(size_t size) {
  for (;;) {
    void* block = sHeapAlloc(size);
    if (block != nullptr) return block;
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw GMemoryException();
    handler();
  }
}

void GAllocator::HeapFree(void* block) { sHeapFree(block); }

void* GAllocator::Allocate(size_t size) {
  size_t sizeClass = SizeClass(size);
  {
    Guard lock(mLock);
    if (sizeClass <= kMaxPoolSize) return mPools[sizeClass]->Allocate();
    if (sizeClass <= kMaxCacheSize) {
      void* block = mCache[sizeClass];
      if (block != nullptr) {
        // The link to the next block lies in the block's first bytes, so the block is made
        // accessible before it is taken off the list.
        GUnpoisonMemory(block, sizeClass);
        std::memcpy(&mCache[sizeClass], block, sizeof(void*));
        return block;
      }
    }
  }
  // The heap has its own locking: threads that wait for this lock spin, and must not spin while
  // one of them is in the heap.
  return HeapAllocate(sizeClass <= kMaxCacheSize ? sizeClass : size);
}

// The size must fall in the same class as at allocation, or the block ends up in the wrong pool or
// list.
void GAllocator::Free(void* block, size_t size) {
  if (block == nullptr) return;
  size_t sizeClass = SizeClass(size);
  Guard lock(mLock);
  if (sizeClass <= kMaxPoolSize) {
    mPools[sizeClass]->Free(block);
    return;
  }
  if (++mFreeCounter > kFreesPerMemoryCheck) {
    mFreeCounter = 0;
    // Runs with the lock held; Purge takes it again, which the re-entrant lock permits.
    CheckMemory();
  }
  if (sizeClass <= kMaxCacheSize && mCachingEnabled) {
    std::memcpy(block, &mCache[sizeClass], sizeof(void*));
    // The link stays addressable: the leak checker follows no pointer stored in poisoned memory,
    // and would report every cached block behind the first as lost.
    GPoisonMemory(static_cast<char*>(block) + sizeof(void*), sizeClass - sizeof(void*));
    mCache[sizeClass] = block;
    return;
  }
  lock.Release();
  HeapFree(block);
}

// With enough memory, freed blocks are kept. Otherwise up to 10000 are released and caching stops;
// blocks left in the lists are still handed out by Allocate.
void GAllocator::CheckMemory() {
  if (sAvailableMemory() >= kLowMemoryThreshold) {
    mCachingEnabled = true;
  } else {
    Purge(10000);
    mCachingEnabled = false;
  }
}

// Releases cached blocks from the largest size down, then empty pool chunks, and returns the bytes
// released. A positive n limits the number of blocks, -1 lifts the limit. With n = 2 and three
// blocks of the largest size, two are released and the pools are not touched.
int64_t GAllocator::Purge(int64_t n) {
  Guard lock(mLock);
  int64_t released = 0;
  for (int size = kMaxCacheSize; size >= 0; --size) {
    while (mCache[size] != nullptr) {
      void* block = mCache[size];
      GUnpoisonMemory(block, size);
      std::memcpy(&mCache[size], block, sizeof(void*));
      HeapFree(block);
      released += size;
      if (n != -1 && --n == 0) return released;
    }
  }
  for (int size = 4; size <= kMaxPoolSize; size += 4) released += mPools[size]->ReleaseEmptyChunks();
  return released;
}

int64_t GAllocator::Trim() {
  Guard lock(mLock);
  return Purge(1000);
}

bool GAllocator::HasEmergencyReserve() { return sEmergencyReserve != nullptr; }

void GAllocator::SetMemoryLowHook(MemoryLowHook hook) { sMemoryLowHook = hook; }

// A null pointer restores the C function. Blocks already allocated go to the new free function
// too, so it must be able to take them.
void GAllocator::SetHeapFunctions(HeapAllocFn alloc, HeapFreeFn free) {
  sHeapAlloc = alloc != nullptr ? alloc : &std::malloc;
  sHeapFree = free != nullptr ? free : &std::free;
}

void GAllocator::SetAvailableMemoryProbe(AvailableMemoryFn probe) {
  sAvailableMemory = probe != nullptr ? probe : &GAvailablePhysicalMemory;
}

// Returns the old handler so that the caller can put it back. The setting affects the calling
// thread alone.
GAllocator::FailFastHandler GAllocator::SetThreadFailFastHandler(FailFastHandler handler) {
  FailFastHandler previous = tFailFastHandler;
  tFailFastHandler = handler;
  return previous;
}

void GAllocatorOutOfMemoryHandler() {
  if (tFailFastHandler != nullptr) tFailFastHandler();
  // An allocation that fails inside the handler arrives here again, brings the count to -1 and
  // throws instead of recursing.
  if (--sHandlerActivations < 0) {
    ++sHandlerActivations;
    throw GMemoryException();
  }
  try {
    if (sEmergencyReserve != nullptr) {
      // Given up first, so that the hook below has some memory to work with.
      std::free(sEmergencyReserve);
      sEmergencyReserve = nullptr;
    }
    GAllocator& allocator = GAllocator::Instance();
    {
      GAllocator::Guard lock(allocator.mLock);
      allocator.mMemoryReleased = false;
    }
    bool payload = false;
    if (sMemoryLowHook != nullptr) sMemoryLowHook(&payload);
    int64_t released = allocator.Purge(-1);
    {
      GAllocator::Guard lock(allocator.mLock);
      if (released > 0) allocator.mMemoryReleased = true;
    }
    if (sPreviousHandler != nullptr) sPreviousHandler();
    // Returning makes HeapAllocate try again, so without released memory it has to throw, or the
    // two would loop forever.
    if (!allocator.mMemoryReleased) throw GMemoryException();
    // Refills the reserve for the next shortage. This may fail, and HasEmergencyReserve then
    // reports false.
    sEmergencyReserve = std::malloc(GAllocator::kEmergencyReserveBytes);
  } catch (...) {
    ++sHandlerActivations;
    throw;
  }
  ++sHandlerActivations;
}

void* GAlloc(size_t size) { return GAllocator::Instance().Allocate(size); }
void GFree(void* block, size_t size) { GAllocator::Instance().Free(block, size); }
