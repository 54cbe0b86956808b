/*
 * Tests the log receiver together with its event list, its history and its mailer, and the notices
 * it sends to running monitors. The fixture installs a receiver over a fresh log folder; events
 * come in through GQXCLogSupport or straight through NewEventsAvailable. Time passes only when a
 * test moves the clock, and periodic work starts only when it calls Tick, so waiting periods are
 * tested without real delays. Mail is the exception: it leaves on a thread of its own, and the
 * tests poll until that is done.
 */
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "LoggerTestSupport.h"
#include "base/container/GTable.h"
#include "base/ipc/GIPCFolder.h"
#include "base/signal/GLibrarySignals.h"
#include "common/log/GQXCLogSupport.h"
#include "common/settings/GQXCSmtpSettings.h"
#include "logger/GQXLogLocalTransport.h"
#include "logger/GQXLogReceiver.h"
#include "logger/GQXLogServiceUpdateListener.h"
#include "logger/GQXLogToFile.h"
#include "logger/GQXLogToHistory.h"
#include "logger/GQXLogToMail.h"
#include "platform/netkit/testing/SmtpSink.h"
#include "base/prefs/GPrefs.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCScheduler.h"

namespace {

// The two strings come back in the mail text: "often" is rendered there as "Exception: often,
// caught at Engine".
GQXCDataString Message(int id, const char* what) {
  GQXCDataString message(id);
  message.AddString(GString(what));
  message.AddString(GString("Engine"));
  return message;
}

// Collects six bits per character and emits a byte once eight are there. For "TWFu", T is 19 and W
// is 22, which makes 1238 in 12 bits; shifted right by 4 that is 77, the letter M, and 4 bits wait
// for the next character.
std::string Base64Decode(const std::string& text) {
  static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  int bits = 0;
  unsigned value = 0;
  for (char c : text) {
    const size_t index = alphabet.find(c);
    // Line breaks and the padding sign are not in the alphabet and are skipped, so wrapped text
    // decodes without preparation.
    if (index == std::string::npos) continue;
    // At most 12 bits are pending at a time; the mask drops older ones, which have already been
    // written out.
    value = ((value << 6) | static_cast<unsigned>(index)) & 0xFFFFFFu;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((value >> bits) & 0xFF));
    }
  }
  return out;
}

// The decoded text part of a mail.
std::string MailText(const std::string& data) {
  const size_t start = data.find("Content-Transfer-Encoding: base64\r\n\r\n");
  if (start == std::string::npos) return data;
  // The first blank line after the header starts the body and the next one ends it. If no further
  // blank line follows, the length becomes huge and substr takes everything to the end.
  const size_t from = data.find("\r\n\r\n", start) + 4;
  return Base64Decode(data.substr(from, data.find("\r\n\r\n", from) - from));
}

// The receiver with its three sinks, as the logger runs it, with the logger's own central log.
class ReceiverTest : public LoggerTest {
 protected:
  // The IPC folder and its environment variable are in place before the receiver is built, which
  // keeps its IPC files under the test's own root.
  void SetUp() override {
    LoggerTest::SetUp();
    const std::string ipc = mRoot + "/ipc";
    mkdir(ipc.c_str(), 0700);
    setenv(GIPCFolder::kEnvironmentVariable, ipc.c_str(), 1);
    SetLogReceiver(new GQXLogReceiver);
    mReceiver = GetLogReceiver();
    mReceiver->ChangeCleaningParameters(30, 90);
    mReceiver->ChangeFolder(GPathName(LogFolder().c_str()));
  }
  // The transport is removed before the receiver, because a test may have installed one that
  // delivers to it.
  void TearDown() override {
    GQXCLogSupport::SetTransport(nullptr);
    SetLogReceiver(nullptr);
    unsetenv(GIPCFolder::kEnvironmentVariable);
    LoggerTest::TearDown();
  }
  // Stops after 100 requests, so a request that keeps queueing new ones fails a test instead of
  // hanging it.
  void RunQueued() {
    for (int i = 0; i < 100 && GetActivationQueue()->Count() > 0; ++i) GQXCScheduler::HandlePendingRequest();
  }
  // Emits the repeater signal by hand, as one beat of the periodic timer.
  void Tick() {
    GEmptyMessage message = false;
    GSignal<GEmptyMessage>::Get(kRepeaterSignal)->Emit(message);
  }

  GQXLogReceiver* mReceiver = nullptr;
};

// The fixture passed 30 and 90: the first must arrive as the days of the events, the second as
// those of the history.
TEST_F(ReceiverTest, CleaningParametersGoToTheHistoryAndTheEventFile) {
  EXPECT_EQ(90, mReceiver->GetHistoryLog()->GetMaxDays());
  EXPECT_EQ(GString("90"), GPrefs::GetString(GBuffer("HistoryPrefs"), GBuffer("MaxDays")));
  EXPECT_EQ(GString("30"), GPrefs::GetString(GBuffer("EventPrefs"), GBuffer("MaxDays")));
  EXPECT_TRUE(mReceiver->GetEventLog()->IsReady());
  EXPECT_EQ(0, mReceiver->Subscribe(GBuffer("m1")));
}

TEST_F(ReceiverTest, TheLoggersOwnEventsReachItsEventListWithoutASoapCall) {
  // No proxy can be had: a SOAP call would fail and leave a back-up file.
  DestroyProxyManager();
  GQXCLogSupport::SetTransport(new GQXLogLocalTransport);
  std::thread other([] { GQXCLogSupport::Log(Message(40700035, "from a server thread")); });
  // Joining before the next Log call fixes the order, so that index 0 below can be expected to
  // hold the thread's event.
  other.join();
  GQXCLogSupport::Log(Message(40700035, "from the main thread"));
  RunQueued();
  ASSERT_EQ(2, mReceiver->GetEventLog()->GetEvents().Count());
  EXPECT_TRUE(mReceiver->GetEventLog()->GetEvents()[0].mMessage.Equals(Message(40700035, "from a server thread")));
  EXPECT_TRUE(BackupFolderEntries().empty());
  // Puts back what the test destroyed, since the fixture's TearDown destroys a proxy manager
  // again.
  CreateProxyManager();
}

TEST_F(ReceiverTest, BackupFilesAreDrainedIntoTheEventsOnce) {
  {
    // Limited to this block, so the failing transport is gone before the local one is installed.
    // Each of the three messages has to leave a back-up file.
    qxctest::ScopedTransport down(1);
    for (const char* what : {"one", "two", "three"}) GQXCLogSupport::Log(Message(40700035, what));
  }
  ASSERT_EQ(3u, BackupFolderEntries().size());
  GQXCLogSupport::SetTransport(new GQXLogLocalTransport);
  // Two drains run at the same time over the same files. Each event must be found exactly once: 0
  // would mean a lost file, 2 a file read by both.
  std::thread other([] { GQXCLogSupport::LogBackupEvents(); });
  GQXCLogSupport::LogBackupEvents();
  other.join();
  RunQueued();
  EXPECT_TRUE(BackupFolderEntries().empty());
  const GTable<GQXCLogMessage>& events = mReceiver->GetEventLog()->GetEvents();
  ASSERT_EQ(3, events.Count());
  for (const char* what : {"one", "two", "three"}) {
    int found = 0;
    for (int i = 0; i < events.Count(); ++i) found += events[i].mMessage.Equals(Message(40700035, what)) ? 1 : 0;
    EXPECT_EQ(1, found) << what;
  }
}

// Five events of one kind and one of another must share a single mail, with the counts 5x and 1x.
// The clock is at 899 s after the first Tick, when nothing may go out, and then at 901 s, past the
// 900 s wait.
TEST_F(ReceiverTest, CountedEventsGoOutInOneMailAfterTheSettingsArrive) {
  SmtpSink sink;
  mReceiver->ChangeLogEmail(GString("admin@example.test"));
  EXPECT_TRUE(mReceiver->GetMustMail());
  GQXCLogMessage often(mClock.Now(), Message(40700035, "often"));
  GQXCLogMessage once(mClock.Now(), Message(40700035, "once"));
  for (int i = 0; i < 5; ++i) mReceiver->NewEventsAvailable(19, often);
  mReceiver->NewEventsAvailable(19, once);

  Tick();  // the settings are not all known: nothing is sent, the counts stay
  EXPECT_TRUE(sink.Sessions().empty());
  GQXCSmtpSettings settings;
  settings.SetSmtpServerName(GString("127.0.0.1"));
  settings.SetSmtpServerPort(sink.Port());
  mReceiver->ChangeLogMailSettings(settings);
  mReceiver->ChangeUserInformation(GString("qx@example.test"));
  mReceiver->ChangeLogLanguage(GString("enUS"));
  mClock.Advance(899);
  Tick();
  EXPECT_TRUE(sink.Sessions().empty());  // within 900 s of the last try
  mClock.Advance(2);
  Tick();
  // The mail goes out on the mailer's own thread.
  for (int i = 0; i < 24000 && mReceiver->GetMailLog()->IsMailing(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The loop above gives up after 24000 rounds of 5 ms, about two minutes, so a mailer that hangs
  // fails here instead of blocking the run.
  EXPECT_FALSE(mReceiver->GetMailLog()->IsMailing());
  const auto sessions = sink.Sessions();
  ASSERT_EQ(1u, sessions.size());
  EXPECT_EQ("qx@example.test", sessions[0].mailFrom);
  EXPECT_EQ(std::vector<std::string>{"admin@example.test"}, sessions[0].recipients);
  EXPECT_EQ("Exception: often, caught at Engine (5x)\nException: once, caught at Engine (1x)\n",
            MailText(sessions[0].data));
  EXPECT_NE(std::string::npos, sessions[0].data.find("\r\nTo: Quarrix Server Administrator <admin@example.test>"));
  // Once the mail has gone out, its events must no longer be counted, or the next mail would
  // repeat them.
  EXPECT_TRUE(mReceiver->GetMailLog()->GetErrorCache().empty());
}

// Two events go into a mail that cannot be delivered and a third arrives afterwards. The next mail
// must report 3x, so a failed delivery may neither lose counts nor start them anew.
TEST_F(ReceiverTest, TheEventsOfAMailThatFailedGoOutWithTheNextOne) {
  mReceiver->ChangeLogEmail(GString("admin@example.test"));
  GQXCSmtpSettings settings;
  settings.SetSmtpServerName(GString("127.0.0.1"));
  // Nothing listens on this port, so the first delivery fails.
  settings.SetSmtpServerPort(LoopbackServer::UnusedPort());
  mReceiver->ChangeLogMailSettings(settings);
  mReceiver->ChangeUserInformation(GString("qx@example.test"));
  mReceiver->ChangeLogLanguage(GString("enUS"));
  GQXCLogMessage often(mClock.Now(), Message(40700035, "often"));
  for (int i = 0; i < 2; ++i) mReceiver->NewEventsAvailable(19, often);
  auto await = [this] {
    for (int i = 0; i < 24000 && mReceiver->GetMailLog()->IsMailing(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  };
  mClock.Advance(901);
  Tick();
  await();
  // Seen while the failed mail was on its way or after it: counted together with its events.
  mReceiver->NewEventsAvailable(19, often);
  SmtpSink sink;
  // The sink has a port of its own, so the settings must be handed over again before the next try.
  settings.SetSmtpServerPort(sink.Port());
  mReceiver->ChangeLogMailSettings(settings);
  // The wait also counts from a failed try, hence a second step past 900 s.
  mClock.Advance(901);
  Tick();
  await();
  const auto sessions = sink.Sessions();
  ASSERT_EQ(1u, sessions.size());
  EXPECT_EQ("Exception: often, caught at Engine (3x)\n", MailText(sessions[0].data));
}

// An empty address turns off only the counting for mail; the event must still enter the event
// list.
TEST_F(ReceiverTest, WithoutAnAddressEventsAreNotMailed) {
  mReceiver->ChangeLogEmail(GString());
  GQXCLogMessage event(mClock.Now(), Message(40700035, "x"));
  mReceiver->NewEventsAvailable(19, event);
  EXPECT_TRUE(mReceiver->GetMailLog()->GetErrorCache().empty());
  EXPECT_EQ(1, mReceiver->GetEventLog()->GetEvents().Count());
}

// The same event is raised twice: each monitor hears of both, yet the history sent to m2 holds one
// entry. The clock stands still, so the date in the greeting must equal the time of the event.
TEST_F(ReceiverTest, RunningMonitorsAreToldOfEveryEventAndGreetedWithTheLastDate) {
  FakeMonitor first("m1");
  FakeMonitor second("m2");
  GQXCLogMessage event(mClock.Now(), Message(40700035, "x"));
  mReceiver->NewEventsAvailable(19, event);
  mReceiver->NewEventsAvailable(19, event);  // a repetition: not written, still told
  EXPECT_EQ(2, first.Calls()->newEvents);
  EXPECT_EQ(2, second.Calls()->newEvents);

  GQXLogServiceUpdateListener listener;
  listener.ServiceIsRunning(GBuffer("Monitor"), GBuffer("m1"));
  // A service that is not a monitor starts here; the single date expected below shows that it
  // causes no further greeting.
  listener.ServiceIsRunning(GBuffer("Engine"), GBuffer());
  ASSERT_EQ(1u, first.Calls()->lastDates.size());
  EXPECT_TRUE(first.Calls()->lastDates[0] == mClock.Now());
  GetLogReceiver()->SendEventHistory(GBuffer("m2"), mClock.Now());
  ASSERT_EQ(1u, second.Calls()->updateEvents.size());
  EXPECT_EQ(1u, second.Calls()->updateEvents[0].size());
}

}  // namespace
