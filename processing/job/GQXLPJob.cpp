#include "processing/job/GQXLPJob.h"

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
