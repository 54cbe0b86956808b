#include <sqlite3.h>

#include <string>
#include <vector>

#include "LoggerTestSupport.h"
#include "base/container/GTable.h"
#include "base/signal/GLibrarySignals.h"
#include "logger/GQXLogToHistory.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCRunningServices.h"
#include <filesystem>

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

}  // namespace
