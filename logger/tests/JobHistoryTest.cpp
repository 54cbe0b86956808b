#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "LoggerTestSupport.h"
#include "base/container/GTable.h"
#include "base/signal/GLibrarySignals.h"
#include "logger/GQXLogToHistory.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCRunningServices.h"
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class JobHistoryTest : public LoggerTest {
 protected:
  void SetUp() override {
    LoggerTest::SetUp();
    mHistory.reset(new GQXLogToHistory);
    mHistory->ChangeFolder(GPathName(LogFolder().c_str()));
  }
  void TearDown() override {
    mHistory.reset();
    LoggerTest::TearDown();
  }
  void Tick() {
    GEmptyMessage message = false;
    mHistory->Receive(kRepeaterSignal, message);
  }
  // Entries ending one minute apart, the first at 1 March 2024 08:00.
  void Store(int count, bool sameEnd = false) {
    for (int i = 0; i < count; ++i) {
      GDateTime end(1, 3, 2024, 8, sameEnd ? 0 : i / 60, sameEnd ? 0 : i % 60, true);
      GQXCLogHistory entry = Entry("job" + std::to_string(i), end);
      ASSERT_NE(-1, mHistory->GetDatabase().AddToDatabase(entry));
    }
  }

  std::unique_ptr<GQXLogToHistory> mHistory;
};

TEST_F(JobHistoryTest, ANewSubscriberGetsTheHistoryNewestFirstInPages) {
  Store(450);
  FakeMonitor monitor("m1");
  mHistory->Subscribe(GBuffer("m1"));
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_EQ((std::vector<size_t>{199, 199, 52}), monitor.AddLogSizes());
  EXPECT_EQ(0, mHistory->GetPendingHistoryCount());
  std::vector<std::string> names;
  for (const auto& call : monitor.Calls()->addLogs)
    for (const GQXCLogHistory& e : call) names.push_back(Utf8(e.mInputFileName));
  ASSERT_EQ(450u, names.size());
  EXPECT_EQ("job449", names.front());
  EXPECT_EQ("job0", names.back());
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ("job" + std::to_string(449 - i), names[i]);
}

TEST_F(JobHistoryTest, APageInsideARunOfEqualEndTimesGrowsUntilItHoldsTheRun) {
  Store(250, true);
  FakeMonitor monitor("m1");
  mHistory->Subscribe(GBuffer("m1"));
  Tick();
  EXPECT_EQ((std::vector<size_t>{200, 50}), monitor.AddLogSizes());
  EXPECT_EQ(0, mHistory->GetPendingHistoryCount());
}

TEST_F(JobHistoryTest, AFullRunOfOneEndTimeStillEndsThePaging) {
  Store(5, true);
  FakeMonitor monitor("m1");
  // Pages of 2 may grow to 4, and 5 entries share one end time: the 4 go out whole and the next
  // page starts before that time, instead of sending the same page on every tick.
  const GDateTime next = mHistory->SendHistoryPage(GBuffer("m1"), mClock.Now(), 2, 4);
  EXPECT_FALSE(next == GQXLogToHistory::FinishedDate());
  EXPECT_EQ(-1, next.Compare(GDateTime(1, 3, 2024, 8, 0, 0, true)));
  EXPECT_EQ((std::vector<size_t>{2, 2}), monitor.AddLogSizes());
  EXPECT_TRUE(mHistory->SendHistoryPage(GBuffer("m1"), next, 2, 4) == GQXLogToHistory::FinishedDate());
}

TEST_F(JobHistoryTest, AnEntryIsStoredAndPushedOnceAndLeavingMonitorsAreDropped) {
  FakeMonitor monitor("m1");
  mHistory->Subscribe(GBuffer("m1"));
  Tick();  // the empty history: nothing to send
  const GQXCLogHistory entry = Entry("twice", GDateTime(1, 3, 2024, 9, 0, 0, true));
  EXPECT_TRUE(mHistory->Log(entry));
  EXPECT_FALSE(mHistory->Log(entry));
  EXPECT_EQ(1, mHistory->CountEntries());
  EXPECT_EQ((std::vector<size_t>{1}), monitor.AddLogSizes());
  EXPECT_GT(monitor.Calls()->addLogs.back()[0].mUniqueID, 0);

  GetRunningServices()->Remove(GBuffer("Monitor"), GBuffer("m1"));
  EXPECT_TRUE(mHistory->Log(Entry("later", GDateTime(1, 3, 2024, 9, 1, 0, true))));
  EXPECT_EQ(0, mHistory->GetSubscribers().Count());
}

TEST_F(JobHistoryTest, ShorterMaximumAgeRemovesOldEntriesAndTellsTheSubscribers) {
  mClock.Set(GDateTime(30, 3, 2024, 12, 0, 0, true));
  mHistory->GetDatabase().AddToDatabase(Entry("old", GDateTime(1, 3, 2024, 12, 0, 0, true)));
  mHistory->GetDatabase().AddToDatabase(Entry("new", GDateTime(29, 3, 2024, 12, 0, 0, true)));
  FakeMonitor monitor("m1");
  mHistory->Subscribe(GBuffer("m1"));
  mHistory->ChangeMaxDays(90);
  mHistory->ChangeMaxDays(100);  // longer: nothing goes
  EXPECT_EQ(2, mHistory->CountEntries());
  mHistory->ChangeMaxDays(10);
  EXPECT_EQ(1, mHistory->CountEntries());
  ASSERT_EQ(1u, monitor.Calls()->removeLogs.size());
  EXPECT_EQ(1u, monitor.Calls()->removeLogs[0].size());
  EXPECT_EQ(10, mHistory->GetMaxDays());
}

TEST_F(JobHistoryTest, ChangingToAFolderWithAHistorySetsThatOneAside) {
  mHistory->GetDatabase().AddToDatabase(Entry("kept", GDateTime(1, 3, 2024, 12, 0, 0, true)));
  WriteFile("other/history.db", "someone else's");
  mHistory->ChangeFolder(GPathName((mRoot + "/other").c_str()));
  EXPECT_EQ(1, mHistory->CountEntries());
  bool asideFound = false;
  for (const auto& entry : std::filesystem::directory_iterator(mRoot + "/other")) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("OldHistory_", 0) == 0) {
      asideFound = true;
      EXPECT_EQ(16u, name.size()) << name;
      EXPECT_EQ("someone else's", ReadFile("other/" + name + "/history.db"));
    }
  }
  EXPECT_TRUE(asideFound);
  EXPECT_FALSE(std::filesystem::exists(LogFolder() + "/history.db"));
}

// Rows are durable once their write-ahead log is synced; a reader that still has the file open
// keeps the log from being folded into the file at close, and the rows must move with it.
TEST_F(JobHistoryTest, AHistoryMovesWithTheRowsOfItsWriteAheadLog) {
  EXPECT_EQ("wal", Utf8(mHistory->GetDatabase().GetJournalMode()));
  for (int i = 0; i < 3; ++i)
    ASSERT_GT(mHistory->GetDatabase().AddToDatabase(Entry("row" + std::to_string(i), GDateTime(1, 3, 2024, 12, i, 0, true))), 0);
  sqlite3* reader = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open_v2((LogFolder() + "/history.db").c_str(), &reader, SQLITE_OPEN_READONLY, nullptr));
  sqlite3_exec(reader, "SELECT COUNT(*) FROM History_Log;", nullptr, nullptr, nullptr);
  mHistory->ChangeFolder(GPathName((mRoot + "/other").c_str()));
  sqlite3_close(reader);
  EXPECT_EQ(3, mHistory->CountEntries());
  EXPECT_FALSE(std::filesystem::exists(LogFolder() + "/history.db-wal"));
  mHistory.reset();
  // Closed with no one else on it: the file stands alone.
  EXPECT_FALSE(std::filesystem::exists(mRoot + "/other/history.db-wal"));
  GQXLogDatabase again;
  again.Open(GPathName((mRoot + "/other/history.db").c_str()));
  EXPECT_EQ(3, again.CountEntries());
}

// The log folder may be moved into a folder that other users can write: what stands there under
// the history's name and is not the logger's own plain file never moves into the logger's folder
// nor is opened as the history; it is named in the log, and the history goes on.
TEST_F(JobHistoryTest, OnlyTheLoggersOwnHistoryFileMovesAndTheHistoryGoesOn) {
  const std::string elsewhere = mRoot + "/elsewhere.db";
  WriteFile("elsewhere.db", "not a history");
  struct Case {
    const char* name;
    // What is put under the name in the folder the history is in (true) or is moved to (false).
    std::function<void(const std::string& path)> plant;
    bool inCurrentFolder;
  };
  const Case cases[] = {
      {"a link in place of the history", [&](const std::string& path) {
         std::filesystem::remove(path);
         std::filesystem::create_symlink(elsewhere, path);
       }, true},
      {"a FIFO in the folder moved to", [](const std::string& path) { ASSERT_EQ(0, ::mkfifo(path.c_str(), 0600)); }, false},
      {"a link in the folder moved to", [&](const std::string& path) { std::filesystem::create_symlink(elsewhere, path); }, false},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string current = mRoot + "/from" + std::to_string(round);
    const std::string other = mRoot + "/to" + std::to_string(round++);
    std::filesystem::create_directories(other);
    mHistory->ChangeFolder(GPathName(current.c_str()));
    ASSERT_GT(mHistory->GetDatabase().AddToDatabase(Entry("before", GDateTime(1, 3, 2024, 12, 0, 0, true))), 0);
    const std::string planted = (c.inCurrentFolder ? current : other) + "/history.db";
    c.plant(planted);
    const size_t events = RaisedEvents().size();

    mHistory->ChangeFolder(GPathName(other.c_str()));

    struct stat status {};
    ASSERT_EQ(0, ::lstat(planted.c_str(), &status));
    EXPECT_FALSE(S_ISREG(status.st_mode)) << "the planted entry stays where it was";
    ASSERT_EQ(events + 1, RaisedEvents().size());
    GString text;
    RaisedEvents().back().mMessage.GetReadableString(text);
    EXPECT_NE(std::string::npos, Utf8(text).find("history.db")) << Utf8(text);
    EXPECT_EQ("not a history", ReadFile("elsewhere.db"));
    // The history still takes rows, in a plain file of its own.
    EXPECT_GT(mHistory->GetDatabase().AddToDatabase(Entry("after", GDateTime(1, 3, 2024, 13, 0, 0, true))), 0);
    const std::string open = (c.inCurrentFolder ? other : current) + "/history.db";
    ASSERT_EQ(0, ::lstat(open.c_str(), &status)) << open;
    EXPECT_TRUE(S_ISREG(status.st_mode));
  }
}

}  // namespace
