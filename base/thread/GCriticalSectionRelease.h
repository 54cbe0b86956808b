#pragma once

#include "base/thread/GCriticalSection.h"

// Leaves a critical section for the rest of a scope, however often the calling thread holds it,
// and enters it as often again at the end: a call that waits on another process must not keep
// the threads of this one waiting with it. Nothing happens when the thread does not hold it.
class GCriticalSectionRelease {
 public:
  explicit GCriticalSectionRelease(GCriticalSection& section)
      : mSection(section), mDepth(section.HeldByThisThread()) {
    for (unsigned i = 0; i < mDepth; ++i) mSection.Leave();
  }
  ~GCriticalSectionRelease() {
    for (unsigned i = 0; i < mDepth; ++i) mSection.Enter();
  }
  GCriticalSectionRelease(const GCriticalSectionRelease&) = delete;
  GCriticalSectionRelease& operator=(const GCriticalSectionRelease&) = delete;

 private:
  GCriticalSection& mSection;
  const unsigned mDepth;
};
