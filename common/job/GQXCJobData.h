#pragma once

#include <cstdint>

#include "base/string/GString.h"

// One line of job progress as the monitor shows it. A new report may leave members unset (empty
// text, step 0, negative progress or info id, page -1); merging keeps the old values for those.
class GQXCJobData {
 public:
  // The activity text whose "%1" and "%2" are the current and the total page.
  static constexpr int32_t kProcessingPageOfText = 41103015;

  GQXCJobData();
  GQXCJobData(const GString& jobName, int32_t step, int32_t totalSteps, int32_t progress, int32_t infoID,
              int32_t currentPage, int32_t totalPages);
  GQXCJobData(const GString& jobName, const GString& hotFolderName, int32_t step, int32_t totalSteps,
              int32_t progress, int32_t infoID, int32_t currentPage, int32_t totalPages);
  // Each member from newer unless newer leaves it unset.
  GQXCJobData(const GQXCJobData& older, const GQXCJobData& newer);
  GQXCJobData(const GQXCJobData& other) = default;
  GQXCJobData& operator=(const GQXCJobData& other) = default;

  bool HasStep() const { return mStep != 0; }
  bool HasTotalSteps() const { return mTotalSteps != 0; }
  bool HasProgress() const { return mProgress >= 0; }
  int32_t GetProgress() const { return mProgress < 0 ? 0 : mProgress; }
  // Empty while the info id is negative; else the localised text of the id.
  void GetInfoText(GString& text) const;

  GString mJobName;
  GString mHotFolderName;
  int32_t mStep;
  int32_t mTotalSteps;
  int32_t mProgress;
  int32_t mInfoID;
  int32_t mCurrentPage;
  int32_t mTotalPages;
};
