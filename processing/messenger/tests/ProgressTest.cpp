#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/job/GQXCJobStatus.h"
#include "processing/library/PdfLibConfiguration.h"
#include "processing/library/PdfLibDocument.h"
#include "processing/testing/LibraryTestSupport.h"
#include "processing/messenger/GQXLPLayerHooks.h"
#include "processing/messenger/GQXLPMessenger.h"
#include "processing/messenger/GQXLPProgress.h"

namespace {

// The job statuses the progress reports send.
class RecordingMessenger : public GQXLPMessenger {
 public:
  explicit RecordingMessenger(std::vector<GQXCJobStatus>& sent) : mSent(sent) {}
  void SendJobStatus(const GQXCJobStatus& status) override { mSent.push_back(status); }
  void SendConfigurationStatus(const GQXLPJob&) override {}
  void SendProcessorStatus() override {}
  void SendSettingUpdateRequest(const GQXCSetting&) override {}
  void LogEvent(const GQXCDataString&) override {}

 private:
  std::vector<GQXCJobStatus>& mSent;
};

// A clock the test moves; each reading may also move it on by a step. The library calls back on
// the thread that processes, the test's own.
double gNow = 0.0;
double gStepPerReading = 0.0;
double TestClock() {
  const double now = gNow;
  gNow += gStepPerReading;
  return now;
}

int32_t gJobID = 0;
bool gMustAbort = false;
int32_t CurrentJob() { return gJobID; }
bool MustAbort() { return gMustAbort; }

class ProgressTest : public lptest::LibraryTest {
 protected:
  void SetUp() override {
    lptest::LibraryTest::SetUp();
    gNow = 100.0;
    gStepPerReading = 0.0;
    gJobID = 31;
    gMustAbort = false;
    SetLPProgressClock(&TestClock);
    ResetLPProgressReports();
    GQXLPLayerHooks hooks;
    hooks.mCurrentJobID = &CurrentJob;
    hooks.mMustAbort = &MustAbort;
    SetLPLayerHooks(hooks);
    SetLPMessenger(new RecordingMessenger(mSent));
    GQXLPSetProgressFraction(0.1);
    ASSERT_EQ(0, RegisterLPProgressCallback());
  }
  void TearDown() override {
    RemoveLPProgressCallback();
    SetLPMessenger(nullptr);
    SetLPLayerHooks(GQXLPLayerHooks());
    SetLPProgressClock(nullptr);
    // Back to the start value, which no in-range value leaves by the setter's rule.
    GQXLPSetProgressFraction(2.0);
    lptest::LibraryTest::TearDown();
  }

  // One call of the library, a given time after the registration.
  int32_t CallAt(double seconds, double fraction, int32_t kind, int32_t page = 1, int32_t pages = 4) {
    gNow = 100.0 + seconds;
    CQL_ProgressRecord record{static_cast<int32_t>(sizeof(CQL_ProgressRecord)), kind, page, pages};
    return LPProgressCallback(fraction, &record);
  }
  std::vector<double> SentProgress() const {
    std::vector<double> progress;
    for (const GQXCJobStatus& s : mSent) progress.push_back(s.mProgress);
    return progress;
  }

  std::vector<GQXCJobStatus> mSent;
};

TEST_F(ProgressTest, OnlyNewsAtMostOnceASecondIsSent) {
  EXPECT_EQ(0, CallAt(1.0, 0.01, CQL_PROGRESS_PAGE));     // not more than a second yet
  EXPECT_EQ(0, CallAt(1.5, 0.05, CQL_PROGRESS_PAGE, 2));  // a new status value
  EXPECT_EQ(0, CallAt(2.0, 0.40, CQL_PROGRESS_PAGE));     // within the second after the last look
  EXPECT_EQ(0, CallAt(2.6, 0.12, CQL_PROGRESS_PAGE));     // advanced by less than the fraction
  EXPECT_EQ(0, CallAt(3.7, 0.25, CQL_PROGRESS_PAGE, 3));  // advanced by more
  EXPECT_EQ((std::vector<double>{0.05, 0.25}), SentProgress());
  ASSERT_EQ(2u, mSent.size());
  EXPECT_EQ(31, mSent[0].mJobID);
  EXPECT_EQ(GQXCJobStatus::kProcessingPage, mSent[0].mStatus);
  EXPECT_EQ(2, mSent[0].mPage);
  EXPECT_EQ(4, mSent[0].mTotalPages);
  EXPECT_EQ(3, mSent[1].mPage);

  // Another kind is sent at the next look whatever the progress; so is the next job's progress.
  CallAt(4.8, 0.26, CQL_PROGRESS_SAVING_PDF);
  gJobID = 32;
  CallAt(6.0, 0.01, CQL_PROGRESS_SAVING_PDF);
  ASSERT_EQ(4u, mSent.size());
  EXPECT_EQ(GQXCJobStatus::kSavingPdfDocument, mSent[2].mStatus);
  EXPECT_EQ(32, mSent[3].mJobID);
}

TEST_F(ProgressTest, KindsBecomeStatuses) {
  const struct {
    int32_t kind;
    int32_t status;
  } cases[] = {{-1, 5},  {-2, 6},  {-3, 7},  {-4, 8},   {-5, 9}, {-6, 10},
               {-7, 11}, {-8, 12}, {-9, 13}, {-10, 14}, {0, 14}, {3, 14}};
  double at = 0.0;
  for (const auto& c : cases) {
    at += 1.5;
    CallAt(at, 0.5, c.kind);
  }
  std::vector<int32_t> statuses;
  for (const GQXCJobStatus& s : mSent) statuses.push_back(s.mStatus);
  // The last three share status 14, so only the first of them is news.
  EXPECT_EQ((std::vector<int32_t>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14}), statuses);
}

TEST_F(ProgressTest, WithoutAFractionNothingIsSentButAbortIsStillAnswered) {
  for (double off : {-1.0, 0.0, 1.5}) {
    GQXLPSetProgressFraction(2.0);
    GQXLPSetProgressFraction(off);
    EXPECT_EQ(0, CallAt(1.5, 0.5, CQL_PROGRESS_PAGE)) << off;
    gMustAbort = true;
    EXPECT_EQ(1, CallAt(3.0, 0.9, CQL_PROGRESS_SAVING_PDF_REPORT)) << off;
    gMustAbort = false;
  }
  EXPECT_TRUE(mSent.empty());
  // Without any hook nothing asks to stop.
  SetLPLayerHooks(GQXLPLayerHooks());
  EXPECT_EQ(0, LPProgressCallback(0.5, nullptr));
}

TEST_F(ProgressTest, TheFractionStaysWhenBothValuesAreOutsideTheRange) {
  const struct {
    double before;
    double value;
    double after;
  } cases[] = {{0.1, 0.2, 0.2}, {0.1, -1.0, -1.0}, {-1.0, 0.3, 0.3}, {-1.0, 5.0, -1.0},
               {2.0, 0.0, 2.0}, {0.5, 1.0, 1.0},   {1.0, 1.5, 1.5}};
  for (const auto& c : cases) {
    GQXLPSetProgressFraction(0.5);
    GQXLPSetProgressFraction(c.before);
    GQXLPSetProgressFraction(c.value);
    EXPECT_EQ(c.after, GQXLPGetProgressFraction()) << c.before << " " << c.value;
  }
}

TEST_F(ProgressTest, TheLibraryReportsProgressAndStopsWhenAsked) {
  CQL_Handle configuration = 0;
  ASSERT_EQ(0, PdfLibCreateConfiguration(&configuration));
  ASSERT_EQ(0, CQL_SetAsCurrentConfiguration(&configuration));
  ASSERT_EQ(0,
            PdfLibSetFilePathToSetting(&configuration, CQL_SETTING_ADD_RULES, lptest::Path(Profile("Print ready A4"))));
  const std::string file = Pdf("five.pdf", std::vector<lptest::PageSize>(5, lptest::kA4));
  // Every look at the clock finds more than a second gone.
  gStepPerReading = 1.5;
  GQXLPSetProgressFraction(0.01);

  CQL_Handle document = 0, report = 0;
  ASSERT_EQ(0, PdfLibCreatePdfHandle(lptest::Path(file), &document));
  ASSERT_EQ(0, PdfLibProcess(&document, &report));
  ASSERT_FALSE(mSent.empty());
  bool sawPage = false;
  for (const GQXCJobStatus& s : mSent) {
    EXPECT_EQ(31, s.mJobID);
    EXPECT_GT(s.mProgress, 0.0);
    EXPECT_LE(s.mProgress, 1.0);
    if (s.mStatus == GQXCJobStatus::kProcessingPage) {
      sawPage = true;
      EXPECT_EQ(5, s.mTotalPages);
    }
  }
  EXPECT_TRUE(sawPage);
  EXPECT_EQ(0, PdfLibDeleteReportHandle(&report));

  gMustAbort = true;
  EXPECT_EQ(CQL_ERR_USER_ABORT, PdfLibProcess(&document, &report));
  EXPECT_EQ(0, PdfLibDeletePdfHandle(&document));
}

}  // namespace
