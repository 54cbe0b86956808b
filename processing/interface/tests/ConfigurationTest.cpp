// What a job's configuration sends to the library: only what differs from the last configured
// job, in the fixed order, with the library's values.
#include <algorithm>

#include "common/settings/GQXCColorManagementObject.h"
#include "processing/interface/GQXLPException.h"
#include "processing/interface/tests/InterfaceTestSupport.h"

namespace {

using lpitest::InterfaceTest;

// Compares the calls recorded in mCalls with the expected ones. A recorded call is an id,
// optionally followed by = and a value; Ids() gives the ids alone, so order and values can be
// checked separately.
class ConfigurationTest : public InterfaceTest {
 protected:
  // Configures as a job does: the job becomes the last configured one only after success.
  void Configure(GQXLPInterface& lp, const GQXLPJob& job) {
    // Drops what start-up or an earlier job recorded, so the checks see this configuration only.
    mCalls->mCalls.clear();
    lp.SetConfiguration(job, &GQXLPInterface::CheckLibraryResult);
    mLast = job;
  }
  GQXLPJob mLast;
};

TEST_F(ConfigurationTest, AFirstJobSendsEverythingInOrderAndASecondIdenticalJobNothing) {
  GQXLPInterface& lp = Start();
  GQXLPJob job = Job(1, "in/a.pdf");
  job.GetProcessData().SetPdfProfile(lptest::Path(Profile("Maximum PDF 1.4")));
  job.GetProcessData().SetMeasurementUnit(4);
  Configure(lp, job);
  // The order is part of the check, and the indexes used below depend on it: 6002 is entry 21 of
  // 23, counted from 0.
  const std::vector<std::string> expected{"1001", "1",    "3021", "3018", "3020", "3019", "3007",       "3008",
                                          "3009", "3010", "3011", "3012", "3013", "3014", "3015",       "3016",
                                          "3017", "fonts-default", "fonts-clear", "cm3", "6001", "6002", "7002"};
  EXPECT_EQ(expected, mCalls->Ids());
  EXPECT_EQ("1=5", mCalls->mCalls[1]);
  EXPECT_EQ("3018=4000030", mCalls->mCalls[3]);
  EXPECT_EQ("3019=4000011", mCalls->mCalls[5]);
  EXPECT_EQ("6002=1049602", mCalls->mCalls[21]);

  // ProcessJob stores the job as configured; a second job of the same settings sends nothing.
  GQXCJobStatusInfo info;
  lp.ProcessJob(job, info);
  GQXLPJob second = job;
  // A new job id alone must not count as a changed setting.
  second.SetJobID(2);
  Configure(lp, second);
  // The streamed front() is evaluated only when the expectation fails, that is, when the list has
  // an element.
  EXPECT_TRUE(mCalls->mCalls.empty()) << mCalls->mCalls.front();
}

TEST_F(ConfigurationTest, SendsWhatChangedOnly) {
  GQXLPInterface& lp = Start();
  GQXCJobStatusInfo info;
  GQXLPJob first = Job(1, "in/a.pdf");
  GTable<GPathName> lists;
  lists.Append(lptest::Path(std::string(QX_RESOURCES_DIR) + "/Action Lists/Set title.qxactions"));
  lists.Append(lptest::Path(std::string(QX_RESOURCES_DIR) + "/Action Lists/Remove JavaScript.qxactions"));
  first.GetProcessData().SetActionLists(lists);
  first.GetProcessData().SetPdfProfile(lptest::Path(Profile("Web ready")));
  // Makes first the baseline. It holds both action lists and a profile so that the cases below can
  // remove one at a time.
  lp.ProcessJob(first, info);

  struct Case {
    const char* what;
    void (*change)(GQXLPJob&);
    std::vector<std::string> sent;
    // Prefix expected of the first recorded call; a bare "3007=" leaves the value open.
    const char* firstCall;
  };
  // One changed address field resends the whole group 3007 to 3017. Action lists and profile share
  // the single value of 6002: lists alone give 1049601, a profile alone 1049602.
  const Case cases[] = {
      {"street", [](GQXLPJob& j) { j.GetUserInformation().SetUserInfoStreet(GString("Main St")); },
       {"3007", "3008", "3009", "3010", "3011", "3012", "3013", "3014", "3015", "3016", "3017"},
       "3007="},
      {"empty profile", [](GQXLPJob& j) { j.GetProcessData().ClearPdfProfile(); }, {"6002"}, "6002=1049601"},
      {"no action lists", [](GQXLPJob& j) { j.GetProcessData().SetActionLists(GTable<GPathName>()); }, {"6002"}, "6002=1049602"},
      {"separate colour records",
       [](GQXLPJob& j) { j.GetProcessData().SetColorManagementObjectType(920102); }, {"cm2", "cm1"}, "cm2"},
      {"language", [](GQXLPJob& j) { j.SetLanguage(GString("deDE")); }, {"1001"}, "1001=deDE"},
  };
  for (const Case& c : cases) {
    // Every case starts from first again. SetConfiguration by itself does not move the baseline,
    // which only ProcessJob did above; otherwise the language case would also resend the colour
    // settings changed just before it.
    GQXLPJob job = first;
    job.SetJobID(2);
    c.change(job);
    mCalls->mCalls.clear();
    lp.SetConfiguration(job, &GQXLPInterface::CheckLibraryResult);
    EXPECT_EQ(c.sent, mCalls->Ids()) << c.what;
    if (!mCalls->mCalls.empty()) {
      // find returning 0 means the call starts with the expected text.
      EXPECT_EQ(0u, mCalls->mCalls[0].find(c.firstCall)) << c.what;
    }
  }
}

// Each case spoils one setting of an otherwise ordinary job, so the code can be traced to that
// setting.
TEST_F(ConfigurationTest, ValuesOutsideTheirTablesThrow2211) {
  GQXLPInterface& lp = Start();
  struct Case {
    const char* what;
    void (*change)(GQXLPJob&);
  };
  const Case cases[] = {
      {"unit 5", [](GQXLPJob& j) { j.GetProcessData().SetMeasurementUnit(5); }},
      {"vouched 3", [](GQXLPJob& j) { j.GetProcessData().SetVouchedPDFSettings(3); }},
      {"intent", [](GQXLPJob& j) { j.GetProcessData().SetColorManagementRenderingIntent(1, 920152); }},
      {"engine", [](GQXLPJob& j) { j.GetProcessData().SetColorManagementEngineType(9, 920152); }},
  };
  for (const Case& c : cases) {
    GQXLPJob job = Job(3, "in/a.pdf");
    c.change(job);
    // Stays 0 if nothing is thrown, which makes the comparison with 2211 fail and name the case.
    int32_t code = 0;
    try {
      lp.SetConfiguration(job, &GQXLPInterface::CheckLibraryResult);
    } catch (const GQXLPException& e) {
      code = e.GetLibraryCode();
    }
    EXPECT_EQ(2211, code) << c.what;
  }
}

// Jobs 1 and 2 have the same settings, so without the restart the second would send nothing.
// Finalising and initialising must discard the remembered configuration, because the library
// starts again without it.
TEST_F(ConfigurationTest, AReinitialisedLibraryGetsEverySettingAgain) {
  GQXLPInterface& lp = Start();
  GQXCJobStatusInfo info;
  lp.ProcessJob(Job(1, "in/a.pdf"), info);
  lp.FinaliseProcessor();
  ASSERT_EQ(0, lp.InitialiseProcessor(Path("temp"), GPathName()));
  // Removes the calls of the first job and of the restart, leaving the second configuration to be
  // counted.
  mCalls->mCalls.clear();
  lp.SetConfiguration(Job(2, "in/a.pdf"), &GQXLPInterface::CheckLibraryResult);
  // The same 23 calls that a first job sends.
  EXPECT_EQ(23u, mCalls->mCalls.size());
  EXPECT_EQ(1, std::count(mCalls->mCalls.begin(), mCalls->mCalls.end(), "fonts-default"));
}

// Validation keeps every code: warnings 1001 to 1999 and errors above 2000 become messages
// 10000000 + code; 0 to 1000 and 2000 are dropped.
TEST_F(ConfigurationTest, ValidationListsWarningsAndErrorsOfTheCollectedCodes) {
  GQXLPInterface& lp = Start("VC", true);
  // Maps a call's id to the code it returns, one for each range: 500 and 2000 are dropped, 1500
  // becomes warning 10001500 and 3003 becomes error 10003003.
  mCalls->mForced = {{1001, 500}, {1, 2000}, {3021, 1500}, {3020, 3003}};
  GQXLPJob job = Job(5, "in/a.pdf");
  job.SetJobIDText(GString("hotfolder-uid"));
  // True here does not mean the job is free of errors: the call succeeds although 3003 is
  // collected, so callers have to read GetErrors().
  ASSERT_TRUE(lp.ValidateConfiguration(job));
  ASSERT_EQ(1, job.GetWarnings().Count());
  EXPECT_EQ(10001500, job.GetWarnings()[0].GetStringID());
  ASSERT_EQ(1, job.GetErrors().Count());
  EXPECT_EQ(10003003, job.GetErrors()[0].GetStringID());
  // A validity checker never processes.
  GQXCJobStatusInfo info;
  EXPECT_EQ(2, lp.ProcessJob(job, info));
}

}  // namespace
