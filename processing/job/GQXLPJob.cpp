/*
 * Carries a job and its message lists through copies and through the exchange with
 * GQXCValidateConfig. FromValidateConfig and CopyResultsTo mirror each other over four parts; the
 * network original is in neither, so a job built from a configuration starts with it empty.
 */
#include "processing/job/GQXLPJob.h"

#include "common/job/GQXCValidateConfig.h"

GQXLPJob::GQXLPJob(const GQXLPJob& other)
    : GQXCJobInfo(other), mJobIDText(other.mJobIDText), mNetworkOriginal(other.mNetworkOriginal) {
  mErrors.CopyFrom(other.mErrors);
  mWarnings.CopyFrom(other.mWarnings);
}

GQXLPJob& GQXLPJob::operator=(const GQXLPJob& other) {
  if (this == &other) return *this;
  GQXCJobInfo::operator=(other);
  mJobIDText = other.mJobIDText;
  mErrors.CopyFrom(other.mErrors);
  mWarnings.CopyFrom(other.mWarnings);
  mNetworkOriginal = other.mNetworkOriginal;
  return *this;
}

GQXLPJob GQXLPJob::FromValidateConfig(const GQXCValidateConfig& config) {
  GQXLPJob job(config.mJobInfo);
  job.mJobIDText = config.mJobID;
  job.mErrors.CopyFrom(config.mErrors);
  job.mWarnings.CopyFrom(config.mWarnings);
  return job;
}

void GQXLPJob::CopyResultsTo(GQXCValidateConfig& config) const {
  config.mJobID = mJobIDText;
  // Only the GQXCJobInfo base is handed over here.
  config.mJobInfo = *this;
  config.mErrors.CopyFrom(mErrors);
  config.mWarnings.CopyFrom(mWarnings);
}
