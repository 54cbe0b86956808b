#pragma once

// The manager's hold of the process lock: its main pass and its served operations take the lock
// through this, which counts the holds of each thread, so that a call into another process can
// leave the lock for its time (GQXLPMProcessUnlock) and take it again as often afterwards.
class GQXLPMProcessLock {
 public:
  GQXLPMProcessLock();
  ~GQXLPMProcessLock();
  GQXLPMProcessLock(const GQXLPMProcessLock&) = delete;
  GQXLPMProcessLock& operator=(const GQXLPMProcessLock&) = delete;
};

// Leaves the holds this thread took through GQXLPMProcessLock for the rest of a scope: a
// processor that does not answer (stopped, starved) then holds up only the calling thread, never
// the main pass or the jobs the other threads place. Nothing happens on a thread without a hold.
class GQXLPMProcessUnlock {
 public:
  GQXLPMProcessUnlock();
  ~GQXLPMProcessUnlock();
  GQXLPMProcessUnlock(const GQXLPMProcessUnlock&) = delete;
  GQXLPMProcessUnlock& operator=(const GQXLPMProcessUnlock&) = delete;

 private:
  const unsigned mDepth;
};
