#include <gtest/gtest.h>

#include <regex>

#include "NetKitTestSupport.h"
#include "platform/netkit/testing/LoopbackServer.h"
#include "platform/netkit/testing/SmtpSink.h"

namespace {

const char kMimeBlock[] =
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=\"----=NEXT_PART_QDSFqpterERGdf:sfdzeftrh\"\r\n"
    "Content-Transfer-Encoding: 8bit\r\n"
    "This is a multi-part message in MIME format.\r\n"
    "\r\n";

class NetKitSmtpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(1, NetKitBind());
    mSmtp.reset(NetKitCreate(kNetKitSmtp, &EventLog::Callback, &mEvents));
    ASSERT_NE(nullptr, mSmtp);
  }
  void TearDown() override {
    mSmtp.reset();
    NetKitUnbind();
  }

  // The properties of an ordinary mail to the sink, with the body in a message file.
  void PrepareMail(const SmtpSink& sink, const std::string& body) {
    WriteFileBytes(mDir.File("mail.msg"), body);
    ASSERT_EQ(kNetKitOk, Do(mSmtp, kNetKitSmtpReset));
    ASSERT_EQ(kNetKitOk, SetText(mSmtp, kNetKitSmtpMailServer, "127.0.0.1"));
    ASSERT_EQ(kNetKitOk, NetKitSetInt(mSmtp.get(), kNetKitSmtpMailPort, sink.Port()));
    ASSERT_EQ(kNetKitOk, SetText(mSmtp, kNetKitSmtpSendTo, "Anna Admin<anna@example.test>"));
    ASSERT_EQ(kNetKitOk, SetText(mSmtp, kNetKitSmtpFrom, "\"Quarrix Server\" <qx@example.test>"));
    ASSERT_EQ(kNetKitOk, SetText(mSmtp, kNetKitSmtpSubject, "=?UTF-8?B?SGVsbG8=?="));
    ASSERT_EQ(kNetKitOk, SetText(mSmtp, kNetKitSmtpOtherHeaders, kMimeBlock));
    ASSERT_EQ(kNetKitOk, SetText(mSmtp, kNetKitSmtpMessageFile, mDir.File("mail.msg")));
  }

  TempFolder mDir;
  EventLog mEvents;
  KitObject mSmtp;
};

std::string HeadOf(const std::string& data) { return data.substr(0, data.find("\r\n\r\n") + 2); }
std::string BodyOf(const std::string& data) { return data.substr(data.find("\r\n\r\n") + 4); }

}  // namespace

TEST_F(NetKitSmtpTest, MailArrivesWithEnvelopeHeadersAndBody) {
  SmtpSink sink;
  const std::string body =
      "------=NEXT_PART_QDSFqpterERGdf:sfdzeftrh\r\n"
      "Content-Type: text/plain; charset=\"UTF-8\"\r\n"
      "Content-Transfer-Encoding: base64\r\n\r\n"
      "SGVsbG8gd29ybGQ=\r\n\r\n"
      ".a line that begins with a dot\r\n"
      "------=NEXT_PART_QDSFqpterERGdf:sfdzeftrh--\r\n";
  PrepareMail(sink, body);
  ASSERT_EQ(kNetKitOk, SetText(mSmtp, kNetKitSmtpUser, "mailer"));
  ASSERT_EQ(kNetKitOk, SetText(mSmtp, kNetKitSmtpPassword, "s3cr3t-Pw"));

  ASSERT_EQ(kNetKitOk, Do(mSmtp, kNetKitSmtpSend));

  const auto sessions = sink.Sessions();
  ASSERT_EQ(1u, sessions.size());
  const SmtpSink::Session& s = sessions[0];
  EXPECT_FALSE(s.greeting.empty());
  EXPECT_EQ("mailer", s.authUser);
  EXPECT_EQ("s3cr3t-Pw", s.authPassword);
  EXPECT_EQ("qx@example.test", s.mailFrom);
  EXPECT_EQ(std::vector<std::string>{"anna@example.test"}, s.recipients);
  ASSERT_TRUE(s.delivered);
  EXPECT_FALSE(s.bareLineFeedInData);

  const std::string head = HeadOf(s.data);
  EXPECT_TRUE(std::regex_search(
      head, std::regex("(^|\r\n)Date: (Mon|Tue|Wed|Thu|Fri|Sat|Sun), \\d{1,2} [A-Z][a-z]{2} "
                       "\\d{4} \\d\\d:\\d\\d:\\d\\d [+-]\\d{4}\r\n")))
      << head;
  EXPECT_NE(std::string::npos, head.find("\r\nFrom: Quarrix Server <qx@example.test>\r\n")) << head;
  EXPECT_NE(std::string::npos, head.find("\r\nTo: Anna Admin <anna@example.test>\r\n")) << head;
  EXPECT_NE(std::string::npos, head.find("\r\nSubject: =?UTF-8?B?SGVsbG8=?=\r\n")) << head;
  EXPECT_TRUE(std::regex_search(head, std::regex("\r\nMessage-ID: <[^>@]+@example\\.test>\r\n")));
  // The block's header lines stay in the head; its preamble opens the body.
  EXPECT_NE(std::string::npos,
            head.find("MIME-Version: 1.0\r\nContent-Type: multipart/mixed; "
                      "boundary=\"----=NEXT_PART_QDSFqpterERGdf:sfdzeftrh\"\r\n"
                      "Content-Transfer-Encoding: 8bit\r\n"));
  EXPECT_EQ("This is a multi-part message in MIME format.\r\n\r\n" + body, BodyOf(s.data));

  const auto transfers = mEvents.Of(kNetKitSmtpEventTransfer);
  ASSERT_FALSE(transfers.empty());
  EXPECT_EQ(std::to_string(s.data.size()), transfers.back().params.at(0));
}

TEST_F(NetKitSmtpTest, BareLineFeedsBecomeCrLfAndTheLastLineIsEnded) {
  SmtpSink sink;
  PrepareMail(sink, "line one\n.dot line\r\n\nlast");
  ASSERT_EQ(kNetKitOk, SetText(mSmtp, kNetKitSmtpOtherHeaders, ""));
  ASSERT_EQ(kNetKitOk, Do(mSmtp, kNetKitSmtpSend));
  const auto sessions = sink.Sessions();
  ASSERT_EQ(1u, sessions.size());
  EXPECT_FALSE(sessions[0].bareLineFeedInData);
  EXPECT_EQ("line one\r\n.dot line\r\n\r\nlast\r\n", BodyOf(sessions[0].data));
}

TEST_F(NetKitSmtpTest, RecipientListsMakeTheEnvelopeAndTheToLine) {
  SmtpSink sink;
  struct Case {
    const char* sendTo;
    std::vector<std::string> envelope;
    const char* toLine;
  } cases[] = {
      {"a@x.test", {"a@x.test"}, "To: a@x.test"},
      {"<a@x.test>", {"a@x.test"}, "To: a@x.test"},
      {" Bob<b@x.test> ; \"Doe; Jane\" <c@x.test>;;d@x.test ",
       {"b@x.test", "c@x.test", "d@x.test"},
       "To: Bob <b@x.test>, \"Doe; Jane\" <c@x.test>, d@x.test"},
      {"Doe, John<j@x.test>", {"j@x.test"}, "To: \"Doe, John\" <j@x.test>"},
  };
  for (const Case& c : cases) {
    PrepareMail(sink, "text\r\n");
    ASSERT_EQ(kNetKitOk, SetText(mSmtp, kNetKitSmtpSendTo, c.sendTo));
    ASSERT_EQ(kNetKitOk, Do(mSmtp, kNetKitSmtpSend)) << c.sendTo;
    const SmtpSink::Session s = sink.Sessions().back();
    EXPECT_EQ(c.envelope, s.recipients) << c.sendTo;
    EXPECT_NE(std::string::npos, s.data.find(std::string("\r\n") + c.toLine + "\r\n"))
        << c.sendTo << "\n" << s.data;
  }
}

TEST_F(NetKitSmtpTest, MissingOrUnsafeSettingsFailBeforeAnyConnection) {
  SmtpSink sink;
  struct Case {
    int property;
    const char* value;
    int expected;
  } cases[] = {
      {kNetKitSmtpMailServer, "", kNetKitErrNoMailServer},
      {kNetKitSmtpMailServer, "mail.test/x", kNetKitErrInvalidServer},
      {kNetKitSmtpMailServer, "user@mail.test", kNetKitErrInvalidServer},
      {kNetKitSmtpFrom, "", kNetKitErrNoSender},
      {kNetKitSmtpFrom, "two words@x.test", kNetKitErrNoSender},
      {kNetKitSmtpSendTo, "", kNetKitErrNoRecipient},
      {kNetKitSmtpSendTo, " ; ", kNetKitErrNoRecipient},
      {kNetKitSmtpSendTo, "a@x.test; not an address", kNetKitErrNoRecipient},
      {kNetKitSmtpSendTo, "evil@x.test>\r\nRCPT TO:<other@x.test", kNetKitErrNoRecipient},
      {kNetKitSmtpSendTo, "Name\r\nBcc: other@x.test <a@x.test>", kNetKitErrNoRecipient},
      {kNetKitSmtpMessageFile, "/nonexistent/netkit/mail.msg", kNetKitErrLocalFileOpen},
      {kNetKitSmtpMessageFile, "/", kNetKitErrLocalFileOpen},
  };
  for (const Case& c : cases) {
    PrepareMail(sink, "text\r\n");
    ASSERT_EQ(kNetKitOk, SetText(mSmtp, c.property, c.value));
    EXPECT_EQ(c.expected, Do(mSmtp, kNetKitSmtpSend)) << c.value;
  }
  EXPECT_TRUE(sink.Sessions().empty());
  // A reset forgets the server like everything else.
  ASSERT_EQ(kNetKitOk, Do(mSmtp, kNetKitSmtpReset));
  EXPECT_EQ(kNetKitErrNoMailServer, Do(mSmtp, kNetKitSmtpSend));
}

TEST_F(NetKitSmtpTest, LineBreaksInTheSubjectCannotAddHeaders) {
  SmtpSink sink;
  PrepareMail(sink, "text\r\n");
  ASSERT_EQ(kNetKitOk, SetText(mSmtp, kNetKitSmtpSubject, "Hi\r\nBcc: other@x.test"));
  ASSERT_EQ(kNetKitOk, Do(mSmtp, kNetKitSmtpSend));
  const std::string head = HeadOf(sink.Sessions().back().data);
  EXPECT_EQ(std::string::npos, head.find("\nBcc:")) << head;
  EXPECT_NE(std::string::npos, head.find("Subject: Hi  Bcc: other@x.test\r\n")) << head;
}

TEST_F(NetKitSmtpTest, WithoutUserNameNoAuthenticationIsSent) {
  SmtpSink sink;
  PrepareMail(sink, "text\r\n");
  ASSERT_EQ(kNetKitOk, SetText(mSmtp, kNetKitSmtpPassword, "unused"));
  ASSERT_EQ(kNetKitOk, Do(mSmtp, kNetKitSmtpSend));
  EXPECT_TRUE(sink.Sessions().back().authMechanism.empty());
  EXPECT_TRUE(sink.Sessions().back().delivered);
}

TEST_F(NetKitSmtpTest, PasswordNeverReachesTheTrace) {
  for (const char* mechanism : {"PLAIN", "LOGIN"}) {
    SmtpSink::Options options;
    options.authMechanisms = mechanism;
    SmtpSink sink(options);
    TraceLog trace;
    PrepareMail(sink, "text\r\n");
    ASSERT_EQ(kNetKitOk, SetText(mSmtp, kNetKitSmtpUser, "mailer"));
    ASSERT_EQ(kNetKitOk, SetText(mSmtp, kNetKitSmtpPassword, "Tr4ce-Secret"));
    ASSERT_EQ(kNetKitOk, Do(mSmtp, kNetKitSmtpSend)) << mechanism;
    ASSERT_EQ("Tr4ce-Secret", sink.Sessions().back().authPassword) << mechanism;
    const std::string text = trace.Text();
    EXPECT_NE(std::string::npos, text.find(std::string("SMTP > AUTH ") + mechanism)) << text;
    EXPECT_NE(std::string::npos, text.find("MAIL FROM:<qx@example.test>")) << text;
    for (const std::string& secret :
         {std::string("Tr4ce-Secret"), Base64Encode("Tr4ce-Secret"),
          Base64Encode(std::string("\0mailer\0Tr4ce-Secret", 20)), Base64Encode("mailer")}) {
      EXPECT_EQ(std::string::npos, text.find(secret)) << mechanism << " " << secret << "\n" << text;
    }
  }
}

TEST_F(NetKitSmtpTest, StartTlsIsAskedForWhenOffered) {
  SmtpSink::Options options;
  options.offerStartTls = true;
  SmtpSink sink(options);
  PrepareMail(sink, "text\r\n");
  // This sink refuses the upgrade; a server without TLS still gets its mail.
  ASSERT_EQ(kNetKitOk, Do(mSmtp, kNetKitSmtpSend));
  EXPECT_TRUE(sink.Sessions().back().startTlsRequested);
  EXPECT_TRUE(sink.Sessions().back().delivered);

  SmtpSink plain;
  PrepareMail(plain, "text\r\n");
  ASSERT_EQ(kNetKitOk, Do(mSmtp, kNetKitSmtpSend));
  EXPECT_FALSE(plain.Sessions().back().startTlsRequested);
}

TEST_F(NetKitSmtpTest, RefusalsAndConnectionFailuresMapToKitNumbers) {
  SmtpSink::Options options;
  options.rejectRecipient = "anna@example.test";
  SmtpSink sink(options);
  PrepareMail(sink, "text\r\n");
  EXPECT_EQ(kNetKitErrSmtpProtocol, Do(mSmtp, kNetKitSmtpSend));
  ASSERT_NE(nullptr, NetKitGetLastError(mSmtp.get()));
  EXPECT_EQ(0, std::string(NetKitGetLastError(mSmtp.get())).compare(0, 3, "550"));
  EXPECT_FALSE(sink.Sessions().back().delivered);

  ASSERT_EQ(kNetKitOk, NetKitSetInt(mSmtp.get(), kNetKitSmtpMailPort, LoopbackServer::UnusedPort()));
  EXPECT_EQ(kNetKitErrConnectionRefused, Do(mSmtp, kNetKitSmtpSend));
}
