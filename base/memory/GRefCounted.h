#pragma once

#include <atomic>
#include <cstdint>

// Shared objects whose holders may live in different threads: the count changes atomically and
// Release deletes the object when it reaches 0. A new object starts at 0; its first holder takes
// the first reference.
class GRefCounted {
 public:
  GRefCounted() : mRefCount(0) {}
  GRefCounted(const GRefCounted&) = delete;
  GRefCounted& operator=(const GRefCounted&) = delete;
  virtual ~GRefCounted() = default;

  void AddRef() { mRefCount.fetch_add(1, std::memory_order_relaxed); }
  void Release() {
    if (mRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  int32_t RefCount() const { return mRefCount.load(std::memory_order_relaxed); }

 private:
  std::atomic<int32_t> mRefCount;
};
