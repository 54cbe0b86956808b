/*
 * Sends mails through GMailSender to a test SMTP server and examines what arrived, what lay in the
 * mail folder meanwhile and what was left there. A test fills in a Mail, points it at the server's
 * port and passes it to Send, and the server's sessions then give the envelope and the raw data,
 * which HeadOf and BodyOf split. The body travels through a temporary message file, which can be
 * seen only during sending, so tests look at it from the progress text hook. Most failures come
 * back as false with an error text, but an unreadable attachment throws.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "NetTestSupport.h"
#include "base/container/GTable.h"
#include "base/error/GException.h"
#include "base/file/GSpecialFolders.h"
#include "base/net/GMailSender.h"
#include "base/net/GMimeComposer.h"
#include "base/net/GSmtpClient.h"
#include "base/stream/GBufferWriter.h"
#include "platform/netkit/testing/LoopbackServer.h"
#include "platform/netkit/testing/SmtpSink.h"
#include "platform/netkit/testing/TraceLog.h"

namespace {
// Keeps the line break of the last header line, so a search for a whole header with its closing
// "\r\n" also finds the last one. The data must contain an empty line, as for BodyOf.
std::string HeadOf(const std::string& data) { return data.substr(0, data.find("\r\n\r\n") + 2); }
std::string BodyOf(const std::string& data) { return data.substr(data.find("\r\n\r\n") + 4); }

// One mail's settings, sent through a GMailSender.
struct Mail {
  std::string server = "127.0.0.1";
  // Tests that send replace this with the port of their own test server.
  int port = 25;
  std::string recipientAddress = "anna@example.test";
  std::string recipientName = "Anna Admin";
  std::string senderAddress = "qx@example.test";
  std::string senderName = "Quarrix Server";
  // The accented letters make the subject arrive as an encoded word.
  std::string subject = "Job done: r\xc3\xa9sum\xc3\xa9.pdf";
  std::string text = "The job has ended.\nSee the attached report.";
  std::vector<GPathName> attachments;
};

class SmtpClientTest : public NetServicesTest {
 protected:
  // Returns what SendMail returns and turns the UTF-8 settings into the program's strings.
  // "QXMail" is the beginning of the message file's name.
  bool Send(GMailSender& sender, const Mail& mail, GProgressReport* progress = nullptr) {
    GTable<GPathName> attachments;
    for (const GPathName& file : mail.attachments) attachments.Append(file);
    return sender.SendMail(Buf(mail.server), mail.port, GString::FromUTF8(mail.recipientAddress.c_str()),
                           GString::FromUTF8(mail.recipientName.c_str()), GString::FromUTF8(mail.senderAddress.c_str()),
                           GString::FromUTF8(mail.senderName.c_str()), GString::FromUTF8(mail.subject.c_str()),
                           GString::FromUTF8(mail.text.c_str()), attachments, GString("QXMail"), progress);
  }
  // The message body that the composer makes for the mail.
  static std::string BodyFor(const Mail& mail) {
    // The expected body comes from the same composer that the sender uses, so a comparison with it
    // shows that the way through file and server changes nothing. The format itself is checked in
    // the composer's own tests.
    GTable<GPathName> attachments;
    for (const GPathName& file : mail.attachments) attachments.Append(file);
    GBuffer out;
    GBufferWriter writer(out);
    MimeWriteMessage(writer, GString::FromUTF8(mail.text.c_str()), attachments);
    return Bytes(out);
  }
  static std::string Word(const std::string& utf8) { return "=?UTF-8?B?" + Base64Encode(utf8) + "?="; }
};

// The decoded data of the attachment part with this file name.
std::string AttachmentData(const std::string& body, const std::string& filenameWord) {
  const size_t disposition = body.find("Content-Disposition: attachment; filename=\"" + filenameWord + "\"\r\n\r\n");
  // Cannot be mistaken for decoded data in a comparison, so a missing part shows up clearly in the
  // failure message.
  if (disposition == std::string::npos) return "<no part>";
  const size_t start = body.find("\r\n\r\n", disposition) + 4;
  // Base64 has no hyphen, so the first line starting with two of them is the next boundary. The
  // extra '=' of the attachment stays in the slice and is left to the decoder.
  const size_t end = body.find("\r\n--", start);
  return Base64Decode(body.substr(start, end - start));
}
}  // namespace

TEST_F(SmtpClientTest, MailWithAttachmentArrivesAndItsFileGoes) {
  SmtpSink sink;
  const std::string report = BinaryBytes(4000);
  WriteFileBytes(mDir.File("Report.pdf"), report);
  Mail mail;
  mail.port = sink.Port();
  mail.attachments.push_back(Path("Report.pdf"));
  RecordingProgress progress;
  progress.SetScale(1000);
  // Starts at 200 of 1000, as if earlier work had already used part of the scale. Sending must
  // still end at the full 1000.
  progress.RaiseValue(200);
  std::vector<std::string> duringSend;
  // The text changes just before the kit sends, when the message file is already written. After
  // Send returns it would be too late to see it.
  progress.onText = [&] { duringSend = MailFolderEntries(); };

  GMailSender sender;
  ASSERT_TRUE(Send(sender, mail, &progress)) << Utf8Of(sender.GetErrorText());
  EXPECT_EQ("", Utf8Of(sender.GetErrorText()));

  const auto sessions = sink.Sessions();
  ASSERT_EQ(1u, sessions.size());
  const SmtpSink::Session& s = sessions[0];
  ASSERT_TRUE(s.delivered);
  // No credentials were set, so the client must not try to authenticate.
  EXPECT_EQ("", s.authMechanism);
  EXPECT_EQ("qx@example.test", s.mailFrom);
  EXPECT_EQ(std::vector<std::string>{"anna@example.test"}, s.recipients);
  const std::string head = HeadOf(s.data);
  // The date may be the very first header, with no line break before it, so the pattern also
  // accepts the start of the text. Only its form is checked, since the time changes with each run.
  EXPECT_TRUE(std::regex_search(head, std::regex("(^|\r\n)Date: [A-Z][a-z]{2}, \\d{1,2} [A-Z][a-z]{2} \\d{4} "
                                                 "\\d\\d:\\d\\d:\\d\\d [+-]\\d{4}\r\n")))
      << head;
  EXPECT_NE(std::string::npos, head.find("\r\nFrom: Quarrix Server <qx@example.test>\r\n")) << head;
  EXPECT_NE(std::string::npos, head.find("\r\nTo: Anna Admin <anna@example.test>\r\n")) << head;
  EXPECT_NE(std::string::npos, head.find("\r\nSubject: " + Word(mail.subject) + "\r\n")) << head;
  EXPECT_NE(std::string::npos,
            head.find("\r\nMIME-Version: 1.0\r\n"
                      "Content-Type: multipart/mixed; boundary=\"----=NEXT_PART_QDSFqpterERGdf:sfdzeftrh\"\r\n"
                      "Content-Transfer-Encoding: 8bit\r\n"))
      << head;
  const std::string body = BodyOf(s.data);
  // MimeBuildHeaders puts this sentence directly after the last header. In the arrived mail it
  // stands behind the first empty line, and so it opens the body.
  EXPECT_EQ("This is a multi-part message in MIME format.\r\n\r\n" + BodyFor(mail), body);
  EXPECT_EQ(report, AttachmentData(body, Word("Report.pdf")));
  EXPECT_NE(std::string::npos, body.find("Content-Type: application/pdf\r\n"));

  // The body went through a file of its own in the mail folder, readable by its owner only, and
  // the file is gone now.
  ASSERT_EQ(1u, duringSend.size());
  EXPECT_EQ(0u, duringSend[0].find("QXMail"));
  EXPECT_EQ(".msg", duringSend[0].substr(duringSend[0].size() - 4));
  EXPECT_TRUE(MailFolderEntries().empty());
  // One text change per mail, so the hook above ran exactly once.
  EXPECT_EQ(std::vector<std::string>{"Sending message"}, progress.Texts());
  ASSERT_FALSE(progress.Values().empty());
  EXPECT_EQ(1000, progress.Values().back());
}

TEST_F(SmtpClientTest, MessageFileIsPrivateWhileTheMailIsSent) {
  SmtpSink sink;
  Mail mail;
  mail.port = sink.Port();
  RecordingProgress progress;
  mode_t mode = 0;
  progress.onText = [&] {
    for (const std::string& name : MailFolderEntries()) {
      struct stat info;
      // lstat looks at the entry itself, so a symbolic link in place of the file would fail the
      // regular-file check. If the hook finds no file, mode stays 0 and that check fails as well.
      if (lstat((mMailFolder + "/" + name).c_str(), &info) == 0) mode = info.st_mode;
    }
  };
  GMailSender sender;
  ASSERT_TRUE(Send(sender, mail, &progress));
  EXPECT_TRUE(S_ISREG(mode));
  // Read and write for the owner and nothing for group or others, since the file holds the mail's
  // text and attachments in a form that is easily decoded.
  EXPECT_EQ(0600u, mode & 0777u);
}

TEST_F(SmtpClientTest, WithoutAMailFolderTheTemporaryFolderTakesTheFile) {
  SmtpSink sink;
  const std::string temp = mDir.File("temp");
  mkdir(temp.c_str(), 0700);
  // An empty path takes the mail folder away again after SetUp registered it. The folder
  // registered under -2 then has to take the message file.
  GSetSpecialFolderPath(kMailFolderNumber, GPathName());
  GSetSpecialFolderPath(-2, GPathName(temp.c_str()));
  Mail mail;
  mail.port = sink.Port();
  RecordingProgress progress;
  std::vector<std::string> duringSend;
  progress.onText = [&] { duringSend = FolderEntries(temp); };
  GMailSender sender;
  ASSERT_TRUE(Send(sender, mail, &progress));
  EXPECT_EQ(1u, duringSend.size());
  // The fallback folder is cleaned up just like the mail folder.
  EXPECT_TRUE(FolderEntries(temp).empty());
}

TEST_F(SmtpClientTest, ConcurrentMailsKeepTheirOwnBodies) {
  SmtpSink sink;
  std::vector<std::thread> threads;
  // Each thread writes only its own element and the vector never grows, so no lock is needed. With
  // vector<bool> neighbouring elements could share memory and the writes would collide.
  std::vector<int> results(4, -1);
  for (int i = 0; i < 4; ++i) {
    // The index is captured by value because the loop changes it while the threads run.
    threads.emplace_back([&, i] {
      Mail mail;
      mail.port = sink.Port();
      // Number and fill letter differ per thread, and the text is long enough to span many encoded
      // lines, so a body mixed from two mails would match none of the expected texts.
      mail.text = "mail number " + std::to_string(i) + std::string(3000, static_cast<char>('a' + i));
      GMailSender sender;
      results[i] = Send(sender, mail) ? 1 : 0;
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(std::vector<int>(4, 1), results);
  std::vector<std::string> texts;
  for (const auto& session : sink.Sessions()) {
    const std::string body = BodyOf(session.data);
    // The text part comes first, so the first "base64" line belongs to it. The searched text has
    // ten characters, and the data run from behind it to the next empty line.
    const size_t start = body.find("base64\r\n\r\n") + 10;
    texts.push_back(Base64Decode(body.substr(start, body.find("\r\n\r\n", start) - start)));
  }
  ASSERT_EQ(4u, texts.size());
  for (int i = 0; i < 4; ++i) {
    const std::string expected = "mail number " + std::to_string(i) + std::string(3000, static_cast<char>('a' + i));
    // The mails may arrive in any order, so each text is counted and not compared by position.
    // Exactly one match rules out both a lost and a doubled body.
    EXPECT_EQ(1, std::count(texts.begin(), texts.end(), expected)) << i;
  }
  EXPECT_TRUE(MailFolderEntries().empty());
}

TEST_F(SmtpClientTest, CredentialsAuthenticateAndNeverReachTheTrace) {
  SmtpSink sink;
  Mail mail;
  mail.port = sink.Port();
  TraceLog trace;
  GMailSender sender;
  sender.SetCredentials(GString("mailer"), GString("Pa55-w0rd!"));
  ASSERT_TRUE(Send(sender, mail)) << Utf8Of(sender.GetErrorText());
  ASSERT_EQ(1u, sink.Sessions().size());
  EXPECT_EQ("mailer", sink.Sessions()[0].authUser);
  EXPECT_EQ("Pa55-w0rd!", sink.Sessions()[0].authPassword);
  const std::string text = trace.Text();
  // An empty trace would make the searches below pass without showing anything.
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(std::string::npos, text.find("Pa55-w0rd!"));
  // Authentication may send the password encoded, so the encoded form must be missing from the
  // trace as well.
  EXPECT_EQ(std::string::npos, text.find(Base64Encode("Pa55-w0rd!")));
  // The user name and password joined by zero bytes, as the PLAIN mechanism sends them. The length
  // is given because the string would otherwise end at its first zero byte: 1 + 6 + 1 + 10 makes
  // 18.
  EXPECT_EQ(std::string::npos, text.find(Base64Encode(std::string("\0mailer\0Pa55-w0rd!", 18))));

  // Empty credentials send no authentication at all.
  sender.SetCredentials(GString(""), GString(""));
  ASSERT_TRUE(Send(sender, mail));
  ASSERT_EQ(2u, sink.Sessions().size());
  // The same sender had credentials before, so this also shows that empty ones replace them.
  EXPECT_EQ("", sink.Sessions()[1].authMechanism);
}

// The two texts differ in form: the recipient's name stands bare and directly before the '<',
// while the sender's is quoted and followed by a space. Without a name the recipient is the plain
// address, and the sender's address keeps its angle brackets.
TEST_F(SmtpClientTest, MailboxTexts) {
  struct Row {
    const char* address;
    const char* name;
    std::string recipient;
    std::string sender;
  };
  // A colon alone does not lead to encoding, as the third row shows. A semicolon, a quote or an
  // angle bracket does.
  const Row rows[] = {
      {"anna@example.test", "", "anna@example.test", "<anna@example.test>"},
      {"anna@example.test", "Anna Admin", "Anna Admin<anna@example.test>", "\"Anna Admin\" <anna@example.test>"},
      // Line breaks go; names that could end the mailbox early or are not ASCII become encoded words.
      {"anna@exa\r\nmple.test\r\n", "Anna\r\nBcc: eve@example.test", "AnnaBcc: eve@example.test<anna@example.test>",
       "\"AnnaBcc: eve@example.test\" <anna@example.test>"},
      {"anna@example.test", "J\xc3\xb6rg", Word("J\xc3\xb6rg") + "<anna@example.test>",
       "\"" + Word("J\xc3\xb6rg") + "\" <anna@example.test>"},
      {"anna@example.test", "Doe; eve@example.test", Word("Doe; eve@example.test") + "<anna@example.test>",
       "\"" + Word("Doe; eve@example.test") + "\" <anna@example.test>"},
      {"anna@example.test", "say \"hi\" <x>", Word("say \"hi\" <x>") + "<anna@example.test>",
       "\"" + Word("say \"hi\" <x>") + "\" <anna@example.test>"},
  };
  for (const Row& row : rows) {
    const GString address = GString::FromUTF8(row.address);
    const GString name = GString::FromUTF8(row.name);
    EXPECT_EQ(row.recipient, Utf8Of(GSmtpClient::RecipientText(address, name))) << row.name;
    EXPECT_EQ(row.sender, Utf8Of(GSmtpClient::SenderText(address, name))) << row.name;
  }
}

TEST_F(SmtpClientTest, NamesCannotAddHeadersOrRecipients) {
  SmtpSink sink;
  Mail mail;
  mail.port = sink.Port();
  mail.recipientName = "Anna\r\nBcc: eve@example.test; mallory@example.test";
  mail.senderName = "Server\r\nX-Injected: yes";
  mail.subject = "Hello\r\nX-Subject-Injected: yes";
  GMailSender sender;
  ASSERT_TRUE(Send(sender, mail)) << Utf8Of(sender.GetErrorText());
  const auto sessions = sink.Sessions();
  ASSERT_EQ(1u, sessions.size());
  EXPECT_EQ(std::vector<std::string>{"anna@example.test"}, sessions[0].recipients);
  const std::string head = HeadOf(sessions[0].data);
  // The search includes the line break in front, because the words themselves may remain inside a
  // name or subject. They just must not start a header line of their own.
  for (const char* header : {"\r\nBcc:", "\r\nX-Injected:", "\r\nX-Subject-Injected:"}) {
    EXPECT_EQ(std::string::npos, head.find(header)) << head;
  }
  // With its line break removed the name is one piece. Because of the colon it arrives in quotes,
  // unlike the plain default sender name in the first test.
  EXPECT_NE(std::string::npos, head.find("\r\nFrom: \"ServerX-Injected: yes\" <qx@example.test>\r\n")) << head;
  // The semicolon turns the whole name into one encoded word, so nothing in it can be read as a
  // second address.
  EXPECT_NE(std::string::npos, head.find("\r\nTo: " + Word("AnnaBcc: eve@example.test; mallory@example.test") +
                                         " <anna@example.test>\r\n"))
      << head;
}

TEST_F(SmtpClientTest, FailuresGiveFalseAndTheStepsErrorText) {
  // The third option names the recipient that the server refuses, which gives the 550 row below.
  SmtpSink sink({"", false, "nobody@example.test", "", false});
  struct Row {
    // Spoils one setting of an otherwise valid mail, so the error text can be tied to that
    // setting.
    std::function<void(Mail&)> change;
    std::string errorText;
  };
  // 65536 is one more than the highest port number. Its text is the step's message followed by the
  // cause, while the other rows expect a single message with no step in front.
  const Row rows[] = {
      {[](Mail& m) { m.port = 65536; }, "Error while setting the SMTP port: Invalid command argument"},
      {[](Mail& m) { m.server = ""; }, "Please specify mail server"},
      {[](Mail& m) { m.server = "bad host"; }, "The server name is invalid"},
      {[](Mail& m) { m.senderAddress = "q x@example.test"; }, "Please specify a sender (from)"},
      {[](Mail& m) { m.recipientAddress = ""; }, "Please specify a recipient"},
      {[](Mail& m) { m.recipientAddress = "nobody@example.test"; },
       "SMTP protocol error: 550 5.1.1 no such user here"},
      {[](Mail& m) { m.port = LoopbackServer::UnusedPort(); }, "Connection refused"},
  };
  GMailSender sender;
  for (const Row& row : rows) {
    Mail mail;
    mail.port = sink.Port();
    row.change(mail);
    EXPECT_FALSE(Send(sender, mail)) << row.errorText;
    EXPECT_EQ(row.errorText, Utf8Of(sender.GetErrorText()));
    // The message file has to go after a failure too, whichever step failed.
    EXPECT_TRUE(MailFolderEntries().empty()) << row.errorText;
  }
  // The server may have seen a session, as with the refused recipient, but no mail may have been
  // accepted.
  for (const auto& session : sink.Sessions()) EXPECT_FALSE(session.delivered);
  // The sender stays usable.
  Mail mail;
  mail.port = sink.Port();
  EXPECT_TRUE(Send(sender, mail));
  // A success clears the text that the last failure left in the sender.
  EXPECT_EQ("", Utf8Of(sender.GetErrorText()));
}

TEST_F(SmtpClientTest, UnreadableAttachmentThrowsAndLeavesNoFile) {
  SmtpSink sink;
  Mail mail;
  mail.port = sink.Port();
  mail.attachments.push_back(Path("missing.pdf"));
  GMailSender sender;
  // Unlike the failures above, this one reaches the caller as an exception, so code that only
  // tests the result of SendMail does not catch it.
  EXPECT_THROW(Send(sender, mail), GException);
  EXPECT_TRUE(MailFolderEntries().empty());
  // The attachment is read before the server is contacted, so a mail that cannot be put together
  // opens no session.
  EXPECT_TRUE(sink.Sessions().empty());
}
