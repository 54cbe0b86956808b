// The mail outbox: mails go out one after the other off the poster's thread, a full queue refuses
// at once, and a stop interrupts a mail server that stays silent and reports what it left unsent.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "NetTestSupport.h"
#include "base/net/GMailOutbox.h"
#include "platform/netkit/testing/SmtpSink.h"

namespace {

class MailOutboxTest : public NetServicesTest {
 protected:
  GOutgoingMail Mail(int port, const std::string& subject) {
    GOutgoingMail mail;
    mail.server = Buf("127.0.0.1");
    mail.port = port;
    mail.recipientAddress = GString("anna@example.test");
    mail.senderAddress = GString("qx@example.test");
    mail.subject = GString(subject.c_str());
    mail.text = GString("text");
    mail.messageFileName = GString("QXMail");
    mail.done = [this, subject](bool sent, const GString& error) {
      std::lock_guard<std::mutex> hold(mLock);
      mDone.push_back(subject + (sent ? " sent" : " failed: " + Utf8Of(error)));
    };
    return mail;
  }
  std::vector<std::string> Done() {
    std::lock_guard<std::mutex> hold(mLock);
    return mDone;
  }
  bool AwaitDone(size_t count) {
    for (int i = 0; i < 24000 && Done().size() < count; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return Done().size() >= count;
  }

  std::mutex mLock;
  std::vector<std::string> mDone;
};

TEST_F(MailOutboxTest, MailsGoOutInTheOrderPostedAndEachReportsItsOutcome) {
  SmtpSink sink;
  GMailOutbox outbox(4);
  ASSERT_TRUE(outbox.Post(Mail(sink.Port(), "one")));
  ASSERT_TRUE(outbox.Post(Mail(sink.Port(), "two")));
  ASSERT_TRUE(AwaitDone(2));
  EXPECT_EQ(Done(), (std::vector<std::string>{"one sent", "two sent"}));
  ASSERT_EQ(sink.Sessions().size(), 2u);
  EXPECT_TRUE(sink.Sessions()[0].delivered);
  EXPECT_EQ(outbox.GetPending(), 0u);
}

TEST_F(MailOutboxTest, ASilentServerFillsTheQueueAndAStopInterruptsItAndReportsTheRest) {
  SmtpSink::Options options;
  options.silent = true;
  SmtpSink silent(options);
  const auto started = std::chrono::steady_clock::now();
  {
    GMailOutbox outbox(2);
    ASSERT_TRUE(outbox.Post(Mail(silent.Port(), "held")));
    for (int i = 0; i < 12000 && silent.Sessions().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(silent.Sessions().size(), 1u);
    EXPECT_TRUE(outbox.Post(Mail(silent.Port(), "second")));
    EXPECT_TRUE(outbox.Post(Mail(silent.Port(), "third")));
    // Full: refused at once, its done never runs.
    EXPECT_FALSE(outbox.Post(Mail(silent.Port(), "refused")));
    EXPECT_EQ(outbox.GetPending(), 3u);
  }
  // Far below the kit's 60 s time-out: the stop did not wait for the silent server.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
  const std::vector<std::string> done = Done();
  ASSERT_EQ(done.size(), 3u);
  EXPECT_EQ(done[0].rfind("held failed: ", 0), 0u) << done[0];
  EXPECT_EQ(done[1], "second failed: the server stopped before the mail could be sent");
  EXPECT_EQ(done[2], "third failed: the server stopped before the mail could be sent");
}

}  // namespace
