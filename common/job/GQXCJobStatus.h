#pragma once

#include <cstdint>

#include "base/string/GString.h"
#include "common/job/GQXCJobStatusInfo.h"

// One job's status as the engine and the monitor keep it. Fields stand in the order of the wire
// record; a new status has no page, total or progress yet (-1).
class GQXCJobStatus {
 public:
  // The values travel unchanged on the wire.
  enum Status : int32_t {
    kBeginOfList = 0,
    kAccepted = 1,
    kRejected = 2,
    kCrashed = 3,
    kJobDone = 4,
    kLibraryInitialising = 5,
    kProcessingDoc = 6,
    kProcessingPage = 7,
    kLibraryIdle = 8,
    kSavingPdfDocument = 9,
    kProcessingReport = 10,
    kSavingPdfReport = 11,
    kSavingXMLReport = 12,
    kExtractingReport = 13,
    kOther = 14,
    kUnknown = 15,
    kMailing = 16,
    kEndOfList = 17
  };

  GQXCJobStatus() = default;
  GQXCJobStatus(const GQXCJobStatus& other) = default;
  GQXCJobStatus& operator=(const GQXCJobStatus& other) = default;

  int32_t mJobID = 0;
  GString mJobName;
  int32_t mStatus = kBeginOfList;
  int32_t mPage = -1;
  int32_t mTotalPages = -1;
  double mProgress = -1.0;
  int32_t mStep = 0;
  int32_t mTotalSteps = 0;
  GQXCJobStatusInfo mStatusInfo;
};
