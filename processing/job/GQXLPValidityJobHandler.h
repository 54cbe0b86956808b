#pragma once

#include "base/container/GTable.h"
#include "processing/job/GQXLPJob.h"
#include "processing/job/GQXLPJobHandler.h"

// The job handler of the validity checker: configurations to validate wait in a queue, first in
// first out, and one job step validates and reports every one of them.
class GQXLPValidityJobHandler : public GQXLPJobHandler {
 public:
  GQXLPValidityJobHandler();
  ~GQXLPValidityJobHandler() override;

  bool AddJob(const GQXLPJob& job) override;
  bool HandleJob() override;
  // Whether the interface is a validity checker.
  bool CanAccept() override;
  bool HasJobs() override;
  void AbortJob(int32_t jobID) override;
  bool MustAbort() override;
  void Dump(GString& out) override;

 private:
  GTable<GQXLPJob> mJobs;
};
