#pragma once

#include <cstdint>

#include "base/string/GString.h"
#include "common/job/GQXCJobStatusInfo.h"

// One job's status as the engine and the monitor keep it. Fields stand in the order of the wire
// record; a new status has no page, total or progress yet (-1).
class GQXCJobStatus {
 public:
  enum Status : int32_t { kAccepted = 1, kRejected = 2 };

  GQXCJobStatus() = default;
  GQXCJobStatus(const GQXCJobStatus& other) = default;
  GQXCJobStatus& operator=(const GQXCJobStatus& other) = default;

  int32_t mJobID = 0;
  GString mJobName;
  int32_t mStatus = 0;
  int32_t mPage = -1;
  int32_t mTotalPages = -1;
  double mProgress = -1.0;
  int32_t mStep = 0;
  int32_t mTotalSteps = 0;
  GQXCJobStatusInfo mStatusInfo;
};
