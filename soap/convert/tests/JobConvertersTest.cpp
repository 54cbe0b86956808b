// Job records and the running-services table as they arrive from the wire.
#include <gtest/gtest.h>

#include <ctime>

#include "GQXCSoapH.h"
#include "common/job/GQXCJobData.h"
#include "common/job/GQXCJobStatus.h"
#include "common/job/GQXCLogHistory.h"
#include "soap/convert/GQXCJobConverters.h"
#include "soap/frame/GQXCRunningServices.h"
#include "testing/Utf8Text.h"

namespace {

// Checks that wire records for log history, job data, job status and running services arrive in
// the data classes with the right values. Each test fills a wire record, runs one converter and
// reads the target back. Some targets hold an old value beforehand, which shows that the converter
// overwrites instead of adding or skipping. Date builds the struct tm values by the C convention,
// with years counted from 1900 and months from 0, so Date(109, 9, 12) is noon on 12 October 2009.
struct tm Date(int year, int mon, int mday) {
  struct tm date = {};
  date.tm_year = year;
  date.tm_mon = mon;
  date.tm_mday = mday;
  date.tm_hour = 12;
  return date;
}

TEST(JobConvertersTest, LogHistoryTakesEveryMember) {
  GQXCSoap::GQXCgSoapLogHistory wire;
  // Month 9 is October in struct tm. The data class counts months from 1 and years in full, so the
  // same date is expected below as 12, 10 and 2009.
  wire.mDatetime = Date(109, 9, 12);
  wire.mStartProcessing = Date(109, 9, 11);
  // 1 January 2010, the only one of the three dates in 2010. If the end were filled from one of
  // the other two dates, the year check would see 2009.
  wire.mEndProcessing = Date(110, 0, 1);
  wire.mInputFileName = "in.pdf";
  // The two bytes C3 A4 are one character in UTF-8. They come back unchanged only if the text is
  // read and written in the same encoding.
  wire.mHotFolderName = "H\xC3\xA4nde";
  wire.mSecondsProcessing = 42;
  wire.mPreflightStatus.mStringID = 41100001;
  wire.mSpecialEvents.resize(1);
  // The ID goes into the first half of the pair here and into the second half for
  // mErrorsAndWarnings, so swapped halves would show up.
  wire.mSpecialEvents[0].mFirst.mStringID = 5;
  wire.mErrorAndWarningsID = {7, 8, 9};
  wire.mErrorsAndWarnings.resize(2);
  // Only the last of the two elements gets an ID, so the check at index 1 covers the order as well
  // as the count.
  wire.mErrorsAndWarnings[1].mSecond.mStringID = 6;
  wire.mNrCriticalFailures = 1;
  wire.mNrPages = 12;
  wire.mProducer = "qpdf";
  wire.mMajorPDFVersion = 1;
  wire.mMinorPDFVersion = 7;
  // This value needs 33 bits. Cut down to 32 bits it would be 0x23456789, so the last check fails
  // if any step narrows it.
  wire.mUniqueID = 0x123456789LL;

  GQXCLogHistory history;
  history.mErrorAndWarningsID.Append(99);  // replaced, not added to
  SoapToLogHistory(wire, history);
  EXPECT_EQ(history.mDatetime.GetDay(), 12);
  EXPECT_EQ(history.mDatetime.GetMonth(), 10);
  EXPECT_EQ(history.mDatetime.GetYear(), 2009);
  EXPECT_EQ(history.mEndProcessing.GetYear(), 2010);
  EXPECT_EQ(Utf8(history.mInputFileName), "in.pdf");
  EXPECT_EQ(Utf8(history.mHotFolderName), "H\xC3\xA4nde");
  EXPECT_EQ(history.mSecondsProcessing, 42);
  EXPECT_EQ(history.mPreflightStatus.GetStringID(), 41100001);
  // The count is asserted, not just expected, because the next line indexes the table and must not
  // run when it is empty.
  ASSERT_EQ(history.mSpecialEvents.Count(), 1);
  EXPECT_EQ(history.mSpecialEvents[0].first.GetStringID(), 5);
  // Had the earlier 99 been kept, the count would be 4 and index 2 would hold 8 instead of 9.
  ASSERT_EQ(history.mErrorAndWarningsID.Count(), 3);
  EXPECT_EQ(history.mErrorAndWarningsID[2], 9);
  ASSERT_EQ(history.mErrorsAndWarnings.Count(), 2);
  EXPECT_EQ(history.mErrorsAndWarnings[1].second.GetStringID(), 6);
  EXPECT_EQ(history.mNrCriticalFailures, 1);
  EXPECT_EQ(history.mNrPages, 12);
  EXPECT_EQ(Utf8(history.mProducer), "qpdf");
  EXPECT_EQ(history.mMinorPDFVersion, 7);
  EXPECT_EQ(history.mUniqueID, 0x123456789LL);
}

TEST(JobConvertersTest, JobDataCopiesItsNumbers) {
  GQXCSoap::GQXCgSoapJobData wire;
  wire.mJobName = "a.pdf";
  wire.mHotFolderName = "Print";
  wire.mStep = 3;
  wire.mTotalSteps = 8;
  // A progress of -1 means that none is known: HasProgress must then answer false.
  wire.mProgress = -1;
  // The wire field takes the data class's own constant, so this number is copied as it is, unlike
  // the enumerations of the job status.
  wire.mInfoID = GQXCJobData::kProcessingPageOfText;
  wire.mCurrentPage = 4;
  wire.mTotalPages = 9;
  GQXCJobData data;
  SoapToJobData(wire, data);
  EXPECT_EQ(Utf8(data.mJobName), "a.pdf");
  EXPECT_EQ(Utf8(data.mHotFolderName), "Print");
  EXPECT_EQ(data.mStep, 3);
  EXPECT_EQ(data.mTotalSteps, 8);
  EXPECT_FALSE(data.HasProgress());
  EXPECT_EQ(data.mInfoID, GQXCJobData::kProcessingPageOfText);
  EXPECT_EQ(data.mCurrentPage, 4);
  EXPECT_EQ(data.mTotalPages, 9);
}

TEST(JobConvertersTest, JobStatusMapsItsEnumerationsAndTakesItsInfo) {
  GQXCSoap::GQXCgSoapJobStatus wire;
  wire.mJobID = 77;
  wire.mJobName = "job.pdf";
  // The data class keeps the status as a plain number, in which this wire value is 4.
  wire.mStatus = GQXCSoap::eGQXCJobStatus_Status_JobDone;
  wire.mPage = 2;
  wire.mTotalPages = 5;
  wire.mProgress = 0.25;
  wire.mStep = 4;
  wire.mTotalSteps = 6;
  GQXCSoap::GQXCgSoapJobStatusInfo& info = wire.mStatusInfo;
  // 2 is within the range of the tri-state and passes unchanged. The next test sends 9, which does
  // not.
  info.mProcessIsSuccess = GQXCSoap::GQXCTriState(2);
  info.mProgressStep = GQXCSoap::eGQXCJobStatusInfo_ProgressStep_SavingReportXML;
  // The path class drops the "/./" step, so the expected text below is shorter than what was sent.
  info.mOriginal = "/srv/hot/./Originals/job.pdf";
  info.mReportParent = "/srv/hot/Reports";
  // Flags that are bool on the wire are numbers in the data class, so true is expected as 1.
  info.mNonPDF = true;
  info.mNbErrors = 3;
  info.mNbNonCritFailures = 1;
  info.mTitle = "T";
  info.mMajorPDFVersion = 1;
  info.mPreflightStatus = GQXCSoap::eGQXCJobStatusInfo_DocumentState_PreflightOK;
  info.mLibraryError = 17;
  info.mLastErrorDescription = "broken xref";
  info.mProcessorID = "p1";
  info.mOriginalFileRemoved = true;

  GQXCJobStatus status;
  SoapToJobStatus(wire, status);
  EXPECT_EQ(status.mJobID, 77);
  EXPECT_EQ(Utf8(status.mJobName), "job.pdf");
  EXPECT_EQ(status.mStatus, 4);
  EXPECT_EQ(status.mPage, 2);
  EXPECT_EQ(status.mTotalPages, 5);
  EXPECT_DOUBLE_EQ(status.mProgress, 0.25);
  EXPECT_EQ(status.mStep, 4);
  EXPECT_EQ(status.mTotalSteps, 6);
  const GQXCJobStatusInfo& got = status.mStatusInfo;
  EXPECT_EQ(got.mProcessIsSuccess, 2);
  EXPECT_EQ(got.mProgressStep, 5);
  EXPECT_EQ(Utf8(got.mOriginal.GetInternalString()), "/srv/hot/Originals/job.pdf");
  EXPECT_EQ(Utf8(got.mReportParent.GetInternalString()), "/srv/hot/Reports");
  // The wire record never had a result path set, and an unset text has to become an empty path.
  EXPECT_TRUE(got.mResult.IsEmpty());
  EXPECT_EQ(got.mNonPDF, 1);
  EXPECT_EQ(got.mNbErrors, 3);
  EXPECT_EQ(got.mNbNonCritFailures, 1);
  EXPECT_EQ(Utf8(got.mTitle), "T");
  EXPECT_EQ(got.mMajorPDFVersion, 1);
  EXPECT_EQ(got.mPreflightStatus, 3);  // wire PreflightOK (4) is the data class's 3
  EXPECT_EQ(got.mLibraryError, 17);
  EXPECT_EQ(Utf8(got.mLastErrorDescription), "broken xref");
  // The processor ID is a byte buffer, so the text is built from pointer and length and does not
  // rely on a closing zero byte.
  EXPECT_EQ(std::string(got.mProcessorID.Data(), got.mProcessorID.Length()), "p1");
  EXPECT_EQ(got.mOriginalFileRemoved, 1);
}

// The fallback differs by enumeration: 0 for the status, 1 for the tri-state, 0 for the progress
// step and -1 for the preflight state.
TEST(JobConvertersTest, EnumerationsOutOfRangeBecomeFallbacks) {
  GQXCSoap::GQXCgSoapJobStatus wire;
  wire.mStatus = GQXCSoap::GQXCJobStatus_Status(40);
  wire.mStatusInfo.mProcessIsSuccess = GQXCSoap::GQXCTriState(9);
  // A negative number tests the lower end of the range, while 40 and 9 above test the upper end.
  wire.mStatusInfo.mProgressStep = GQXCSoap::GQXCJobStatusInfo_ProgressStep(-3);
  // This is a named wire value, not a number out of range, and it still maps to -1 in the data
  // class.
  wire.mStatusInfo.mPreflightStatus = GQXCSoap::eGQXCJobStatusInfo_DocumentState_NotInitialized;
  GQXCJobStatus status;
  // Starting from 5 shows that the fallback 0 is really written. A converter that merely skipped
  // unknown values would leave the 5.
  status.mStatus = 5;
  SoapToJobStatus(wire, status);
  EXPECT_EQ(status.mStatus, 0);
  EXPECT_EQ(status.mStatusInfo.mProcessIsSuccess, 1);
  EXPECT_EQ(status.mStatusInfo.mProgressStep, 0);
  EXPECT_EQ(status.mStatusInfo.mPreflightStatus, -1);
}

TEST(JobConvertersTest, RunningServicesKeepTheLaterOfTwoEqualKeys) {
  std::vector<GQXCSoap::GQXCgSoapRunningServicesDictEntry> wire(3);
  wire[0].mFirst = "LibProcessor";
  wire[0].mSecond = "p1";
  wire[0].mRunningService.mProcessID = 100;
  wire[0].mRunningService.mCurrentPort = 50600;
  wire[1].mFirst = "Logger";
  wire[1].mRunningService.mProcessID = 200;
  wire[1].mRunningService.mCurrentPort = 50400;
  wire[1].mRunningService.mIPAddress = "127.0.0.1";
  // The copy has the same name and processor ID, which together form the key. Only the process ID
  // and port changed below tell the two entries apart.
  wire[2] = wire[0];
  wire[2].mRunningService.mProcessID = 101;
  wire[2].mRunningService.mCurrentPort = 50601;

  GQXCRunningServicesMap map;
  GQXCRunningService stale;
  // This entry is not on the wire and has to vanish, since the conversion replaces the whole
  // table.
  map.Insert(GQXCServiceKey(GBuffer("Engine"), GBuffer()), stale);
  GQXCRunningServices::SoapToRunningServices(wire, map);
  // Three wire entries with two distinct keys leave two: the second LibProcessor entry overwrites
  // the first, so 101 and 50601 win over 100 and 50600.
  EXPECT_EQ(map.Count(), 2);
  EXPECT_FALSE(map.Contains(GQXCServiceKey(GBuffer("Engine"), GBuffer())));
  const GQXCRunningService* processor = map.Find(GQXCServiceKey(GBuffer("LibProcessor"), GBuffer("p1")));
  ASSERT_NE(processor, nullptr);
  EXPECT_EQ(processor->mProcessID, 101);
  EXPECT_EQ(processor->mCurrentPort, 50601);
  // The Logger entry has no second key part on the wire, and it is found with an empty buffer in
  // that place.
  const GQXCRunningService* logger = map.Find(GQXCServiceKey(GBuffer("Logger"), GBuffer()));
  ASSERT_NE(logger, nullptr);
  EXPECT_EQ(Utf8(logger->mIPAddress), "127.0.0.1");
}

}  // namespace
