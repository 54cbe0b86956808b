// The hourly update check against a loopback HTTP server standing in for the update service,
// with its mail to a loopback SMTP sink, and the settings the engine sends.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CleanerTestSupport.h"
#include "base/prefs/GPrefs.h"
#include "base/string/GBuffer.h"
#include "base/system/GProgramIdentity.h"
#include "base/system/GVersionInfo.h"
#include "base/time/GDateTime.h"
#include "cleaner/GQXCLUpdateMailer.h"
#include "cleaner/GQXCLUpdateNotification.h"
#include "common/settings/GQXCAppUpdateSettings.h"
#include "common/update/GLUpdateCheck.h"
#include "common/update/GLUpdateCheckPrefs.h"
#include "platform/netkit/testing/HttpTestServer.h"
#include "platform/netkit/testing/SmtpSink.h"

namespace {

// Registers a real mailer as the notifier of the update check, so a run goes all the way from the
// preferences through the HTTP request to the mail.
class UpdateNotificationTest : public CleanerTest {
 protected:
  void SetUp() override {
    CleanerTest::SetUp();
    // Keeps temporary files inside the test's own root, which is why it follows the base SetUp.
    setenv("TMPDIR", mRoot.c_str(), 1);
    // The check posts the version numbers, and the tests read them back from the same object, so
    // it must be set before a run.
    GVersionInfo::Set(GVersionInfo::CreateFromBuild(GGetProgramIdentity()));
    mMailer = new GQXCLUpdateMailer;
    GLSetUpdateCheckNotifier(mMailer);
  }
  void TearDown() override {
    // The notifier is taken away while the log and the preferences still exist, as the mailer
    // needs both.
    GLSetUpdateCheckNotifier(nullptr);
    GVersionInfo::Set(nullptr);
    unsetenv("TMPDIR");
    CleanerTest::TearDown();
  }

  GQXCLUpdateMailer* mMailer = nullptr;

  static void SetPref(const char* group, const char* key, const std::string& value) {
    GPrefs::SetString(GPrefs::kUserLevel, GBuffer(group), GBuffer(key), GString(value.c_str()));
  }
  // Reads without naming a level, whereas SetPref writes to the user level, so a value that no
  // test has set can show up here too.
  static std::string Pref(const char* key) {
    return Utf8(GPrefs::GetString(GBuffer(GLUpdateCheckPrefs::kGroup), GBuffer(key)));
  }
  // The update mails go out on the mailer's own thread.
  void AwaitMails() {
    // Waits up to 24000 times 5 ms, two minutes, but ends as soon as nothing is pending. Tests
    // call it before they count mails, or a late one would be missed.
    for (int i = 0; i < 24000 && mMailer->GetPendingMails() > 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(mMailer->GetPendingMails(), 0u);
  }
  void UseMailSink(const SmtpSink& sink) {
    SetPref(kGQXCLUpdateMailGroup, kGQXCLSmtpServerName, "127.0.0.1");
    SetPref(kGQXCLUpdateMailGroup, kGQXCLSmtpServerPort, std::to_string(sink.Port()));
    SetPref(kGQXCLUpdateMailGroup, kGQXCLToMailAddress, "admin@example.test");
    SetPref(kGQXCLUpdateMailGroup, kGQXCLFromMailAddress, "server@example.test");
  }
};

HttpResponse Reply(const std::string& body) {
  HttpResponse response;
  response.body = body;
  return response;
}

TEST_F(UpdateNotificationTest, ADueCheckPostsTheIdentityAndMailsANewerBuildOnce) {
  // The leading 0 announces a newer build, where the other test's 1 means up to date. The fourth
  // line is the link that replaces %1 in the last, giving the body checked below.
  HttpTestServer server([](const HttpRequest&) {
    return Reply("0\r\nVersion 9 is out\r\nWhat is new\r\nhttps://example.test/download\r\nGet it at %1\r\n");
  });
  SmtpSink sink;
  UseMailSink(sink);
  // Only the host and port are set; the check adds the script path that is compared below.
  SetPref(GLUpdateCheckPrefs::kGroup, GLUpdateCheckPrefs::kServer, "http://127.0.0.1:" + std::to_string(server.Port()));

  // The defaults: weekly checks since 1980, daily reminders: the first run checks at once.
  GQXCLRunUpdateChecker();
  AwaitMails();
  const std::vector<HttpRequest> requests = server.Requests();
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ("POST", requests[0].method);
  EXPECT_EQ("/scripts/livecheck.php", requests[0].target);
  const GVersionInfo* version = GVersionInfo::Get();
  const std::vector<std::pair<std::string, std::string>> fields{
      {"product", "Corvane Quarrix Server"},
      {"major", std::to_string(version->GetMajorVersion())},
      {"minor", std::to_string(version->GetMinorVersion())},
      {"build", std::to_string(version->GetBuildNumber())},
      {"type", std::to_string(version->GetBuildType())},
      {"language", "enUS"},
      {"platform", "2"},
  };
  // Compares lists of pairs, so the order of the fields counts as well as their values.
  EXPECT_EQ(fields, ParseUrlEncoded(requests[0].body));

  ASSERT_EQ(1u, sink.Sessions().size());
  const SmtpSink::Session mail = sink.Sessions()[0];
  EXPECT_EQ((std::vector<std::string>{"admin@example.test"}), mail.recipients);
  // The body and the subject travel in base64: "Get it at https://example.test/download" and
  // "Corvane Quarrix Server Update Notification".
  EXPECT_NE(std::string::npos, mail.data.find("R2V0IGl0IGF0IGh0dHBzOi8vZXhhbXBsZS50ZXN0L2Rvd25sb2Fk")) << mail.data;
  // A plain search works because base64 turns three bytes into four characters and both texts fill
  // whole groups: the 42 bytes of the subject become 56 characters, the 39 of the body 52, with no
  // padding.
  EXPECT_NE(std::string::npos, mail.data.find("Q29ydmFuZSBRdWFycml4IFNlcnZlciBVcGRhdGUgTm90aWZpY2F0aW9u")) << mail.data;
  EXPECT_EQ("true", Pref(GLUpdateCheckPrefs::kUpdateIsAvailable));
  GDateTime lastCheck;
  GLUpdateCheckPrefs().GetLastCheck(lastCheck);
  // The stored date has moved from 1980 to today, and this is what holds back the second run.
  EXPECT_EQ(0, GDateTime().DaysBetween(lastCheck));

  // Checked and reminded a moment ago: the next hour's run asks nobody.
  GQXCLRunUpdateChecker();
  AwaitMails();
  EXPECT_EQ(1u, server.Requests().size());
  EXPECT_EQ(1u, sink.Sessions().size());
}

TEST_F(UpdateNotificationTest, WithoutAServerNothingIsAskedAndAnUpToDateAnswerMailsNothing) {
  HttpTestServer server([](const HttpRequest&) { return Reply("1\r\nUp to date\r\n"); });
  SmtpSink sink;
  UseMailSink(sink);
  GQXCLRunUpdateChecker();
  EXPECT_TRUE(server.Requests().empty());
  // Two characters stand before the year in the stored date. Still finding 1980 shows that a run
  // without a server does not count as a check, so the one below is due at once.
  EXPECT_EQ("1980", Pref(GLUpdateCheckPrefs::kLastCheck).substr(2, 4));

  SetPref(GLUpdateCheckPrefs::kGroup, GLUpdateCheckPrefs::kServer, "http://127.0.0.1:" + std::to_string(server.Port()));
  GQXCLRunUpdateChecker();
  // Waiting first gives the empty sink its meaning, as a mail wrongly queued would have arrived by
  // then.
  AwaitMails();
  EXPECT_EQ(1u, server.Requests().size());
  EXPECT_TRUE(sink.Sessions().empty());
  EXPECT_EQ("false", Pref(GLUpdateCheckPrefs::kUpdateIsAvailable));
}

TEST_F(UpdateNotificationTest, TheEngineSettingsMapToTheIntervals) {
  // The value 7 lies outside 0 to 3 and falls back to weekly checks and daily reminders; it
  // follows the monthly row, so values left over from before would be noticed. In the last row the
  // unticked mail gives "Never", although a notify value of 0 gives "Once" when mail is on.
  const struct {
    int check;
    bool mail;
    int notify;
    const char* interval;
    const char* notifyInterval;
  } rows[] = {
      {0, true, 0, "Manual", "Once"},     {1, true, 1, "Daily", "Daily"},  {2, true, 2, "Weekly", "Weekly"},
      {3, true, 3, "Monthly", "Monthly"}, {7, true, 7, "Weekly", "Daily"}, {1, false, 0, "Daily", "Never"},
  };
  for (const auto& row : rows) {
    GQXCAppUpdateSettings settings;
    settings.mApplicationUpdateNotification = row.check;
    settings.mSendEmailChecked = row.mail;
    settings.mSendEmailUpdateNotification = row.notify;
    GQXCLApplyUpdateSettings(settings);
    EXPECT_EQ(row.interval, Pref(GLUpdateCheckPrefs::kUpdateInterval)) << row.check;
    EXPECT_EQ(row.notifyInterval, Pref(GLUpdateCheckPrefs::kNotifyInterval)) << row.notify;
  }
}

TEST_F(UpdateNotificationTest, AMailThatFailsIsReportedWithTheReasonTheSettingsGive) {
  // Each row leaves out one setting, the recipient or the server, and the report must name that
  // one. Neither row gets as far as a connection, so the port does not matter.
  const struct {
    const char* server;
    const char* to;
    int reason;  // a string id, or 0 for the sender's own error text
  } rows[] = {
      {"127.0.0.1", "", GQXCLUpdateMailer::kTextNoRecipient},
      {"", "admin@example.test", GQXCLUpdateMailer::kTextNoServer},
  };
  for (const auto& row : rows) {
    (*mLog)->Clear();
    SetPref(kGQXCLUpdateMailGroup, kGQXCLSmtpServerName, row.server);
    SetPref(kGQXCLUpdateMailGroup, kGQXCLSmtpServerPort, "1");
    SetPref(kGQXCLUpdateMailGroup, kGQXCLToMailAddress, row.to);
    // Uses a mailer of its own and no wait, so the report has to be in the log by the end of this
    // statement.
    GQXCLUpdateMailer().SendUpdateFailedMail(GString("no answer"));
    const std::vector<GQXCDataString> messages = (*mLog)->Messages();
    ASSERT_EQ(1u, messages.size()) << row.server;
    // The fields are joined by bars: id, subject, recipient, reason and a last number. In the row
    // without a recipient two bars stand side by side.
    EXPECT_EQ("40700012|Corvane Quarrix Server Update Notification|" + std::string(row.to) + "|" +
                  std::to_string(row.reason) + "|40720402",
              qxctest::Describe(messages[0]));
  }
}

}  // namespace
