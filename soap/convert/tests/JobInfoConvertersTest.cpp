// What the engine sends to a library processor: the job with its complete processing settings and
// the progress reporting rate.
#include <gtest/gtest.h>

#include "GQXCSoapH.h"
#include "WireXml.h"
#include "common/job/GQXCJobInfo.h"
#include "common/job/GQXCProgressUpdateInfo.h"
#include "soap/convert/GQXCHotFolderConverters.h"
#include "soap/convert/GQXCJobInfoConverters.h"
#include "soap/convert/GQXCSettingsConverters.h"
#include "testing/QXCTestSupport.h"

using namespace GQXCSoap;

namespace {

// Converts a job and a progress rate to their wire records and checks what goes out. The job's
// settings and user information are also converted on their own, and the XML of both results must
// match, so the job converter may not treat these nested parts differently. Wire records are
// reused with old contents to show that empty values overwrite too. The fixture selects English
// texts once for the suite and holds a scoped transport during each test.
class JobInfoConvertersTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { qxctest::UseEnglishTexts(); }
  qxctest::ScopedTransport mLogger;
};

TEST_F(JobInfoConvertersTest, JobGoesOutWithItsSettingsAndUser) {
  GQXCJobInfo job;
  job.SetHotFolderID(GString::FromUTF8("HF-\xC3\xBC-1"));
  job.SetHotFolderName("Print");
  job.SetLinkLocation(GPathName("/data/links/7"));
  job.SetFileToProcess(GPathName("/hot/in/a file.pdf"));
  job.SetBaseInputLocation(GPathName("/hot/in"));
  // One below the largest signed 32-bit number. The wire field is compared as unsigned and must
  // hold the same value.
  job.SetJobID(0x7FFFFFFE);
  job.GetProcessData().SetSessionComment("night run");
  // The wire's mOptimizedSave is derived from this setting: kDontOptimise gives false here, and
  // kOptimiseForWeb gives true in the second half.
  job.GetProcessData().SetOptimisation(GQXCDataBasic::kDontOptimise);
  job.GetProcessData().SetFolderPath(GQXCDataBasic::kFixLog, GPathName("/hot/fix/log"));
  job.GetUserInformation().SetUserInfoCompany("Quarrix");

  GQXCgSoapJobInfo w;
  w.mHotFolderName = "old";
  JobInfoToSoap(job, w);
  EXPECT_EQ("HF-\xC3\xBC-1", w.mHotFolderID);
  EXPECT_EQ("Print", w.mHotFolderName);
  EXPECT_EQ("/data/links/7", w.mLinkLocation);
  EXPECT_EQ("/hot/in/a file.pdf", w.mFileToProcess);
  EXPECT_EQ("/hot/in", w.mBaseInputLocation);
  EXPECT_EQ(0x7FFFFFFEu, w.mJobID);
  EXPECT_FALSE(w.mOptimizedSave);
  EXPECT_EQ("/hot/fix/log", w.mProcessData.mFixLogFolderPath);

  // Comparing XML covers the serialised members at once, so a difference in a setting that is not
  // named here is found as well.
  GQXCgSoapDataBasic settings;
  DataBasicToSoap(job.GetProcessData(), settings);
  EXPECT_EQ(XML(GQXCgSoapDataBasic, settings), XML(GQXCgSoapDataBasic, w.mProcessData));
  GQXCgSoapUserInformation user;
  UserInformationToSoap(job.GetUserInformation(), user);
  EXPECT_EQ(XML(GQXCgSoapUserInformation, user), XML(GQXCgSoapUserInformation, w.mUserInformation));

  job.GetProcessData().SetOptimisation(GQXCDataBasic::kOptimiseForWeb);
  // The record still holds "Print" and false from the first conversion, so both checks below
  // depend on fresh writes.
  job.SetHotFolderName(GString());
  JobInfoToSoap(job, w);
  EXPECT_TRUE(w.mOptimizedSave);
  EXPECT_EQ("", w.mHotFolderName);
}

TEST_F(JobInfoConvertersTest, ProgressRateGoesOutUnchanged) {
  GQXCgSoapProgressUpdateInfo w;
  w.mInstanceID = "old";
  // The buffer takes an explicit length, and "monitor-1" has 9 characters. A changed text needs a
  // changed length.
  ProgressUpdateInfoToSoap(GQXCProgressUpdateInfo(0.25, 3, GBuffer("monitor-1", 9)), w);
  EXPECT_DOUBLE_EQ(0.25, w.mProgressFraction);
  EXPECT_EQ(3u, w.mTimeInterval);
  EXPECT_EQ("monitor-1", w.mInstanceID);

  // A negative fraction goes out as it is, without being raised to 0, and the empty ID clears the
  // "monitor-1" left in the same record.
  ProgressUpdateInfoToSoap(GQXCProgressUpdateInfo(-1.0, 0, GBuffer()), w);
  EXPECT_DOUBLE_EQ(-1.0, w.mProgressFraction);
  EXPECT_EQ("", w.mInstanceID);
}

}  // namespace
