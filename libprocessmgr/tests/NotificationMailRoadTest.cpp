// The notification mails of finished jobs on the whole real server, against a mail server on
// loopback: one mail per job of every outcome, to the hot folder's address, with the variables
// filled and the waiting files attached, the files filed after their mail; and the mail's failure
// paths, each of which files the job all the same and names its cause in the central log, while
// a mail server that stays silent holds up no other job.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "base/encoding/GEncoding.h"
#include "base/file/GSpecialFolders.h"
#include "base/prefs/GPrefsFile.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/text/GScrambleOutputStream.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "common/settings/GQXCEmailConfig.h"
#include "libprocessmgr/tests/ServerLoadSupport.h"
#include "platform/netkit/testing/LoopbackServer.h"
#include "platform/netkit/testing/SmtpSink.h"
#include "platform/netkit/testing/TestFiles.h"
#include "testing/road/QXServerRoadTest.h"

namespace {

namespace fs = std::filesystem;
using loadroad::Kind;
using loadroad::Path;

const char kRecipient[] = "prepress@example.test";

// The password in the form an earlier server stored it, which the engine still reads.
std::string Scrambled(const std::string& clear) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : clear) {
    const unsigned char b = GScrambleOutputStream::Scramble(c);
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

class NotificationMailRoadTest : public ::testing::Test, public qxroad::Server {
 protected:
  void SetUp() override { ASSERT_TRUE(Open()); }
  void TearDown() override { Close(); }

  // The engine's mail settings as an administrator left them, then the server and a hot folder
  // "HF" that notifies on every outcome, sorted by the road profile.
  void Start(int smtpPort, const std::string& user = "", const std::string& password = "") {
    const std::string folder = Utf8(GGetSpecialFolderPath(33).GetInternalString()) + "/Quarrix Server";
    GPrefsFile prefs(Path(folder + "/QuarrixServerEngine8.sprefs"), GEncoding::GetUnicode());
    prefs.SetValue(GBuffer("General"), GBuffer("ProcessingDelay"), GString("1"));
    // The mails go out from the server's user: a hot folder that notifies needs one.
    prefs.SetValue(GBuffer("UserInfo"), GBuffer("Name"), GString("Ann Smith"));
    prefs.SetValue(GBuffer("UserInfo"), GBuffer("Email"), GString("server@example.test"));
    prefs.SetValue(GBuffer("Email"), GBuffer("SmtpServerName"), GString("127.0.0.1"));
    prefs.SetValue(GBuffer("Email"), GBuffer("SmtpServerPort"), GString(std::to_string(smtpPort).c_str()));
    if (!user.empty()) prefs.SetValue(GBuffer("Email"), GBuffer("SmtpUserName"), GString(user.c_str()));
    if (!password.empty())
      prefs.SetValue(GBuffer("Email"), GBuffer("SmtpPassword"), GString(Scrambled(password).c_str()));
    prefs.Save();
    std::ofstream(mRoot + "/road.qxprofile") << loadroad::kProfile;
    ASSERT_TRUE(StartServer());
    ASSERT_TRUE(WaitUntilReady()) << ManagerDump();
    AddNotifyingHotFolder("HF", kRecipient);
  }

  void AddNotifyingHotFolder(const std::string& name, const std::string& recipient) {
    std::string error;
    ASSERT_TRUE(Server::AddHotFolder(
        name,
        [&](GQXCDataExtended& d) {
          d.SetPdfProfile(Path(mRoot + "/road.qxprofile"));
          d.SetNotificationEmailAddress(GString(recipient.c_str()));
          d.SetNotificationEmailName(GString("Prepress"));
          d.SetDocumentIsSuccessfullyProcessed(true);
          d.SetDocumentGeneratedWarning(true);
          d.SetDocumentGeneratedError(true);
          d.SetDocumentGeneratedFixes(true);
          d.SetDocumentGeneratedCritFail(true);
          d.SetDocumentGeneratedNonCritFail(true);
          d.SetDocumentWasNonPDF(true);
          GQXCEmailConfig config;
          config.SetSubject(GString("%Hot Folder Name%: %Error Level%"));
          config.SetMessage(
              GString("%Output File Name%|%User Name%|%Report File Name%|%Number of Critical Failures% "
                      "%Number of Errors% %Number of Non-critical Failures% %Number of Warnings% "
                      "%Number of Fixes%|%Preflight Result Message%"));
          config.SetAttachPdfFile(true);
          config.SetAttachPreflightReport(true);
          d.SetEmailConfig(config);
        },
        error))
        << error;
  }

  // Written beside the input folder and moved in, so that the file appears whole.
  void Drop(const std::string& hotFolder, const std::string& leaf, const std::string& bytes) {
    const std::string staging = mRoot + "/staging";
    fs::create_directories(staging);
    std::ofstream(staging + "/" + leaf, std::ios::binary) << bytes;
    fs::rename(staging + "/" + leaf, InputFolder(hotFolder) + "/" + leaf);
  }

  // The hot folder's outcome folder that holds the dropped file's original; empty while none.
  std::string PlaceOf(const std::string& hotFolder, const std::string& leaf) {
    for (const std::string& each : Outcomes(hotFolder)) {
      const size_t slash = each.find('/');
      if (each.compare(slash, 10, "/original/") == 0 && each.substr(slash + 10) == leaf) return each.substr(0, slash);
    }
    return std::string();
  }

  // The files of the server's mail folder: the results and reports that wait for their mail.
  std::vector<std::string> WaitingForMail() {
    std::vector<std::string> waiting;
    const fs::path folder(Utf8(GGetSpecialFolderPath(33).GetInternalString()) + "/Quarrix Server/MailTemp");
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ignored))
      if (entry.is_regular_file(ignored)) waiting.push_back(entry.path().filename().string());
    return waiting;
  }
};

std::string LeafOf(const Kind& kind) {
  return std::string(kind.outcome) + (std::string(kind.outcome) == "nonpdf" ? ".txt" : ".pdf");
}

TEST_F(NotificationMailRoadTest, EveryOutcomeMailsTheHotFolderOnceAndItsFilesAreFiledAfterTheMail) {
  SmtpSink sink;
  Start(sink.Port());
  const std::vector<Kind> kinds = loadroad::Kinds();
  for (const Kind& kind : kinds) Drop("HF", LeafOf(kind), kind.bytes);
  std::vector<SmtpSink::Session> sessions;
  ASSERT_TRUE(WaitFor(
      [&] {
        sessions = sink.Sessions();
        size_t filed = 0;
        for (const Kind& kind : kinds) filed += PlaceOf("HF", LeafOf(kind)).empty() ? 0 : 1;
        return sessions.size() >= kinds.size() && filed == kinds.size() && WaitingForMail().empty();
      },
      240))
      << sessions.size() << " mails\n"
      << Listing(Outcomes("HF")) << EngineDump();
  // A mail that came twice would show by now.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  sessions = sink.Sessions();
  ASSERT_EQ(sessions.size(), kinds.size());

  // The error level the preflight gives each kind, and the counts in the order of the message:
  // five pages break both page-count limits, each Letter page is a non-critical failure.
  const std::map<std::string, std::pair<std::string, std::string>> expected = {
      {"success", {"Success", "0 0 0 0 0"}},
      {"warning", {"Warning", "0 0 0 1 0"}},
      {"error", {"Error", "0 1 0 0 0"}},
      {"failure", {"Critical failure", "1 1 0 0 0"}},
      {"noncritical", {"Non-critical failure", "0 0 2 0 0"}},
      {"fix", {"Fix", "0 0 0 0 1"}},
      {"nonpdf", {"Critical failure", ""}},
  };
  const std::vector<std::string> filed = Outcomes("HF");
  std::map<std::string, int> mailsPerKind;
  for (const SmtpSink::Session& session : sessions) {
    EXPECT_TRUE(session.delivered);
    EXPECT_EQ(session.recipients, std::vector<std::string>{kRecipient});
    EXPECT_EQ(session.mailFrom, "server@example.test");
    const SmtpMailContent mail = ReadSmtpMail(session.data);
    std::string kind;
    for (const auto& each : expected)
      if (mail.text.rfind(each.first, 0) == 0) kind = each.first;
    ASSERT_FALSE(kind.empty()) << mail.subject << "\n" << mail.text;
    ++mailsPerKind[kind];
    SCOPED_TRACE(kind);
    EXPECT_EQ(mail.subject, "HF: " + expected.at(kind).first);
    EXPECT_EQ(mail.text.find('%'), std::string::npos) << mail.text;
    EXPECT_NE(mail.text.find("|Ann Smith|"), std::string::npos) << mail.text;
    if (kind == "nonpdf") {
      EXPECT_NE(mail.text.find("|Document is not a PDF document"), std::string::npos) << mail.text;
    } else {
      EXPECT_NE(mail.text.find("|" + expected.at(kind).second + "|Preflight resulted in "), std::string::npos)
          << mail.text;
      // The processed file and the PDF report waited for the mail, went with it and were filed
      // after it, where the job's outcome puts them.
      std::vector<std::string> waited;
      for (const std::string& each : filed) {
        const bool output = each.rfind(kind + "/out/", 0) == 0;
        const bool report = each.rfind(kind + "/reports/", 0) == 0 && fs::path(each).extension() == ".pdf";
        if (output || report) waited.push_back(fs::path(each).filename().string());
      }
      std::vector<std::string> attached = mail.attachments;
      std::sort(attached.begin(), attached.end());
      std::sort(waited.begin(), waited.end());
      EXPECT_FALSE(attached.empty());
      EXPECT_EQ(attached, waited) << Listing(filed);
    }
  }
  for (const Kind& kind : kinds) EXPECT_EQ(mailsPerKind[kind.outcome], 1) << kind.outcome;
  for (const Kind& kind : kinds) EXPECT_EQ(PlaceOf("HF", LeafOf(kind)), kind.outcome) << LeafOf(kind);
}

// Every way a mail can fail: the job is filed where its outcome belongs, and the central log says
// which mail failed and why.
struct FailureCase {
  const char* name;
  SmtpSink::Options options;
  const char* user;
  const char* password;
  bool refused;       // nothing listens on the port
  const char* cause;  // in the error text of the central log's message
};

const FailureCase kFailures[] = {
    {"RefusedConnection", {}, "", "", true, "Connection refused"},
    {"RecipientRejected", {"PLAIN LOGIN", false, kRecipient, "", false}, "", "", false, "550 5.1.1 no such user"},
    {"AuthenticationRequired", {"PLAIN LOGIN", false, "", "secret", false}, "", "", false, "530 5.7.0 authentication"},
    {"WrongPassword", {"PLAIN LOGIN", false, "", "secret", false}, "qx", "guess", false, "535 5.7.8 authentication"},
};

void PrintTo(const FailureCase& failure, std::ostream* out) { *out << failure.name; }

class MailFailureRoadTest : public NotificationMailRoadTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(MailFailureRoadTest, FilesTheJobAndNamesTheCause) {
  const FailureCase& failure = GetParam();
  std::unique_ptr<SmtpSink> sink;
  int port = LoopbackServer::UnusedPort();
  if (!failure.refused) {
    sink = std::make_unique<SmtpSink>(failure.options);
    port = sink->Port();
  }
  Start(port, failure.user, failure.password);
  Drop("HF", "warning.pdf", loadroad::Kinds()[1].bytes);
  std::string log;
  EXPECT_TRUE(WaitFor(
      [&] {
        log = qxroad::CentralLog(mRoot);
        // The processed file and the report wait for the mail's end, which comes after its record.
        return !PlaceOf("HF", "warning.pdf").empty() && WaitingForMail().empty() &&
               log.find("failed to send an e-mail") != std::string::npos;
      },
      180))
      << log << Listing(Outcomes("HF")) << EngineDump();
  EXPECT_EQ(PlaceOf("HF", "warning.pdf"), "warning");
  EXPECT_NE(log.find(std::string("to e-mail address ") + kRecipient + " : error "), std::string::npos) << log;
  EXPECT_NE(log.find(failure.cause), std::string::npos) << log;
  EXPECT_TRUE(WaitingForMail().empty());
  if (sink) {
    for (const SmtpSink::Session& session : sink->Sessions()) EXPECT_FALSE(session.delivered);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MailFailureRoadTest, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// A mail server that takes the connection and never answers holds up the job whose mail it holds,
// and no other: a job of another hot folder is filed while the mail waits, the waiting job's
// report stays in the mail folder until its mail has failed, and the server's stop does not wait
// for the mail.
TEST_F(NotificationMailRoadTest, ASilentMailServerHoldsUpOnlyTheJobWhoseMailItHolds) {
  SmtpSink::Options silentOptions;
  silentOptions.silent = true;
  auto silent = std::make_unique<SmtpSink>(silentOptions);
  Start(silent->Port());
  std::string error;
  ASSERT_TRUE(Server::AddHotFolder(
      "Quiet", [&](GQXCDataExtended& d) { d.SetPdfProfile(Path(mRoot + "/road.qxprofile")); }, error))
      << error;
  Drop("HF", "warning.pdf", loadroad::Kinds()[1].bytes);
  ASSERT_TRUE(WaitFor([&] { return !silent->Sessions().empty(); }, 120)) << EngineDump();
  EXPECT_FALSE(WaitingForMail().empty());

  // Generous: only a job that waits for the silent server's time-out comes later.
  const auto dropped = std::chrono::steady_clock::now();
  Drop("Quiet", "success.pdf", loadroad::Kinds()[0].bytes);
  EXPECT_TRUE(WaitFor([&] { return !PlaceOf("Quiet", "success.pdf").empty(); }, 45))
      << Listing(Outcomes("Quiet")) << EngineDump();
  EXPECT_LT(std::chrono::steady_clock::now() - dropped, std::chrono::seconds(45));
  // The job whose mail waits still has its report waiting in the mail folder.
  EXPECT_FALSE(WaitingForMail().empty()) << Listing(Outcomes("HF"));

  // A stop does not wait for the silent server, and loses nothing: the report waits on.
  const auto stopping = std::chrono::steady_clock::now();
  StopServer();
  EXPECT_TRUE(WaitFor([&] { return ProgramPids("").empty(); }, 60));
  EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::seconds(25));
  EXPECT_FALSE(WaitingForMail().empty());

  // Started again with the mail server gone, the engine finishes the job from its processor's
  // record: the mail fails, the report is filed.
  silent.reset();
  ASSERT_TRUE(StartServer());
  std::string log;
  EXPECT_TRUE(WaitFor(
      [&] {
        log = qxroad::CentralLog(mRoot);
        return WaitingForMail().empty() && log.find("failed to send an e-mail") != std::string::npos;
      },
      120))
      << log << Listing(Outcomes("HF")) << EngineDump();
  EXPECT_EQ(PlaceOf("HF", "warning.pdf"), "warning");
  const std::vector<std::string> filed = Outcomes("HF");
  EXPECT_NE(std::find(filed.begin(), filed.end(), "warning/reports/warning_log.pdf"), filed.end()) << Listing(filed);
}

}  // namespace
