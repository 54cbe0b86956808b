#pragma once

#include <atomic>

#include "common/job/GQXCProgressUpdateInfo.h"
#include "processing/job/GQXLPJob.h"
#include "processing/job/GQXLPJobHandler.h"

// The job handler of a processing instance: it holds at most one job, which the main thread runs
// through the interface and reports through the messenger.
class GQXLPProccessJobHandler : public GQXLPJobHandler {
 public:
  GQXLPProccessJobHandler();
  ~GQXLPProccessJobHandler() override;

  // False, with nothing logged, while a job is held.
  bool AddJob(const GQXLPJob& job) override;
  bool HandleJob() override;
  // No job held, not a validity checker, and the layer Idle (library initialised, not busy).
  bool CanAccept() override;
  bool HasJobs() override;
  void AbortJob(int32_t jobID) override;
  bool MustAbort() override;
  void Dump(GString& out) override;

 private:
  std::atomic<bool> mHasReceivedJob;
  std::atomic<bool> mMustAbort;
  GQXLPJob mCurrentJobInfo;
  GQXCProgressUpdateInfo mProgressUpdateInfo;
};
