// When a check and a reminder are due, and how an answer of the update service reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "base/time/GDateTime.h"
#include "common/update/GLUpdateCheck.h"
#include "common/update/GLUpdateCheckPrefs.h"
#include "common/update/GLUpdateCheckRequest.h"
#include "testing/FileTest.h"
#include "testing/QXCTestSupport.h"

namespace {

// Moves the current time back by whole seconds and relies on SetFields to carry them into minutes,
// hours and days. For 30.5 days it subtracts 2635200 seconds; negative days give a date in the
// future.
GDateTime DaysAgo(double days) {
  GDateTime date;
  date.SetFields(date.GetDay(), date.GetMonth(), date.GetYear(), date.GetHour(), date.GetMinute(),
                 date.GetSecond() - static_cast<int>(days * 86400), true);
  return date;
}

// The rows sit just beside the limits because part days are cut off: 6.9 days count as 6 and are
// not due, 7.01 count as 7 and are. The date at -7.01 comes closer while the test runs, so its
// surplus of about 864 seconds keeps the distance at seven whole days.
TEST(UpdateCheckScheduleTest, ChecksAndRemindersFallDueByWholeDaysEitherWay) {
  const struct {
    int interval;
    double days;
    bool due;
  } checks[] = {
      {GLUpdateCheckPrefs::kDaily, 0.9, false},    {GLUpdateCheckPrefs::kDaily, 1.01, true},
      {GLUpdateCheckPrefs::kWeekly, 6.9, false},   {GLUpdateCheckPrefs::kWeekly, 7.01, true},
      {GLUpdateCheckPrefs::kWeekly, -7.01, true},  {GLUpdateCheckPrefs::kMonthly, 30.5, false},
      {GLUpdateCheckPrefs::kMonthly, 31.01, true}, {GLUpdateCheckPrefs::kOnAppLaunch, 400, false},
      {GLUpdateCheckPrefs::kManual, 400, false},
  };
  for (const auto& row : checks) {
    EXPECT_EQ(row.due, GLIsUpdateCheckDue(DaysAgo(row.days), row.interval)) << row.interval << " " << row.days;
  }
  // Monthly reminders use 30 days where monthly checks use 31, so 30.01 is due here while 30.5 was
  // not above.
  const struct {
    int interval;
    double days;
    bool due;
  } reminders[] = {
      {GLUpdateCheckPrefs::kNotifyMonthly, 29.5, false}, {GLUpdateCheckPrefs::kNotifyMonthly, 30.01, true},
      {GLUpdateCheckPrefs::kNotifyNever, 400, false},    {GLUpdateCheckPrefs::kNotifyOnAppLaunch, 400, false},
      {GLUpdateCheckPrefs::kNotifyOnce, 400, false},
  };
  for (const auto& row : reminders) {
    EXPECT_EQ(row.due, GLIsUpdateNotificationDue(DaysAgo(row.days), row.interval)) << row.interval;
  }
  // "Once" goes by the stored date and not by its age: 400 days ago was not due, this date is.
  EXPECT_TRUE(GLIsUpdateNotificationDue(GLUpdateCheckPrefs::NeverDate(), GLUpdateCheckPrefs::kNotifyOnce));
}

// The same unknown word gives manual for checks and weekly for reminders.
TEST(UpdateCheckScheduleTest, IntervalTextsReadAsTheirTablesSay) {
  EXPECT_EQ(GLUpdateCheckPrefs::kManual, GLUpdateCheckPrefs::IntervalFromText(GString("Sometimes")));
  EXPECT_EQ(GLUpdateCheckPrefs::kNotifyWeekly, GLUpdateCheckPrefs::NotifyIntervalFromText(GString("Sometimes")));
  // The round trip finds a value missing from one of the tables: without "Monthly" in
  // IntervalToText, 3 would come back as 4. The bounds are the last enumerators and must grow with
  // them.
  for (int i = 0; i <= 4; ++i) {
    EXPECT_EQ(i, GLUpdateCheckPrefs::IntervalFromText(GLUpdateCheckPrefs::IntervalToText(i)));
  }
  for (int i = 0; i <= 5; ++i) {
    EXPECT_EQ(i, GLUpdateCheckPrefs::NotifyIntervalFromText(GLUpdateCheckPrefs::NotifyIntervalToText(i)));
  }
}

class UpdateReplyTest : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    // The current language decides how a reply file is decoded, so it is set before a request is
    // built.
    qxctest::UseEnglishTexts();
    // Points the temporary folder at the test's own directory, where WriteFile puts the reply. The
    // base's SetUp runs first because mRoot belongs to it.
    setenv("TMPDIR", mRoot.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TMPDIR");
    FileTest::TearDown();
  }
};

// The replies cover both line endings, an answer that stops before its link, a refused one and an
// empty file.
TEST_F(UpdateReplyTest, TheReplyFileReadsLineByLine) {
  const struct {
    const char* reply;
    bool valid;
    bool upToDate;
    const char* link;
  } rows[] = {
      {"1\r\nUp to date\r\n", true, true, ""},
      {"0\nNew\nDetail\nhttps://example.test/\nextra\n", true, false, "https://example.test/"},
      {"ERROR\r\n", false, false, ""},
      {"", false, false, ""},
  };
  for (const auto& row : rows) {
    WriteFile("CheckForUpdate.txt", row.reply);
    // The constructor reads the file, so it has to be written first; Run is not called and nothing
    // is posted.
    GLUpdateCheckRequest request(GString("https://updates.example.test"));
    EXPECT_EQ(row.valid, request.IsValid()) << row.reply;
    bool upToDate = false;
    GString headline, detail, link, extra;
    request.GetResult(upToDate, headline, detail, link, extra);
    EXPECT_EQ(row.upToDate, upToDate) << row.reply;
    EXPECT_EQ(row.link, Utf8(link)) << row.reply;
  }
  GLUpdateCheckRequest request(GString("updates.example.test"));
  EXPECT_EQ("https://updates.example.test/scripts/livecheck.php", Utf8(request.GetURL()));
  // The last row's empty file still exists at this point, so the check below shows that Reset
  // deletes it.
  request.Reset();
  EXPECT_FALSE(Exists("CheckForUpdate.txt"));
}

}  // namespace
