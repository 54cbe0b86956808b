#include <gtest/gtest.h>

#include "base/locale/GBuiltInString.h"
#include "base/locale/GLocalization.h"
#include "common/job/GQXCJobData.h"
#include "common/job/GQXCJobStatus.h"
#include "common/testsupport/QXCTestSupport.h"

namespace {

void Expect(const GQXCJobData& d, const char* job, const char* folder, int step, int total, int progress, int info,
            int page, int pages) {
  EXPECT_EQ(job, Utf8(d.mJobName));
  EXPECT_EQ(folder, Utf8(d.mHotFolderName));
  EXPECT_EQ(step, d.mStep);
  EXPECT_EQ(total, d.mTotalSteps);
  EXPECT_EQ(progress, d.mProgress);
  EXPECT_EQ(info, d.mInfoID);
  EXPECT_EQ(page, d.mCurrentPage);
  EXPECT_EQ(pages, d.mTotalPages);
}

TEST(JobDataTest, MergeTakesOnlyTheSetMembersOfTheNewReport) {
  const GQXCJobData old(GString("job"), GString("folder"), 2, 5, 40, 41103015, 3, 10);
  Expect(GQXCJobData(old, GQXCJobData()), "job", "folder", 2, 5, 40, 41103015, 3, 10);

  const GQXCJobData partial(GString(), 3, 0, -2, -5, -2, -1);
  Expect(GQXCJobData(old, partial), "job", "folder", 3, 5, 40, 41103015, -2, 10);

  const GQXCJobData full(GString("other"), GString("f2"), 4, 6, 0, 7, 0, 0);
  Expect(GQXCJobData(old, full), "other", "f2", 4, 6, 0, 7, 0, 0);
}

TEST(JobDataTest, ProgressAndStepQueries) {
  GQXCJobData d;
  EXPECT_EQ(0, d.GetProgress());
  EXPECT_FALSE(d.HasProgress());
  EXPECT_FALSE(d.HasStep());
  EXPECT_FALSE(d.HasTotalSteps());
  d.mProgress = 0;
  d.mStep = 1;
  EXPECT_TRUE(d.HasProgress());
  EXPECT_TRUE(d.HasStep());
}

TEST(JobDataTest, InfoTextFillsThePageNumbers) {
  static const GBuiltInString kTexts[] = {{41103015, "Processing page %1 of %2"}, {41100001, "Saving"}};
  GLocalization::Init();
  GLocalization::RegisterStringTable("enUS", "WinAnsiEncoding", kTexts, 2, false);
  GString text("stale");
  GQXCJobData d(GString("job"), 1, 2, 50, -1, 3, 10);
  d.GetInfoText(text);
  EXPECT_TRUE(text.IsEmpty());
  d.mInfoID = GQXCJobData::kProcessingPageOfText;
  d.GetInfoText(text);
  EXPECT_EQ("Processing page 3 of 10", Utf8(text));
  d.mInfoID = 41100001;
  d.GetInfoText(text);
  EXPECT_EQ("Saving", Utf8(text));
}

TEST(JobStatusTest, AssignmentCopiesEveryField) {
  GQXCJobStatus s;
  EXPECT_EQ(-1, s.mPage);
  EXPECT_EQ(-1.0, s.mProgress);
  s.mJobID = 7;
  s.mJobName = GString("a.pdf");
  s.mStatus = GQXCJobStatus::kRejected;
  s.mProgress = 0.5;
  s.mStatusInfo.mResult = GPathName("/out/a.pdf");
  s.mStatusInfo.mNbFixes = 4;
  s.mStatusInfo.mProducer = GString("producer");
  s.mStatusInfo.mProcessorID = GBuffer("proc");
  s.mStatusInfo.mOriginalFileRemoved = 1;
  GQXCJobStatus copy;
  copy = s;
  EXPECT_EQ(7, copy.mJobID);
  EXPECT_EQ("a.pdf", Utf8(copy.mJobName));
  EXPECT_EQ(2, copy.mStatus);
  EXPECT_EQ(0.5, copy.mProgress);
  EXPECT_EQ("/out/a.pdf", Utf8(copy.mStatusInfo.mResult.GetInternalString()));
  EXPECT_EQ(4, copy.mStatusInfo.mNbFixes);
  EXPECT_EQ("producer", Utf8(copy.mStatusInfo.mProducer));
  EXPECT_EQ(s.mStatusInfo.mProcessorID.Length(), copy.mStatusInfo.mProcessorID.Length());
  EXPECT_EQ(1, copy.mStatusInfo.mOriginalFileRemoved);
}

}  // namespace

#include "common/job/GQXCJobInfo.h"

namespace {

TEST(JobInfoTest, CopyCarriesTheProcessingSettingsAndUserInformation) {
  GQXCJobInfo job;
  job.SetHotFolderID(GString("hf1"));
  job.SetFileToProcess(GPathName("/in/a.pdf"));
  job.SetJobID(12);
  job.SetLanguage(GString("deDE"));
  job.GetProcessData().SetSuccessOutputFolderPath(GPathName("/ok"));
  job.GetProcessData().AddActionList(GPathName("/fix.kfp"));
  job.GetUserInformation().SetUserInfoMessage(GString("hello"));
  const GQXCJobInfo copy(job);
  EXPECT_EQ("hf1", Utf8(copy.GetHotFolderID()));
  EXPECT_EQ("/in/a.pdf", Utf8(copy.GetFileToProcess().GetInternalString()));
  EXPECT_EQ(12, copy.GetJobID());
  EXPECT_EQ("deDE", Utf8(copy.GetLanguage()));
  EXPECT_EQ("/ok", Utf8(copy.GetFolderPath(GQXCDataBasic::kSuccessOutput).GetInternalString()));
  EXPECT_EQ(1, copy.GetActionLists().Count());
  EXPECT_EQ("hello", Utf8(copy.GetUserInfoMessage()));
}

TEST(JobInfoTest, OptimisedSaveUnlessDoNotOptimise) {
  GQXCJobInfo job;
  const struct {
    int32_t optimisation;
    bool optimised;
    bool web;
  } rows[] = {{0, true, true}, {1, true, false}, {2, false, false}};
  for (const auto& r : rows) {
    job.GetProcessData().SetOptimisation(r.optimisation);
    EXPECT_EQ(r.optimised, job.GetOptimizedSave()) << r.optimisation;
    EXPECT_EQ(r.web, job.IsOptimiseForWeb()) << r.optimisation;
  }
}

}  // namespace

#include "common/job/GQXCLogHistory.h"

namespace {

TEST(LogHistoryTest, CopyKeepsMessagesAndTables) {
  GQXCLogHistory h;
  EXPECT_EQ(0, h.mUniqueID);
  EXPECT_EQ(0, h.mSpecialEvents.Count());
  h.mInputFileName = GString("a.pdf");
  h.mPreflightStatus = GQXCDataString(41000001);
  h.mSpecialEvents.Append(GQXCLogHistory::MessagePair(GQXCDataString(1), GQXCDataString(2)));
  h.mErrorAndWarningsID.Append(40720002);
  h.mUniqueID = int64_t(1) << 40;
  GQXCLogHistory copy(h);
  GQXCLogHistory assigned;
  assigned = copy;
  for (const GQXCLogHistory* c : {&copy, &assigned}) {
    EXPECT_EQ("a.pdf", Utf8(c->mInputFileName));
    EXPECT_EQ(41000001, c->mPreflightStatus.GetStringID());
    ASSERT_EQ(1, c->mSpecialEvents.Count());
    EXPECT_EQ(2, c->mSpecialEvents[0].second.GetStringID());
    ASSERT_EQ(1, c->mErrorAndWarningsID.Count());
    EXPECT_EQ(int64_t(1) << 40, c->mUniqueID);
  }
}

TEST(LogHistoryTest, January1980AtNoon) {
  GDateTime d;
  GQXCLogHistory::SetDateToJanuary1980(d);
  EXPECT_EQ(1, d.GetDay());
  EXPECT_EQ(1, d.GetMonth());
  EXPECT_EQ(1980, d.GetYear());
  EXPECT_EQ(12, d.GetHour());
  EXPECT_EQ(0, d.GetMinute());
}

}  // namespace
