#pragma once

#include "base/thread/GCriticalSection.h"

// Holds a critical section for the rest of a scope and leaves it on every way out. Unlock leaves
// it early; the destructor then does not leave it a second time.
class GCriticalSectionLock {
 public:
  explicit GCriticalSectionLock(GCriticalSection& section) : mSection(&section), mHeld(0) {
    mSection->Enter();
    mHeld = 1;
  }
  ~GCriticalSectionLock() { Unlock(); }
  GCriticalSectionLock(const GCriticalSectionLock&) = delete;
  GCriticalSectionLock& operator=(const GCriticalSectionLock&) = delete;

  void Unlock() {
    if (mHeld) {
      mHeld = 0;
      mSection->Leave();
    }
  }
  bool IsHeld() const { return mHeld != 0; }

 private:
  GCriticalSection* mSection;
  unsigned char mHeld;
};
