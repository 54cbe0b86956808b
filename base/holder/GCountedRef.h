#pragma once

#include <cstdint>
#include <new>

#include "base/memory/GAlloc.h"

// A shared holder: every copy shares one counter block (taken from the base library's allocator)
// that holds the object and the number of holders; the last holder deletes the object. The count
// is a plain integer: an object and all of its holders belong to one thread at a time. A holder
// is bitwise movable, so tables and hash tables may keep it.
template <class T>
class GCountedRef {
 public:
  GCountedRef() : mCounter(nullptr) {}
  explicit GCountedRef(T* object) : mCounter(nullptr) { Hold(object); }
  GCountedRef(const GCountedRef& other) : mCounter(other.mCounter) {
    if (mCounter != nullptr) ++mCounter->mCount;
  }
  GCountedRef(GCountedRef&& other) noexcept : mCounter(other.mCounter) { other.mCounter = nullptr; }
  ~GCountedRef() { Release(); }

  GCountedRef& operator=(const GCountedRef& other) {
    if (mCounter != other.mCounter) {
      Counter* taken = other.mCounter;
      if (taken != nullptr) ++taken->mCount;
      Release();
      mCounter = taken;
    }
    return *this;
  }
  GCountedRef& operator=(GCountedRef&& other) noexcept {
    if (this != &other) {
      Release();
      mCounter = other.mCounter;
      other.mCounter = nullptr;
    }
    return *this;
  }

  // Drops this holder's share; the last share deletes the object and the counter block. The
  // holder is empty afterwards.
  void Release() {
    Counter* counter = mCounter;
    if (counter == nullptr) return;
    mCounter = nullptr;
    if (--counter->mCount <= 0) {
      T* object = counter->mObject;
      GFree(counter, sizeof(Counter));
      delete object;
    }
  }

  // Releases the held object and holds the new one (null leaves the holder empty). Resetting to
  // the object already held changes nothing: a second counter block for one object would delete
  // it twice.
  void Reset(T* object) {
    if (mCounter != nullptr && mCounter->mObject == object) return;
    Release();
    Hold(object);
  }

  T* Get() const { return mCounter != nullptr ? mCounter->mObject : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return mCounter != nullptr; }
  bool IsEmpty() const { return mCounter == nullptr; }
  // Number of holders sharing the object; 0 for an empty holder.
  int32_t UseCount() const { return mCounter != nullptr ? mCounter->mCount : 0; }

  bool operator==(const GCountedRef& other) const { return Get() == other.Get(); }
  bool operator!=(const GCountedRef& other) const { return Get() != other.Get(); }

 private:
  struct Counter {
    T* mObject;
    int32_t mCount;
  };

  void Hold(T* object) {
    if (object == nullptr) return;
    void* block;
    try {
      block = GAlloc(sizeof(Counter));
    } catch (...) {
      // The holder took the object over: without a counter block nobody else would delete it.
      delete object;
      throw;
    }
    mCounter = new (block) Counter{object, 1};
  }

  Counter* mCounter;
};
