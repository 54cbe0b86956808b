#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "GQXCSoapH.h"
#include "LoggerTestSupport.h"
#include "base/holder/GAutoPtr.h"
#include "base/prefs/GPrefs.h"
#include "base/string/GBuffer.h"
#include "base/thread/GCriticalSectionLock.h"
#include "common/log/GQXCLogSupport.h"
#include "server/GQXCMainLoop.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCRunningService.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/frame/GQXLogProxy.h"
#include "soap/convert/GQXCDataStringConverters.h"
#include "soap/convert/GQXCJobConverters.h"
#include "soap/frame/testing/GQXCFakeWatchdog.h"
#include "testing/ChildProcessGuard.h"
#include "testing/ChildProgram.h"
#include "testing/FreePort.h"
#include "testing/SmallDisk.h"
#include "testing/SilentListener.h"

namespace {

// The logger program itself, started on loopback with the test's root folder and a fake
// watchdog that hands it a free port.
class LoggerProgramTest : public LoggerTest {
 protected:
  void SetUp() override {
    LoggerTest::SetUp();
    const std::string ipc = mRoot + "/ipc";
    mkdir(ipc.c_str(), 0700);
    setenv("QX_IPC_DIR", ipc.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("QX_IPC_DIR");
    LoggerTest::TearDown();
  }

  // Starts the logger and enters its port in the test's running-services table.
  std::unique_ptr<ChildProgram> StartLogger(GQXCFakeWatchdog& watchdog) {
    const int port = FreePort();
    watchdog.SetLocation("Logger", "", "127.0.0.1", port, std::to_string(port) + "-" + std::to_string(port + 1));
    std::unique_ptr<ChildProgram> logger(
        new ChildProgram({QX_LOGGER_PROGRAM, "-w", std::to_string(watchdog.GetPort())}));
    GQXCFakeWatchdog::Report report;
    if (!watchdog.WaitForReport("ServiceStarted", "Logger", "", report)) return nullptr;
    GQXCRunningService entry;
    entry.mProcessID = 1;
    entry.mCurrentPort = report.port;
    entry.mIPAddress = GString("127.0.0.1");
    GCriticalSectionLock hold(GetProcessCriticalSection());
    GetRunningServices()->Set(GBuffer("Logger"), GBuffer(), entry);
    return logger;
  }

  GAutoPtr<GQXLogProxy> Proxy() { return GetProxyManager()->GetLoggerProxy(); }

  // The rows of the history database with the input file name.
  int Rows(const std::string& name) {
    sqlite3* db = nullptr;
    int rows = -1;
    if (sqlite3_open_v2((LogFolder() + "/history.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* query = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM History_Log WHERE CAST(InputJobName AS TEXT)=?1;", -1, &query, nullptr) ==
          SQLITE_OK) {
        sqlite3_bind_text(query, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(query) == SQLITE_ROW) rows = sqlite3_column_int(query, 0);
      }
      sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return rows;
  }

  ChildProcessGuard mChildren;
};

// A monitor that takes connections and never answers (a program of an allowed caller, a monitor
// that hangs or is stopped) is told of every new event; the logger's main loop does not wait for
// it, so the events are stored and a quit ends the logger at once. Before, each event held the
// loop for the monitor's 30 s time-out.
TEST_F(LoggerProgramTest, AMonitorThatNeverAnswersHoldsUpNeitherTheEventsNorTheQuit) {
  SilentListener silent;
  ASSERT_GT(silent.Port(), 0);

  GQXCFakeWatchdog watchdog;
  std::unique_ptr<ChildProgram> logger = StartLogger(watchdog);
  ASSERT_TRUE(logger);
  int answer = 0;
  ASSERT_EQ(SOAP_OK, Proxy()->ChangeCleaningParameters(30, 90, answer));
  ASSERT_EQ(SOAP_OK, Proxy()->ChangeFolder(LogFolder(), answer));
  // The changes are queued; an entry is taken once the history has its folder.
  GQXCSoap::GQXCgSoapLogHistory entry;
  LogHistoryToSoap(Entry("first.pdf", GDateTime()), entry);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int history = -1;
  while ((history = Proxy()->LogHistory(entry, answer)) != SOAP_OK && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(SOAP_OK, history);
  GQXCRunningServicesMap table;
  GQXCRunningService monitor;
  monitor.mProcessID = static_cast<int>(getpid());
  monitor.mCurrentPort = silent.Port();
  monitor.mIPAddress = GString("127.0.0.1");
  table.Insert(GQXCServiceKey(GBuffer("Monitor"), GBuffer("silent")), monitor);
  GQXCRunningServicesWire wire;
  GQXCRunningServices::RunningServicesToSoap(table, wire);
  ASSERT_EQ(SOAP_OK, Proxy()->UpdateRunningServices(wire, answer));
  for (const char* what : {"first", "second", "third"}) {
    GQXCDataString message(40700035);
    message.AddString(GString(what));
    message.AddString(GString("Engine"));
    GQXCSoap::GQXCgSoapDataString event;
    DataStringToSoap(message, event);
    ASSERT_EQ(SOAP_OK, Proxy()->LogMessage(event, answer));
  }
  // Generous bounds, which only a loop held up by the monitor misses.
  bool stored = false;
  for (int i = 0; i < 200 && !stored; ++i) {
    stored = ReadFile("logs/error.log").find("third") != std::string::npos;
    if (!stored) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(stored);
  ASSERT_EQ(SOAP_OK, Proxy()->Quit(answer));
  // The end waits at most 2 s for the calls under way to the monitor.
  EXPECT_EQ(0, logger->WaitForExit(20000));
}

// The test's calls are answered as soon as they are queued, so its quit can arrive while the
// logger still replays the back-up files; enough of them make that likely.
TEST_F(LoggerProgramTest, BackupFilesAtStartBecomeEventsOnceAndTheSettingsAreKept) {
  std::vector<std::string> texts;
  for (int i = 1; i <= 40; ++i) texts.push_back("event" + std::to_string(i));
  {
    qxctest::ScopedTransport down(1);
    for (const std::string& what : texts) {
      GQXCDataString message(40700035);
      message.AddString(GString(what.c_str()));
      message.AddString(GString("Engine"));
      GQXCLogSupport::Log(message);
    }
  }
  ASSERT_EQ(texts.size(), BackupFolderEntries().size());
  GQXCFakeWatchdog watchdog;
  std::unique_ptr<ChildProgram> logger = StartLogger(watchdog);
  ASSERT_TRUE(logger);

  GQXCSoap::GQXCgSoapControlEnum pong = GQXCSoap::eGQXCgSoapControl_NoAnswer;
  ASSERT_EQ(SOAP_OK, Proxy()->Ping(pong));
  EXPECT_EQ(GQXCSoap::eGQXCgSoapControl_Pong, pong);
  int answer = 0;
  ASSERT_EQ(SOAP_OK, Proxy()->ChangeCleaningParameters(30, 90, answer));
  ASSERT_EQ(SOAP_OK, Proxy()->ChangeFolder(LogFolder(), answer));
  GQXCSoap::GQXLoggSoapSubscribe subscribed;
  ASSERT_EQ(SOAP_OK, Proxy()->Subscribe("m1", subscribed));
  EXPECT_EQ(GQXCSoap::eGQXCSubscribe_OK, subscribed.mSuccess);
  EXPECT_EQ(0, subscribed.mTotalNumberOfLogs);
  ASSERT_EQ(SOAP_OK, Proxy()->Quit(answer));
  EXPECT_EQ(0, logger->WaitForExit());

  EXPECT_TRUE(BackupFolderEntries().empty());
  const std::string events = ReadFile("logs/error.log");
  for (const std::string& what : texts) {
    const std::string text = "Exception: " + what + ", caught at Engine";
    size_t count = 0;
    for (size_t at = events.find(text); at != std::string::npos; at = events.find(text, at + 1)) ++count;
    EXPECT_EQ(1u, count) << what << "\n" << events;
  }
  GPrefs::Shutdown();  // read again what the logger saved
  GPrefs::Initialize(GString("Quarrix Server/QuarrixServerLogger8"), GPrefs::kSystemFlag);
  EXPECT_EQ("90", Utf8(GPrefs::GetString(GBuffer("HistoryPrefs"), GBuffer("MaxDays"))));
  EXPECT_EQ("30", Utf8(GPrefs::GetString(GBuffer("EventPrefs"), GBuffer("MaxDays"))));
  EXPECT_TRUE(std::filesystem::exists(LogFolder() + "/history.db"));
}

// The answer to LogHistory or LogMessage means the entry or the event is on disk: a logger killed
// right after it has lost neither, and an entry sent again by an engine that never heard the
// answer is stored once. Until its folder is known the logger refuses entries, which their sender
// keeps, and keeps events in back-up files, written as soon as the folder is known.
TEST_F(LoggerProgramTest, AnAnsweredEntryOrEventOutlivesALoggerKilledRightAfterAndComesAgainOnce) {
  GQXCSoap::GQXCgSoapLogHistory entry;
  LogHistoryToSoap(Entry("kept.pdf", GDateTime()), entry);
  GQXCDataString message(40700035);
  message.AddString(GString("answered"));
  message.AddString(GString("Engine"));
  GQXCSoap::GQXCgSoapDataString event;
  DataStringToSoap(message, event);
  {
    GQXCFakeWatchdog watchdog;
    std::unique_ptr<ChildProgram> logger = StartLogger(watchdog);
    ASSERT_TRUE(logger);
    int answer = 0;
    GQXCDataString early(40700035);
    early.AddString(GString("early"));
    early.AddString(GString("Engine"));
    GQXCSoap::GQXCgSoapDataString earlyEvent;
    DataStringToSoap(early, earlyEvent);
    ASSERT_EQ(SOAP_OK, Proxy()->LogMessage(earlyEvent, answer));
    ASSERT_EQ(SOAP_OK, Proxy()->ChangeCleaningParameters(30, 90, answer));
    ASSERT_EQ(SOAP_OK, Proxy()->ChangeFolder(LogFolder(), answer));
    // The changes are queued; the entry is taken once the history has its folder.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int history = -1;
    while ((history = Proxy()->LogHistory(entry, answer)) != SOAP_OK && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(SOAP_OK, history);
    ASSERT_EQ(SOAP_OK, Proxy()->LogMessage(event, answer));
    logger->Kill();
  }
  EXPECT_EQ(1, Rows("kept.pdf"));
  EXPECT_NE(std::string::npos, ReadFile("logs/error.log").find("Exception: answered, caught at Engine"));
  EXPECT_NE(std::string::npos, ReadFile("logs/error.log").find("Exception: early, caught at Engine"));
  EXPECT_TRUE(BackupFolderEntries().empty());

  GQXCFakeWatchdog watchdog;
  std::unique_ptr<ChildProgram> logger = StartLogger(watchdog);
  ASSERT_TRUE(logger);
  int answer = 0;
  ASSERT_EQ(SOAP_OK, Proxy()->LogHistory(entry, answer));
  EXPECT_EQ(1, Rows("kept.pdf"));
  ASSERT_EQ(SOAP_OK, Proxy()->Quit(answer));
  EXPECT_EQ(0, logger->WaitForExit());
}

// The back-up files a logger replays at its start go into the event file one by one, each file
// removed only once its event is stored. Killed at any moment of that replay (once its first
// file went, a quarter, half or all of those left), the logger loses no event: one it had not
// stored is still in its file or in the claim of the killed replay, which the next replay gives
// back, and one stored whose file was not removed yet is known again and stored once.
TEST_F(LoggerProgramTest, ALoggerKilledWhileItReplaysBackupFilesLosesNoEventAndStoresEachOnce) {
  // The event file knows its folder and age from the start, so the start's replay stores.
  GPrefs::SetString(GPrefs::kSystemLevel, GBuffer("EventPrefs"), GBuffer("LogFolder"), GString(LogFolder().c_str()));
  GPrefs::SetString(GPrefs::kSystemLevel, GBuffer("EventPrefs"), GBuffer("MaxDays"), GString("30"));
  GPrefs::FlushAll();
  // Enough files that the replay lasts a while and each kill lands in the middle of it.
  constexpr size_t kEvents = 600;
  {
    qxctest::ScopedTransport down(1);
    for (size_t i = 0; i < kEvents; ++i) {
      GQXCDataString message(40700035);
      message.AddString(GString(("replayed" + std::to_string(i) + "#").c_str()));
      message.AddString(GString("Engine"));
      GQXCLogSupport::Log(message);
    }
  }
  ASSERT_EQ(kEvents, BackupFolderEntries().size());

  for (const double share : {0.0, 0.25, 0.5, 1.0}) {
    // Claims of a killed replay are files still to be sent, so every name counts.
    const size_t left = BackupFolderEntries().size();
    const size_t gone = std::max<size_t>(1, static_cast<size_t>(share * static_cast<double>(left)));
    const size_t until = left > gone ? left - gone : 0;
    GQXCFakeWatchdog watchdog;
    std::unique_ptr<ChildProgram> logger = StartLogger(watchdog);
    ASSERT_TRUE(logger);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Looked at without a pause, so that the kill lands within a file or two of its moment.
    while (BackupFolderEntries().size() > until && std::chrono::steady_clock::now() < deadline) {
    }
    logger->Kill();
    ASSERT_LE(BackupFolderEntries().size(), until) << share;
  }

  GQXCFakeWatchdog watchdog;
  std::unique_ptr<ChildProgram> logger = StartLogger(watchdog);
  ASSERT_TRUE(logger);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!BackupFolderEntries().empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  int answer = 0;
  ASSERT_EQ(SOAP_OK, Proxy()->Quit(answer));
  EXPECT_EQ(0, logger->WaitForExit());
  EXPECT_TRUE(BackupFolderEntries().empty());

  std::string events;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(LogFolder(), ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("error.log", 0) == 0) events += ReadFile("logs/" + name);
  }
  size_t lost = 0;
  size_t twice = 0;
  for (size_t i = 0; i < kEvents; ++i) {
    const std::string text = "Exception: replayed" + std::to_string(i) + "#, caught at Engine";
    size_t count = 0;
    for (size_t at = events.find(text); at != std::string::npos; at = events.find(text, at + 1)) ++count;
    lost += count == 0;
    twice += count > 1;
  }
  EXPECT_EQ(0u, lost) << "of " << kEvents;
  EXPECT_EQ(0u, twice) << "of " << kEvents;
}

// Events that find no room in the event folder wait in the logger's memory: they are written as
// soon as there is room, with no further event to carry them, and those still waiting when the
// logger stops are kept in back-up files that its next start writes.
TEST_F(LoggerProgramTest, EventsWithoutRoomAreWrittenOnceThereIsRoomAndOutliveAStop) {
  SmallDisk disk(LogFolder(), 2 * 1024 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "no small disk for this test: " << disk.Why();
  auto send = [&](const std::string& what) {
    GQXCDataString message(40700035);
    message.AddString(GString(what.c_str()));
    message.AddString(GString("Engine"));
    GQXCSoap::GQXCgSoapDataString event;
    DataStringToSoap(message, event);
    int answer = 0;
    return Proxy()->LogMessage(event, answer);
  };
  auto times = [&](const std::string& what) {
    const std::string events = ReadFile("logs/error.log");
    const std::string text = "Exception: " + what + ", caught at Engine";
    int count = 0;
    for (size_t at = events.find(text); at != std::string::npos; at = events.find(text, at + 1)) ++count;
    return count;
  };
  auto waitFor = [&](const std::string& what) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (times(what) == 0 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return times(what);
  };
  const std::string filler = LogFolder() + "/filler";
  // Longer than a page: the slack of the event file's last page cannot take it.
  const std::string held = "held, then room " + std::string(6000, 'x');
  const std::string stopped = "held over a stop " + std::string(6000, 'x');
  {
    GQXCFakeWatchdog watchdog;
    std::unique_ptr<ChildProgram> logger = StartLogger(watchdog);
    ASSERT_TRUE(logger);
    int answer = 0;
    ASSERT_EQ(SOAP_OK, Proxy()->ChangeCleaningParameters(30, 90, answer));
    ASSERT_EQ(SOAP_OK, Proxy()->ChangeFolder(LogFolder(), answer));
    ASSERT_EQ(SOAP_OK, send("with room"));
    ASSERT_EQ(1, waitFor("with room"));

    disk.Fill("filler");
    ASSERT_EQ(SOAP_OK, send(held));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(0, times(held));
    std::filesystem::remove(filler);
    EXPECT_EQ(1, waitFor(held));

    disk.Fill("filler");
    ASSERT_EQ(SOAP_OK, send(stopped));
    ASSERT_EQ(SOAP_OK, Proxy()->Quit(answer));
    EXPECT_EQ(0, logger->WaitForExit());
  }
  EXPECT_EQ(0, times(stopped));
  EXPECT_EQ(1u, BackupFolderEntries().size());
  std::filesystem::remove(filler);

  GQXCFakeWatchdog watchdog;
  std::unique_ptr<ChildProgram> logger = StartLogger(watchdog);
  ASSERT_TRUE(logger);
  EXPECT_EQ(1, waitFor(stopped));
  int answer = 0;
  ASSERT_EQ(SOAP_OK, Proxy()->Quit(answer));
  EXPECT_EQ(0, logger->WaitForExit());
  EXPECT_TRUE(BackupFolderEntries().empty());
  for (const std::string& what : {std::string("with room"), held, stopped}) EXPECT_EQ(1, times(what)) << what;
}


// A history told its folder while that folder's disk is full cannot be opened: entries are
// refused, which their sender keeps, and the first one sent again once there is room is stored.
TEST_F(LoggerProgramTest, AHistoryThatCouldNotBeOpenedOnAFullDiskTakesEntriesOnceThereIsRoom) {
  SmallDisk disk(LogFolder(), 2 * 1024 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "no small disk for this test: " << disk.Why();
  GQXCFakeWatchdog watchdog;
  std::unique_ptr<ChildProgram> logger = StartLogger(watchdog);
  ASSERT_TRUE(logger);
  disk.Fill("filler");
  int answer = 0;
  ASSERT_EQ(SOAP_OK, Proxy()->ChangeFolder(LogFolder(), answer));
  GQXCSoap::GQXCgSoapLogHistory entry;
  LogHistoryToSoap(Entry("after the full disk.pdf", GDateTime()), entry);
  // The folder change is queued: an entry refused before it and those refused after it alike.
  for (int i = 0; i < 20; ++i) {
    EXPECT_NE(SOAP_OK, Proxy()->LogHistory(entry, answer));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::filesystem::remove(LogFolder() + "/filler");
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int history = -1;
  while ((history = Proxy()->LogHistory(entry, answer)) != SOAP_OK && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_EQ(SOAP_OK, history);
  EXPECT_EQ(1, Rows("after the full disk.pdf"));
  ASSERT_EQ(SOAP_OK, Proxy()->Quit(answer));
  EXPECT_EQ(0, logger->WaitForExit());
}

}  // namespace
