// A job's history entry on the whole real server carries when its processing started and when it
// stopped, and the seconds between them: the statistics of processing times are made from them.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "common/hotfolder/GQXCDataExtended.h"
#include "processing/testing/LibraryTestSupport.h"
#include "testing/road/QXServerRoadTest.h"

namespace {

namespace fs = std::filesystem;
using qxroad::ServerRoadTest;

// Pages of a job and the library's pause after each: a job runs for about three seconds.
constexpr size_t kPages = 4;
const char* const kPageDelayMilliseconds = "750";

struct HistoryTimes {
  std::string started;
  std::string stopped;
  int seconds = -1;
};

// The start, stop and processing time of every row of the logger's history database.
std::vector<HistoryTimes> ReadHistoryTimes(const std::string& root) {
  std::vector<HistoryTimes> rows;
  std::error_code ignored;
  for (const auto& entry : fs::recursive_directory_iterator(root, ignored)) {
    if (entry.path().filename() != "history.db") continue;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(entry.path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_busy_timeout(db, 2000);
      sqlite3_stmt* s = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT StartedProcessing, StoppedProcessing, ProcessingTime FROM History_Log;", -1,
                             &s, nullptr) == SQLITE_OK) {
        while (sqlite3_step(s) == SQLITE_ROW) {
          HistoryTimes row;
          if (const unsigned char* text = sqlite3_column_text(s, 0)) row.started = reinterpret_cast<const char*>(text);
          if (const unsigned char* text = sqlite3_column_text(s, 1)) row.stopped = reinterpret_cast<const char*>(text);
          row.seconds = sqlite3_column_int(s, 2);
          rows.push_back(row);
        }
      }
      sqlite3_finalize(s);
    }
    sqlite3_close(db);
    break;
  }
  return rows;
}

// Seconds since the epoch of a stored "%Y-%m-%d %H:%M:%S" date (UTC); -1 when it is not one.
long long EpochOf(const std::string& text) {
  std::tm fields{};
  if (strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &fields) == nullptr) return -1;
  return static_cast<long long>(timegm(&fields));
}

class HistoryTimesRoadTest : public ServerRoadTest {
 protected:
  void TearDown() override {
    ServerRoadTest::TearDown();
    unsetenv("QX_PDFLIB_PAGE_DELAY_MS");
  }
};

TEST_F(HistoryTimesRoadTest, EachHistoryEntryCarriesWhenItsJobStartedAndStoppedProcessing) {
  setenv("QX_PDFLIB_PAGE_DELAY_MS", kPageDelayMilliseconds, 1);
  StartServer();
  ASSERT_TRUE(WaitUntilReady());
  AddHotFolder("HF", [](GQXCDataExtended& d) { d.SetHistoryLogging(2); });
  const long long droppedAt = std::chrono::duration_cast<std::chrono::seconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count();
  // Three at once for the one processor: two of them wait for it.
  for (const char* leaf : {"slow1.pdf", "slow2.pdf", "slow3.pdf"})
    DropFile("HF", leaf, lptest::MinimalPdf(std::vector<lptest::PageSize>(kPages, lptest::kA4)));

  std::vector<HistoryTimes> rows;
  ASSERT_TRUE(WaitFor(
      [&] {
        rows = ReadHistoryTimes(mRoot);
        return rows.size() >= 3;
      },
      180))
      << rows.size() << " rows\n" << Listing(Outcomes("HF")) << EngineDump() << ManagerDump();
  const long long readAt = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
  ASSERT_EQ(3u, rows.size());
  for (const HistoryTimes& row : rows) {
    const long long started = EpochOf(row.started);
    const long long stopped = EpochOf(row.stopped);
    ASSERT_GT(started, 0) << row.started;
    ASSERT_GT(stopped, 0) << row.stopped;
    // The library paused for three seconds in each job; whole seconds on either end.
    EXPECT_GE(stopped - started, 2) << row.started << " to " << row.stopped;
    EXPECT_EQ(stopped - started, row.seconds) << row.started << " to " << row.stopped;
    // Both lie between the drop and the moment the entries were read.
    EXPECT_GE(started, droppedAt - 1) << row.started;
    EXPECT_LE(stopped, readAt + 1) << row.stopped;
  }
}

}  // namespace
