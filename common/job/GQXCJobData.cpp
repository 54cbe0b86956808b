/*
 * Fills a line of job progress, merges a newer report over an older one and turns the info id into
 * text. The constructors and the merge share the same markers for unset members.
 */
#include "common/job/GQXCJobData.h"

#include "base/locale/GLocalization.h"

// These are the values the merge takes as unset, so merging a default object over another changes
// nothing.
GQXCJobData::GQXCJobData()
    : mStep(0), mTotalSteps(0), mProgress(-1), mInfoID(-1), mCurrentPage(-1), mTotalPages(-1) {}

GQXCJobData::GQXCJobData(const GString& jobName, int32_t step, int32_t totalSteps, int32_t progress, int32_t infoID,
                         int32_t currentPage, int32_t totalPages)
    : GQXCJobData(jobName, GString(), step, totalSteps, progress, infoID, currentPage, totalPages) {}

GQXCJobData::GQXCJobData(const GString& jobName, const GString& hotFolderName, int32_t step, int32_t totalSteps,
                         int32_t progress, int32_t infoID, int32_t currentPage, int32_t totalPages)
    : mJobName(jobName),
      mHotFolderName(hotFolderName),
      mStep(step),
      mTotalSteps(totalSteps),
      mProgress(progress),
      mInfoID(infoID),
      mCurrentPage(currentPage),
      mTotalPages(totalPages) {}

// Older step 2 of 5 at progress 40, merged with a newer report that has just progress 60, gives
// step 2 of 5 at 60. Progress 0 counts as set, step 0 does not. For the pages -1 alone means
// unset.
GQXCJobData::GQXCJobData(const GQXCJobData& older, const GQXCJobData& newer)
    : mJobName(newer.mJobName.IsEmpty() ? older.mJobName : newer.mJobName),
      mHotFolderName(newer.mHotFolderName.IsEmpty() ? older.mHotFolderName : newer.mHotFolderName),
      mStep(newer.mStep == 0 ? older.mStep : newer.mStep),
      mTotalSteps(newer.mTotalSteps == 0 ? older.mTotalSteps : newer.mTotalSteps),
      mProgress(newer.mProgress < 0 ? older.mProgress : newer.mProgress),
      mInfoID(newer.mInfoID < 0 ? older.mInfoID : newer.mInfoID),
      mCurrentPage(newer.mCurrentPage == -1 ? older.mCurrentPage : newer.mCurrentPage),
      mTotalPages(newer.mTotalPages == -1 ? older.mTotalPages : newer.mTotalPages) {}

void GQXCJobData::GetInfoText(GString& text) const {
  text.Clear();
  if (mInfoID < 0) return;
  text = GLocalization::GetString(mInfoID);
  // Other texts are returned as they are, even if pages are known.
  if (mInfoID != kProcessingPageOfText) return;
  GString page;
  GString total;
  page.SetInt(mCurrentPage);
  total.SetInt(mTotalPages);
  // The text is both the pattern and the result.
  text.Format(page, total);
}
