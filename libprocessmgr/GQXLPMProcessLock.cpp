/*
 * Counts each thread's holds of the process critical section, so that all can be released and
 * retaken.
 */
#include "libprocessmgr/GQXLPMProcessLock.h"

#include "base/thread/GCriticalSection.h"
#include "server/GQXCMainLoop.h"

namespace {

thread_local unsigned tDepth = 0;

}  // namespace

GQXLPMProcessLock::GQXLPMProcessLock() {
  GetProcessCriticalSection().Enter();
  ++tDepth;
}

GQXLPMProcessLock::~GQXLPMProcessLock() {
  --tDepth;
  GetProcessCriticalSection().Leave();
}

GQXLPMProcessUnlock::GQXLPMProcessUnlock() : mDepth(tDepth) {
  for (unsigned i = 0; i < mDepth; ++i) GetProcessCriticalSection().Leave();
  // After two holds mDepth keeps 2, while the zero makes a nested unlock leave nothing.
  tDepth = 0;
}

GQXLPMProcessUnlock::~GQXLPMProcessUnlock() {
  for (unsigned i = 0; i < mDepth; ++i) GetProcessCriticalSection().Enter();
  tDepth = mDepth;
}
