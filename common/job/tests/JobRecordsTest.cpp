/*
 * Pins down the records that carry a job's settings, progress and outcome. The progress tests
 * merge reports, query them and turn them into text; the others check default values and that
 * copies are complete and independent. Records are built afresh in each test, but the text test
 * also relies on strings registered with GLocalization.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/locale/GBuiltInString.h"
#include "base/locale/GLocalization.h"
#include "common/job/GQXCJobData.h"
#include "common/job/GQXCJobStatus.h"
#include "testing/QXCTestSupport.h"

namespace {

// Compares the merged record member by member. A mismatch is reported at the line in here, so the
// differing values have to tell which call failed.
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

// The first argument of the merging constructor is the older report, the second the newer one that
// overrides it.
TEST(JobDataTest, MergeTakesOnlyTheSetMembersOfTheNewReport) {
  const GQXCJobData old(GString("job"), GString("folder"), 2, 5, 40, 41103015, 3, 10);
  // A default report has nothing set, so the merge gives back the old values unchanged.
  Expect(GQXCJobData(old, GQXCJobData()), "job", "folder", 2, 5, 40, 41103015, 3, 10);

  // The empty name, total steps 0, progress -2, info -5 and total pages -1 count as not set, so
  // the old values stay. Step 3 is taken, and so is page -2: for the current page a negative
  // number can be a value of its own.
  const GQXCJobData partial(GString(), 3, 0, -2, -5, -2, -1);
  Expect(GQXCJobData(old, partial), "job", "folder", 3, 5, 40, 41103015, -2, 10);

  // Progress, page and total pages of 0 are taken as real values, unlike the total steps of 0 in
  // the case before.
  const GQXCJobData full(GString("other"), GString("f2"), 4, 6, 0, 7, 0, 0);
  Expect(GQXCJobData(old, full), "other", "f2", 4, 6, 0, 7, 0, 0);
}

TEST(JobDataTest, ProgressAndStepQueries) {
  GQXCJobData d;
  // GetProgress answers 0 even when nothing was reported, so HasProgress is needed to tell that
  // from a job at 0.
  EXPECT_EQ(0, d.GetProgress());
  EXPECT_FALSE(d.HasProgress());
  EXPECT_FALSE(d.HasStep());
  EXPECT_FALSE(d.HasTotalSteps());
  // Zero is a reported progress; the first step, in contrast, is numbered 1.
  d.mProgress = 0;
  d.mStep = 1;
  EXPECT_TRUE(d.HasProgress());
  EXPECT_TRUE(d.HasStep());
}

TEST(JobDataTest, InfoTextFillsThePageNumbers) {
  // The page text comes from the common layer's own table.
  qxctest::UseEnglishTexts();
  static const GBuiltInString kTexts[] = {{41100001, "Saving"}};
  GLocalization::RegisterStringTable("enUS", "WinAnsiEncoding", kTexts, 1, false);
  // Starts with text in it to show that GetInfoText clears the string when there is nothing to
  // say.
  GString text("stale");
  // The fifth argument, -1, is the info id, so this report has page numbers but no message yet.
  GQXCJobData d(GString("job"), 1, 2, 50, -1, 3, 10);
  d.GetInfoText(text);
  EXPECT_TRUE(text.IsEmpty());
  d.mInfoID = GQXCJobData::kProcessingPageOfText;
  d.GetInfoText(text);
  EXPECT_EQ("Processing page 3 of 10", Utf8(text));
  // The page numbers are still set, yet this text has no place for them and comes out as
  // registered.
  d.mInfoID = 41100001;
  d.GetInfoText(text);
  EXPECT_EQ("Saving", Utf8(text));
}

// Checks the defaults first, then gives many fields values that differ from them, so that a field
// lost in the assignment would show up as its default.
TEST(JobStatusTest, DefaultsMeanNothingReportedAndAssignmentCopiesEveryField) {
  GQXCJobStatus s;
  EXPECT_EQ(0, s.mJobID);
  EXPECT_TRUE(s.mJobName.IsEmpty());
  EXPECT_EQ(GQXCJobStatus::kBeginOfList, s.mStatus);
  EXPECT_EQ(-1, s.mPage);
  EXPECT_EQ(-1, s.mTotalPages);
  EXPECT_EQ(-1.0, s.mProgress);
  EXPECT_EQ(0, s.mStep);
  EXPECT_EQ(0, s.mTotalSteps);
  const GQXCJobStatusInfo& i = s.mStatusInfo;
  EXPECT_EQ(GQXCJobStatusInfo::kLatent, i.mProcessIsSuccess);
  EXPECT_EQ(GQXCJobStatusInfo::kSettingConfig, i.mProgressStep);
  // The lists here and below name the fields by hand; a new field goes unchecked until it is
  // added.
  for (const GPathName* p : {&i.mOriginal, &i.mOriginalParent, &i.mResult, &i.mResultParent, &i.mResultTemp,
                             &i.mReportPDF, &i.mReportPDFTemp, &i.mReportXML, &i.mReportParent}) {
    EXPECT_TRUE(p->GetInternalString().IsEmpty());
  }
  EXPECT_FALSE(i.mNonPDF);
  // Minus one means not reported; a 0 here would read as a document without errors or pages.
  for (int32_t n : {i.mNbErrors, i.mNbWarnings, i.mNbFixes, i.mNbFailures, i.mNbNonCritFailures, i.mNbPages,
                    i.mMajorPDFVersion, i.mMinorPDFVersion}) {
    EXPECT_EQ(-1, n);
  }
  for (const GString* t : {&i.mTitle, &i.mAuthor, &i.mSubject, &i.mKeywords, &i.mCreator, &i.mProducer,
                           &i.mLastErrorDescription}) {
    EXPECT_TRUE(t->IsEmpty());
  }
  EXPECT_EQ(GQXCJobStatusInfo::kNotInitialized, i.mPreflightStatus);
  EXPECT_EQ(0, i.mLibraryError);
  EXPECT_EQ(0, i.mProcessorID.Length());
  EXPECT_FALSE(i.mOriginalFileRemoved);

  s.mJobID = 7;
  s.mJobName = GString("a.pdf");
  s.mStatus = GQXCJobStatus::kProcessingPage;
  s.mPage = 3;
  s.mTotalPages = 10;
  s.mProgress = 0.5;
  s.mStep = 2;
  s.mTotalSteps = 5;
  GQXCJobStatusInfo& w = s.mStatusInfo;
  w.mProcessIsSuccess = GQXCJobStatusInfo::kOn;
  w.mProgressStep = GQXCJobStatusInfo::kMovingOriginal;
  w.mOriginal = GPathName("/in/a.pdf");
  w.mReportParent = GPathName("/reports");
  w.mNonPDF = true;
  w.mNbErrors = 1;
  w.mNbPages = 12;
  w.mProducer = GString("producer");
  w.mMinorPDFVersion = 7;
  w.mPreflightStatus = GQXCJobStatusInfo::kTampered;
  w.mLibraryError = 42;
  w.mLastErrorDescription = GString("broken xref");
  w.mProcessorID = GBuffer("proc");
  w.mOriginalFileRemoved = true;

  // Constructed first and assigned afterwards, so that operator= is used and not the copy
  // constructor.
  GQXCJobStatus copy;
  copy = s;
  // The copy stands on its own: changing the source afterwards leaves it as it was.
  s.mJobName = GString("other");
  // Text, path and buffer are the members that could share storage between source and copy, so one
  // of each is changed.
  s.mStatusInfo.mOriginal = GPathName("/elsewhere");
  s.mStatusInfo.mProcessorID = GBuffer("x");
  EXPECT_EQ(7, copy.mJobID);
  EXPECT_EQ("a.pdf", Utf8(copy.mJobName));
  // The number 7 is kProcessingPage. Written out, as are the 2, 6 and 5 further down, it also
  // fails when an enum value is renumbered, which would change the wire.
  EXPECT_EQ(7, copy.mStatus);
  EXPECT_EQ(3, copy.mPage);
  EXPECT_EQ(10, copy.mTotalPages);
  EXPECT_EQ(0.5, copy.mProgress);
  EXPECT_EQ(2, copy.mStep);
  EXPECT_EQ(5, copy.mTotalSteps);
  const GQXCJobStatusInfo& c = copy.mStatusInfo;
  EXPECT_EQ(2, c.mProcessIsSuccess);
  EXPECT_EQ(6, c.mProgressStep);
  EXPECT_EQ("/in/a.pdf", Utf8(c.mOriginal.GetInternalString()));
  EXPECT_EQ("/reports", Utf8(c.mReportParent.GetInternalString()));
  EXPECT_TRUE(c.mNonPDF);
  EXPECT_EQ(1, c.mNbErrors);
  EXPECT_EQ(12, c.mNbPages);
  // Never set in the source, so the copy must carry the default as well.
  EXPECT_EQ(-1, c.mNbWarnings);
  EXPECT_EQ("producer", Utf8(c.mProducer));
  EXPECT_EQ(7, c.mMinorPDFVersion);
  EXPECT_EQ(5, c.mPreflightStatus);
  EXPECT_EQ(42, c.mLibraryError);
  EXPECT_EQ("broken xref", Utf8(c.mLastErrorDescription));
  // Building the string from a bare pointer needs a zero byte after the four letters in the
  // buffer.
  EXPECT_EQ("proc", std::string(c.mProcessorID.Data()));
  EXPECT_TRUE(c.mOriginalFileRemoved);
}

}  // namespace

#include "common/job/GQXCJobInfo.h"

namespace {

// Fills the job through its own setters and through the two nested records, then reads the copy
// mostly through the job's shortcuts, so the forwarding is checked too.
TEST(JobInfoTest, CopyCarriesTheProcessingSettingsAndUserInformation) {
  GQXCJobInfo job;
  job.SetHotFolderID(GString("hf1"));
  job.SetFileToProcess(GPathName("/in/a.pdf"));
  job.SetJobID(12);
  job.SetLanguage(GString("deDE"));
  // Sets the same folder that is read back below by its type, kSuccessOutput.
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
  // The bare numbers stand for the optimisation settings: 0 for the web, 1 optimised, 2 not
  // optimised.
  const struct {
    int32_t optimisation;
    bool optimised;
    bool web;
  } rows[] = {{0, true, true}, {1, true, false}, {2, false, false}};
  for (const auto& r : rows) {
    // One job serves all rows, so both queries must follow the current setting and keep nothing
    // from the row before.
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
  // Too large for 32 bits, so a narrowing on the way would lose it.
  h.mUniqueID = int64_t(1) << 40;
  GQXCLogHistory copy(h);
  GQXCLogHistory assigned;
  // Assigned from the copy and not from the source, so a value lost in the first step is missing
  // in both.
  assigned = copy;
  for (const GQXCLogHistory* c : {&copy, &assigned}) {
    EXPECT_EQ("a.pdf", Utf8(c->mInputFileName));
    EXPECT_EQ(41000001, c->mPreflightStatus.GetStringID());
    // Asserts rather than expects, so that element 0 of an empty table is not read afterwards.
    ASSERT_EQ(1, c->mSpecialEvents.Count());
    EXPECT_EQ(2, c->mSpecialEvents[0].second.GetStringID());
    ASSERT_EQ(1, c->mErrorAndWarningsID.Count());
    EXPECT_EQ(int64_t(1) << 40, c->mUniqueID);
  }
}

// Reads the fields back by name, which settles the order of the arguments that
// SetDateToJanuary1980 passes on, save for day and month, both 1.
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
