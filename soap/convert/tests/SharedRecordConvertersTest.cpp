// The records the server processes pass to each other: each goes to its wire form and back
// unchanged, and the few values a peer may send out of range arrive as something the receiver
// can use.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GQXCSoapH.h"
#include "WireXml.h"
#include "common/hotfolder/FileUpdateData.h"
#include "common/hotfolder/GQXCCleanHotFolderData.h"
#include "common/hotfolder/GQXCHotFolderStatus.h"
#include "common/hotfolder/JobFolderData.h"
#include "common/job/GQXCJobData.h"
#include "common/job/GQXCJobInfo.h"
#include "common/job/GQXCJobStatus.h"
#include "common/job/GQXCLogHistory.h"
#include "common/job/GQXCLogMessage.h"
#include "common/job/GQXCProgressUpdateInfo.h"
#include "common/job/GQXCValidateConfig.h"
#include "common/settings/GQXCAppUpdateSettings.h"
#include "common/settings/GQXCSetting.h"
#include "testing/QXCTestSupport.h"
#include "soap/convert/GQXCDataStringConverters.h"
#include "soap/convert/GQXCFolderConverters.h"
#include "soap/convert/GQXCJobConverters.h"
#include "soap/convert/GQXCJobInfoConverters.h"
#include "soap/convert/GQXCProcessorConverters.h"
#include "soap/convert/GQXCSettingsConverters.h"

using namespace GQXCSoap;

namespace {

class SharedRecordConvertersTest : public testing::Test {
 protected:
  // GoogleTest calls this once, before the first test of the suite, so a text setting made here
  // holds for the tests that follow.
  static void SetUpTestSuite() { qxctest::UseEnglishTexts(); }
  // GoogleTest builds a new fixture object for each test, so each test reads the Ids() of its own
  // mLogger. The tests use that list to tell whether a conversion logged anything.
  qxctest::ScopedTransport mLogger;
};

GPathName Path(const char* utf8) { return GPathName(GString::FromUTF8(utf8)); }

// Gives the message four arguments of different kinds: a string id, a negative number, a text and
// a path with a space and a non-ASCII letter. LogMessageIsDatedWhenMadeAndKeepsItsOwnCopy counts
// on exactly four, so adding one here means changing that test too.
GQXCDataString Message(int32_t id, const char* text) {
  GQXCDataString message(id);
  message.AddStringID(40700018);
  message.AddInt32(-7);
  message.AddString(GString::FromUTF8(text));
  message.AddPathName(Path("/hot/in/M\xC3\xA4rz 1.pdf"));
  return message;
}

// The texts "a" and "b" keep the two halves apart, so a swapped pair shows even if the ids are not
// looked at.
GQXCLogHistory::MessagePair Pair(int32_t first, int32_t second) {
  return GQXCLogHistory::MessagePair(Message(first, "a"), Message(second, "b"));
}

// Every member differs from what a new status holds and from the others.
GQXCJobStatus FilledStatus(int32_t preflight) {
  GQXCJobStatus status;
  // This is 2147483632, 15 below the largest signed 32-bit value, so a narrower type anywhere on
  // the way would change it.
  status.mJobID = 0x7FFFFFF0;
  // The literal is split because a hex escape takes in every hex digit that follows: without the
  // break, the "e" would become part of \x9F.
  status.mJobName = GString::FromUTF8(
      "Gr\xC3\xBC\xC3\x9F"
      "e.pdf");
  status.mStatus = GQXCJobStatus::kJobDone;
  status.mPage = 3;
  status.mTotalPages = 10;
  // Matches page 3 of 10. The job status check compares this member only through the XML of the
  // two wire records, not as a number.
  status.mProgress = 0.3;
  status.mStep = 4;
  status.mTotalSteps = 9;
  GQXCJobStatusInfo& info = status.mStatusInfo;
  info.mProcessIsSuccess = GQXCJobStatusInfo::kOn;
  info.mProgressStep = GQXCJobStatusInfo::kMovingOriginal;
  // The order here decides the numbers below: mOriginal gets "/out/ä 0" and mReportParent, the
  // ninth, gets "/out/ä 8", which the job status check looks for.
  GPathName* paths[] = {&info.mOriginal,      &info.mOriginalParent, &info.mResult,
                        &info.mResultParent,  &info.mResultTemp,     &info.mReportPDF,
                        &info.mReportPDFTemp, &info.mReportXML,      &info.mReportParent};
  int index = 0;
  // The joined string is a temporary that lives until the end of this statement, long enough for
  // Path to read its c_str().
  for (GPathName* path : paths) *path = Path(("/out/\xC3\xA4 " + std::to_string(index++)).c_str());
  info.mNonPDF = true;
  // The five counters differ on purpose. With equal values, a converter that crossed two of them
  // in one direction would go unnoticed.
  info.mNbErrors = 1;
  info.mNbWarnings = 2;
  info.mNbFixes = 3;
  info.mNbFailures = 4;
  info.mNbNonCritFailures = 5;
  info.mNbPages = 10;
  info.mTitle = "Title";
  info.mAuthor = "Author";
  info.mSubject = "Subject";
  info.mKeywords = "Keywords";
  info.mCreator = "Creator";
  info.mProducer = "Producer";
  info.mMajorPDFVersion = 1;
  info.mMinorPDFVersion = 7;
  // Left to the caller, because the job status check runs through the values -1 to 5 with the rest
  // of the record unchanged.
  info.mPreflightStatus = preflight;
  info.mLibraryError = 2201;
  info.mLastErrorDescription = "bad argument";
  // The length is given without the closing zero, and the check reads the id back by Data() and
  // Length().
  info.mProcessorID = GBuffer("p2", 2);
  info.mOriginalFileRemoved = true;
  return status;
}

GQXCLogHistory FilledHistory() {
  GTable<GQXCLogHistory::MessagePair> events;
  events.Append(Pair(40700001, 40700002));
  // The second half has string id 0 but still carries its four arguments, so a pair with an id of
  // zero has to survive as well.
  events.Append(Pair(40700003, 0));
  GTable<int32_t> ids;
  ids.Append(10);
  ids.Append(-20);
  GTable<GQXCLogHistory::MessagePair> errors;
  errors.Append(Pair(41100001, 41100002));
  // The dates are day, month, year: 12 October 2009. Processing runs from 13:00:00 to 13:14:00,
  // which is the 840 seconds passed after them. The last number, 0x123456789, needs 33 bits and
  // would be cut by a 32-bit member.
  return GQXCLogHistory(GDateTime(12, 10, 2009, 13, 14, 15, true), GString("in.pdf"), GString("out.pdf"),
                        GString::FromUTF8("H\xC3\xA4nde"), GString("sub/dir"), GDateTime(12, 10, 2009, 13, 0, 0, true),
                        GDateTime(12, 10, 2009, 13, 14, 0, true), 840, Message(41100010, "ok"), events, ids, errors, 1,
                        2, 3, 4, 5, 6, GString("T"), GString("A"), GString("S"), GString("K"), GString("C"),
                        GString("P"), 1, 6, 0x123456789LL);
}

// A job as the wire carries it, every member set; the optimised-save flag agrees with the
// processing settings, from which the sender derives it.
GQXCgSoapJobInfo FilledJob() {
  // Built as a wire record rather than as a GQXCJobInfo, so that the job record check can start
  // from the wire and compare the record that returns with this one.
  GQXCgSoapJobInfo w;
  w.mHotFolderID = "Hot \xC3\xA4.cvnhf";
  w.mHotFolderName = "Hot \xC3\xA4";
  w.mLinkLocation = "/links/7";
  w.mFileToProcess = "/hot/in/sub/a file.pdf";
  w.mProcessData.mSessionComment = "night";
  w.mProcessData.mSuccessOutputFolderPath = "/hot/out";
  w.mProcessData.mFixLogFolderPath = "/hot/fix/log";
  w.mProcessData.mActionLists = {"/actions/1.kfp", "/actions/2.kfp"};
  w.mProcessData.mLanguage = "deDE";
  w.mProcessData.mOptimisation = eGQXCEnums_OptimiseSettings_OptimiseSize;
  w.mProcessData.mNamingConventions.mSubFolderHandling = eGQXCNamingConventions_SubFolderHandling_KeepFolderStructure;
  w.mUserInformation.mUserInfoName = "Anna";
  w.mUserInformation.mUserInfoEmail = "anna@example.com";
  w.mUserInformation.mUserInfoMessage =
      "Gr\xC3\xBC\xC3\x9F"
      "e";
  w.mBaseInputLocation = "sub";
  w.mOptimizedSave = true;
  w.mJobID = 4711;
  return w;
}

// One row of the round-trip table: record is the name shown with a failure, check does the
// conversion and its expectations.
struct RoundTrip {
  const char* record;
  std::function<void()> check;
};

// Builds the table that EveryRecordComesBackFromItsWireFormUnchanged runs through. An ASSERT that
// fails inside a check returns from that lambda only, so the remaining records are still tested.
// This is also why the checks return void, which ASSERT requires.
std::vector<RoundTrip> RoundTrips() {
  return {
      {"hot folder status",
       [] {
         GQXCHotFolderStatus status;
         for (int32_t type = 0; type < GQXCHotFolderStatus::kFolderCount; ++type)
           status.SetFolderPath(type, Path(("/hot/M\xC3\xA4rz folder/" + std::to_string(type)).c_str()));
         status.SetHotFolderID(GString::FromUTF8("M\xC3\xA4rz.cvnhf"));
         status.SetEnabled(true);
         GQXCgSoapHotFolderStatus wire;
         HotFolderStatusToSoap(status, wire);
         // Has to be an ASSERT: the lines below index up to 20, which would read past the end of a
         // shorter list.
         ASSERT_EQ(21u, wire.mHotFolders.size());
         EXPECT_EQ("/hot/M\xC3\xA4rz folder/20", wire.mHotFolders[20]);
         // The loop above offered a path for type 15 too, yet its slot is expected empty. The slot
         // itself stays in the list, so type 20 is still found at index 20.
         EXPECT_EQ("", wire.mHotFolders[15]);
         EXPECT_EQ("M\xC3\xA4rz.cvnhf", wire.mID);
         GQXCHotFolderStatus back;
         SoapToHotFolderStatus(wire, back);
         EXPECT_TRUE(back.Equals(status));
       }},
      {"clean data",
       [] {
         GQXCCleanHotFolderData data;
         // The position in this array is the number in the path: 0 for mReportFolderParent, 8 for
         // mProcessedPdfFileRelative. Both ends are checked on the wire below.
         GPathName* paths[] = {
             &data.mReportFolderParent,      &data.mPdfReportFileRelative,    &data.mXmlReportFileRelative,
             &data.mNonPdfFolderParent,      &data.mNonPdfFileRelative,       &data.mOriginalPdfFolderParent,
             &data.mOriginalPdfFileRelative, &data.mProcessedPdfFolderParent, &data.mProcessedPdfFileRelative};
         int index = 0;
         for (GPathName* path : paths) *path = Path(("p\xC3\xA4th " + std::to_string(index++)).c_str());
         GQXCgSoapCleanHotFolderData wire;
         CleanHotFolderDataToSoap(data, wire);
         EXPECT_EQ("p\xC3\xA4th 0", wire.mReportFolderParent);
         EXPECT_EQ("p\xC3\xA4th 8", wire.mProcessedPdfFileRelative);
         GQXCCleanHotFolderData back;
         SoapToCleanHotFolderData(wire, back);
         EXPECT_TRUE(back == data);
         // Makes sure the comparison can fail at all; the equality check above would mean nothing
         // if every two records compared equal.
         EXPECT_TRUE(GQXCCleanHotFolderData() != data);
       }},
      {"job folder",
       [] {
         // Over the values 0, 1, 2 each flag takes both states and no two flags share a pattern:
         // mActive is on, off, on; mCanProcess on, on, off; mPreferOSCalls on, off, off;
         // mRemoveEmptySubFolders off, off, on. A converter that mixes up two flags therefore
         // fails in at least one round.
         for (int32_t handling : {0, 1, 2}) {
           JobFolderData folder;
           folder.mUID = GString::FromUTF8("M\xC3\xA4rz.cvnhf");
           folder.mPath = Path("/hot/in put");
           folder.mActive = handling != 1;
           folder.mSubFolderHandling = handling;
           folder.mCanProcess = handling != 2;
           folder.mPreferOSCalls = handling == 0;
           folder.mRemoveEmptySubFolders = handling == 2;
           GQXCgSoapJobFolderData wire;
           JobFolderDataToSoap(folder, wire);
           JobFolderData back;
           SoapToJobFolderData(wire, back);
           EXPECT_TRUE(back == folder) << handling;
         }
       }},
      {"file updates",
       [] {
         FileUpdateData updates;
         const std::string uid = "M\xC3\xA4rz.cvnhf";
         // Here the id is a buffer of UTF-8 bytes, not a GString as in the job folder. The length
         // counts bytes: 11 for the 10 characters, since the "ä" takes two.
         updates.mUID = GBuffer(uid.data(), static_cast<int>(uid.size()));
         updates.mNewFiles.Append(Path("/hot/in/a b.pdf"));
         updates.mNewFiles.Append(Path("/hot/in/sub/\xC3\xA4.pdf"));
         updates.mDeletedFiles.Append(Path("/hot/in/old.pdf"));
         GQXCgSoapFileUpdates wire;
         FileUpdateDataToSoap(updates, wire);
         EXPECT_EQ(uid, wire.mUID);
         EXPECT_EQ((std::vector<std::string>{"/hot/in/a b.pdf", "/hot/in/sub/\xC3\xA4.pdf"}), wire.mNewFiles);
         FileUpdateData back;
         // Must be gone afterwards: the converter has to replace the list, because appending would
         // leave two deleted files instead of one.
         back.mDeletedFiles.Append(Path("/stale"));
         SoapToFileUpdateData(wire, back);
         EXPECT_TRUE(back == updates);
         EXPECT_EQ("M\xC3\xA4rz.cvnhf", Utf8(GString::FromUTF8(back.mUID.Data(), back.mUID.Length())));
       }},
      {"log message",
       [] {
         const GQXCLogMessage event(GDateTime(12, 10, 2009, 13, 14, 15, true), Message(40700001, "p1"));
         GQXCgSoapLogMessage wire;
         LogMessageToSoap(event, wire);
         // A struct tm counts years from 1900 and months from 0, so 2009 becomes 109 and October
         // becomes 9.
         EXPECT_EQ(109, wire.mDateTime.tm_year);
         EXPECT_EQ(9, wire.mDateTime.tm_mon);
         EXPECT_EQ(15, wire.mDateTime.tm_sec);
         GQXCLogMessage back;
         SoapToLogMessage(wire, back);
         EXPECT_TRUE(back.mDateTime == event.mDateTime);
         EXPECT_TRUE(back.mMessage.Equals(event.mMessage));
       }},
      {"log history",
       [] {
         const GQXCLogHistory history = FilledHistory();
         GQXCgSoapLogHistory wire;
         LogHistoryToSoap(history, wire);
         ASSERT_EQ(2u, wire.mSpecialEvents.size());
         EXPECT_EQ(40700003, wire.mSpecialEvents[1].mFirst.mStringID);
         EXPECT_EQ((std::vector<int>{10, -20}), wire.mErrorAndWarningsID);
         GQXCLogHistory back;
         SoapToLogHistory(wire, back);
         EXPECT_TRUE(back.mDatetime == history.mDatetime);
         EXPECT_TRUE(back.mEndProcessing == history.mEndProcessing);
         ASSERT_EQ(2, back.mSpecialEvents.Count());
         // The messages are compared with the ones in the original history, not with the wire, so
         // this covers both converters together.
         EXPECT_TRUE(back.mSpecialEvents[0].second.Equals(history.mSpecialEvents[0].second));
         EXPECT_TRUE(back.mErrorsAndWarnings[0].first.Equals(history.mErrorsAndWarnings[0].first));
         EXPECT_EQ(0x123456789LL, back.mUniqueID);
         // Sends the returned history out once more, so that the XML covers the members not
         // checked by name. The checks against the original are still needed: a member that
         // LogHistoryToSoap left out would be absent from both texts alike.
         GQXCgSoapLogHistory again;
         LogHistoryToSoap(back, again);
         EXPECT_EQ(XML(GQXCgSoapLogHistory, wire), XML(GQXCgSoapLogHistory, again));
       }},
      {"job data",
       [] {
         // The -1 is the progress. It has to come back negative, as the last check of this record
         // confirms.
         const GQXCJobData data(GString("a.pdf"), GString::FromUTF8("H\xC3\xA4nde"), 3, 8, -1,
                                GQXCJobData::kProcessingPageOfText, 4, 9);
         GQXCgSoapJobData wire;
         JobDataToSoap(data, wire);
         GQXCJobData back;
         SoapToJobData(wire, back);
         GQXCgSoapJobData again;
         JobDataToSoap(back, again);
         EXPECT_EQ(XML(GQXCgSoapJobData, wire), XML(GQXCgSoapJobData, again));
         EXPECT_EQ("H\xC3\xA4nde", Utf8(back.mHotFolderName));
         EXPECT_EQ(-1, back.mProgress);
       }},
      {"job status",
       [] {
         // The wire counts one higher than the data class: -1 travels as 0 and 5 as 6. Both ends
         // and every value between them are tried.
         for (int32_t preflight = -1; preflight <= 5; ++preflight) {
           SCOPED_TRACE(preflight);
           const GQXCJobStatus status = FilledStatus(preflight);
           GQXCgSoapJobStatus wire;
           JobStatusToSoap(status, wire);
           EXPECT_EQ(preflight + 1, static_cast<int>(wire.mStatusInfo.mPreflightStatus));
           GQXCJobStatus back;
           SoapToJobStatus(wire, back);
           EXPECT_EQ(preflight, back.mStatusInfo.mPreflightStatus);
           EXPECT_EQ(0x7FFFFFF0, back.mJobID);
           EXPECT_EQ(GQXCJobStatus::kJobDone, back.mStatus);
           EXPECT_EQ(GQXCJobStatusInfo::kMovingOriginal, back.mStatusInfo.mProgressStep);
           EXPECT_EQ("/out/\xC3\xA4 8", Utf8(back.mStatusInfo.mReportParent.GetInternalString()));
           // Built from pointer and length, so the comparison does not rely on a closing zero in
           // the buffer.
           EXPECT_EQ("p2", std::string(back.mStatusInfo.mProcessorID.Data(), back.mStatusInfo.mProcessorID.Length()));
           GQXCgSoapJobStatus again;
           JobStatusToSoap(back, again);
           EXPECT_EQ(XML(GQXCgSoapJobStatus, wire), XML(GQXCgSoapJobStatus, again));
         }
       }},
      {"job record",
       [] {
         // Starts from the wire, while the other records start from the data class. The XML
         // comparison at the end is thus made against the original itself, and a member lost in
         // either direction shows up as a difference.
         const GQXCgSoapJobInfo wire = FilledJob();
         GQXCJobInfo job;
         SoapToJobInfo(wire, job);
         EXPECT_EQ("Hot \xC3\xA4.cvnhf", Utf8(job.GetHotFolderID()));
         EXPECT_EQ("sub", Utf8(job.GetBaseInputLocation().GetInternalString()));
         EXPECT_EQ(4711, job.GetJobID());
         // The wire has a member of its own for the fix log folder; the job hands the same path
         // out by folder type.
         EXPECT_EQ("/hot/fix/log", Utf8(job.GetFolderPath(GQXCDataBasic::kFixLog).GetInternalString()));
         EXPECT_EQ("anna@example.com", Utf8(job.GetUserInfoEmail()));
         GQXCgSoapJobInfo back;
         JobInfoToSoap(job, back);
         EXPECT_EQ(XML(GQXCgSoapJobInfo, wire), XML(GQXCgSoapJobInfo, back));
       }},
      {"validated configuration",
       [] {
         GQXCValidateConfig config;
         config.mJobID = GString::FromUTF8("M\xC3\xA4rz.cvnhf");
         config.mJobInfo.SetHotFolderName(GString("Print"));
         // One error against two warnings: if the converter swapped the lists, the counts checked
         // below would not match.
         config.mErrors.Append(Message(40700036, "e"));
         config.mWarnings.Append(Message(40700037, "w1"));
         config.mWarnings.Append(Message(40700038, "w2"));
         GQXCgSoapValidateConfig wire;
         ValidateConfigToSoap(config, wire);
         GQXCValidateConfig back;
         ValidateConfigFromSoap(wire, back);
         EXPECT_TRUE(back.mJobID == config.mJobID);
         EXPECT_EQ("Print", Utf8(back.mJobInfo.GetHotFolderName()));
         ASSERT_EQ(1, back.mErrors.Count());
         ASSERT_EQ(2, back.mWarnings.Count());
         EXPECT_TRUE(back.mWarnings[1].Equals(config.mWarnings[1]));
         GQXCgSoapValidateConfig again;
         ValidateConfigToSoap(back, again);
         EXPECT_EQ(XML(GQXCgSoapValidateConfig, wire), XML(GQXCgSoapValidateConfig, again));

         // Empty lists replace whatever the tables held.
         wire.mErrors.clear();
         wire.mWarnings.clear();
         ValidateConfigFromSoap(wire, back);
         EXPECT_EQ(0, back.mErrors.Count());
         EXPECT_EQ(0, back.mWarnings.Count());
       }},
      {"settings",
       [] {
         // Covers a setting without a path and one with a path that contains a space.
         for (const GQXCSetting& setting :
              {GQXCSetting(GQXCSetting::kNone, GPathName()), GQXCSetting(GQXCSetting::kTempFolder, Path("/tmp/q x"))}) {
           GQXCgSoapSetting wire;
           SettingToSoap(setting, wire);
           // Starts with another path, and for the None round with another kind as well, so a
           // converter that leaves its target alone fails.
           GQXCSetting back(GQXCSetting::kTempFolder, Path("/stale"));
           SoapToSetting(wire, back);
           EXPECT_TRUE(back == setting) << setting.mSetting;
           // Checks the kind by itself. For None the comparison above ignores the path, so a path
           // left over in back does not count as a difference.
           EXPECT_EQ(setting.mSetting, back.mSetting);
         }
       }},
      {"progress subscription and update settings",
       [] {
         GQXCgSoapProgressUpdateInfo progressWire;
         // The length 9 is that of "monitor-1" without the closing zero.
         ProgressUpdateInfoToSoap(GQXCProgressUpdateInfo(0.25, 3, GBuffer("monitor-1", 9)), progressWire);
         GQXCProgressUpdateInfo progress;
         SoapToProgressUpdateInfo(progressWire, progress);
         EXPECT_DOUBLE_EQ(0.25, progress.GetProgressFraction());
         EXPECT_EQ(3u, progress.GetTimeInterval());
         EXPECT_TRUE(progress.GetInstanceID() == GBuffer("monitor-1", 9));

         GQXCAppUpdateSettings update;
         // The two notification members get different values, so that a mix-up between them is
         // seen.
         update.mApplicationUpdateNotification = GQXCAppUpdateSettings::kMonthly;
         update.mSendEmailUpdateNotification = GQXCAppUpdateSettings::kOnce;
         update.mSendEmailChecked = false;
         GQXCgSoapAppUpdateSettings updateWire;
         AppUpdateSettingsToSoap(update, updateWire);
         EXPECT_EQ(eGQXCEnums_UpdateNotification_Monthly, updateWire.mApplicationUpdateNotification);
         GQXCAppUpdateSettings updateBack;
         SoapToAppUpdateSettings(updateWire, updateBack);
         EXPECT_TRUE(updateBack == update);
       }},
  };
}

TEST_F(SharedRecordConvertersTest, EveryRecordComesBackFromItsWireFormUnchanged) {
  // The trace adds the record's name to every failure reported from within its check.
  for (const RoundTrip& trip : RoundTrips()) {
    SCOPED_TRACE(trip.record);
    trip.check();
  }
  // Stands after the loop, so it covers all conversions above: values within range must not log
  // anything.
  EXPECT_TRUE(mLogger->Ids().empty());
}

TEST_F(SharedRecordConvertersTest, ProcessorStatusesOutsideTheTableBecomeCommunicationsError) {
  // Each pair is a status and the wire value expected for it. The statuses 0 to 2 and 4 to 9 keep
  // their number. The gap at 3 and the values just outside the range, -1 and 10, become 8, which
  // is also the wire value of status 8 itself.
  const std::vector<std::pair<int, int>> cases = {{0, 0}, {1, 1}, {2, 2}, {4, 4}, {5, 5},  {6, 6},
                                                  {7, 7}, {8, 8}, {9, 9}, {3, 8}, {-1, 8}, {10, 8}};
  for (const auto& [status, wire] : cases) EXPECT_EQ(wire, LPStatusToSoap(status)) << status;
}

TEST_F(SharedRecordConvertersTest, OutOfRangeFolderValuesArriveUsable) {
  GQXCgSoapJobFolderData folder;
  folder.mSubFolderHandling = static_cast<GQXCNamingConventions_SubFolderHandling>(7);
  JobFolderData data;
  // Differs from the expected result, so the test fails if the converter skips the unknown value 7
  // instead of writing kNoSubFolders.
  data.mSubFolderHandling = JobFolderData::kKeepFolderStructure;
  SoapToJobFolderData(folder, data);
  EXPECT_EQ(JobFolderData::kNoSubFolders, data.mSubFolderHandling);

  // A short list leaves the other folder types empty; a long one is cut at type 20 and type 15
  // stays empty whatever the peer put there.
  for (const size_t count : {size_t(0), size_t(3), size_t(25)}) {
    SCOPED_TRACE(count);
    GQXCgSoapHotFolderStatus wire;
    // With a count of 3 the last entry is "/out/2". With 25 the list runs to "/out/24", so it
    // holds an entry for type 15, which must be ignored, and four entries beyond type 20, which
    // must be dropped.
    for (size_t i = 0; i < count; ++i) wire.mHotFolders.push_back("/out/" + std::to_string(i));
    GQXCHotFolderStatus status;
    // Has to disappear when the list is too short to reach type 20, as it is with 0 and 3 entries.
    status.SetFolderPath(20, Path("/stale"));
    SoapToHotFolderStatus(wire, status);
    // The number of folder types stays 21 whatever length the peer sent.
    ASSERT_EQ(21, status.GetHotFolders().Count());
    EXPECT_EQ(count > 2 ? "/out/2" : "", Utf8(status.GetFolderPath(2).GetInternalString()));
    EXPECT_EQ(count > 20 ? "/out/20" : "", Utf8(status.GetFolderPath(20).GetInternalString()));
    EXPECT_TRUE(status.GetFolderPath(15).IsEmpty());
  }
  // Has to come before the lines below, which do log: short, long and unknown wire values are put
  // right silently.
  EXPECT_TRUE(mLogger->Ids().empty());

  GQXCHotFolderStatus status;
  // Type 21 is one past the last and -1 is one before the first. Reading the one and setting the
  // other together log the id 40700018 twice, and the read still gives an empty path.
  EXPECT_TRUE(status.GetFolderPath(21).IsEmpty());
  status.SetFolderPath(-1, Path("/x"));
  EXPECT_EQ((std::vector<int>{40700018, 40700018}), mLogger->Ids());
}

TEST_F(SharedRecordConvertersTest, TempFolderSettingCarriesTheUtf8OfItsNativePath) {
  // The three special characters take two, three and four bytes in UTF-8. The last lies beyond
  // U+FFFF, so text held in 16-bit units needs two of them for it.
  const GQXCSetting setting(GQXCSetting::kTempFolder, Path("/tmp/Quarrix \xC3\xA4\xE2\x82\xAC\xF0\x9F\x93\x84"));
  GQXCgSoapSetting wire;
  SettingToSoap(setting, wire);
  EXPECT_EQ(eGQXCSetting_TempFolder, wire.mSetting);
  EXPECT_EQ("/tmp/Quarrix \xC3\xA4\xE2\x82\xAC\xF0\x9F\x93\x84", wire.mPathName);
  EXPECT_EQ(Utf8(setting.mPathName.GetNativePath()), wire.mPathName);

  // Kinds the processors do not know arrive as None.
  wire.mSetting = eGQXCSetting_EndOfList;
  // Starts as a temp folder, so None can only come from the converter.
  GQXCSetting back(GQXCSetting::kTempFolder, GPathName());
  SoapToSetting(wire, back);
  EXPECT_EQ(GQXCSetting::kNone, back.mSetting);
}

TEST_F(SharedRecordConvertersTest, SettingsCompareByKindAndOnlyTheTempFolderByPath) {
  EXPECT_TRUE(GQXCSetting(GQXCSetting::kNone, Path("/a")) == GQXCSetting(GQXCSetting::kNone, Path("/b")));
  EXPECT_TRUE(GQXCSetting(GQXCSetting::kTempFolder, Path("/a")) == GQXCSetting(GQXCSetting::kTempFolder, Path("/a")));
  // The comparison respects case: "/a" and "/A" are different folders.
  EXPECT_FALSE(GQXCSetting(GQXCSetting::kTempFolder, Path("/a")) == GQXCSetting(GQXCSetting::kTempFolder, Path("/A")));
  EXPECT_FALSE(GQXCSetting(GQXCSetting::kTempFolder, Path("/a")) == GQXCSetting(GQXCSetting::kNone, Path("/a")));
}

TEST_F(SharedRecordConvertersTest, LogMessageIsDatedWhenMadeAndKeepsItsOwnCopy) {
  GQXCDataString original = Message(40700001, "p1");
  // The event is built between two dates taken the same way, so the order of these three
  // declarations matters. The checks allow equality because all three may fall on the same clock
  // reading.
  const GDateTime before;
  const GQXCLogMessage event(original);
  const GDateTime after;
  EXPECT_GE(event.mDateTime.Compare(before), 0);
  EXPECT_LE(event.mDateTime.Compare(after), 0);
  // Changes the original after the event was made. It now has another id and five arguments, while
  // the event must still show the first id and the four that Message added.
  original.SetStringID(1);
  original.AddInt32(5);
  EXPECT_EQ(40700001, event.mMessage.GetStringID());
  EXPECT_EQ(4, event.mMessage.GetArgumentCount());
}

}  // namespace
