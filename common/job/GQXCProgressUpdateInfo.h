#pragma once

#include <cstdint>

#include "base/string/GBuffer.h"

// How often the library processors report job progress to one progress view: after a change of
// this fraction of the job or after this many seconds. A negative fraction withdraws the view's
// request; the instance id names the view.
class GQXCProgressUpdateInfo {
 public:
  GQXCProgressUpdateInfo() = default;
  GQXCProgressUpdateInfo(double progressFraction, uint32_t timeInterval, const GBuffer& instanceID)
      : mProgressFraction(progressFraction), mTimeInterval(timeInterval), mInstanceID(instanceID) {}

  double GetProgressFraction() const { return mProgressFraction; }
  uint32_t GetTimeInterval() const { return mTimeInterval; }
  const GBuffer& GetInstanceID() const { return mInstanceID; }
  void SetProgressFraction(double fraction) { mProgressFraction = fraction; }
  void SetTimeInterval(uint32_t seconds) { mTimeInterval = seconds; }
  void SetInstanceID(const GBuffer& instanceID) { mInstanceID = instanceID; }

 private:
  // No request yet: below the -1.0 with which a view withdraws.
  double mProgressFraction = -2.0;
  uint32_t mTimeInterval = 0;
  GBuffer mInstanceID;
};
