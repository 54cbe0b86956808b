#pragma once

#include <cstdint>

#include "base/path/GPathName.h"

class GString;
class GQXLPJob;

// Between the served operations of a processor, which hand over jobs on connection threads, and
// the processing interface, which runs them on the main thread. The handler's shared state is
// guarded by the process's global lock, taken only around copies and flag changes, never around
// a library call, so that a status request or an abort is answered while a job runs.
class GQXLPJobHandler {
 public:
  GQXLPJobHandler() = default;
  GQXLPJobHandler(const GQXLPJobHandler&) = delete;
  GQXLPJobHandler& operator=(const GQXLPJobHandler&) = delete;
  virtual ~GQXLPJobHandler();

  // Writes the job log entry; always true. The derived handlers take the job after it.
  virtual bool AddJob(const GQXLPJob& job);
  // Runs what was handed over; true when there was work.
  virtual bool HandleJob() = 0;
  virtual bool CanAccept() = 0;
  virtual bool HasJobs() = 0;
  // 0 means whatever job is held.
  virtual void AbortJob(int32_t jobID) = 0;
  virtual bool MustAbort() = 0;
  // Appends the handler's state to the text, one item a line.
  virtual void Dump(GString& out) = 0;

  // Empty: no job log.
  void SetJobLogFolder(const GPathName& folder) { mJobLogFolder = folder; }
  const GPathName& GetJobLogFolder() const { return mJobLogFolder; }

 protected:
  // The process's global lock; taken for a scope through GQXLPJobHandlerLock.
  static void LockLPJobHandlers();
  static void UnlockLPJobHandlers();
  friend class GQXLPJobHandlerLock;

 private:
  GPathName mJobLogFolder;
};

