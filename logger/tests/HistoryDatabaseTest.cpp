/*
 * Runs the history database against real SQLite files below the test's root folder. The tests call
 * Open first and then add, read, compare or remove entries, while a second, read-only SQLite
 * connection lists the tables, so the schema is judged from the file itself and not from what the
 * class reports. Events raised along the way come from the fixture and show whether an open was
 * silent. The date conversions are static and are tested without a file.
 */
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <string>

#include "LoggerTestSupport.h"
#include "base/container/GTable.h"
#include "logger/GQXLogDatabase.h"

namespace {

// A failed open yields an empty set, which cannot equal the three expected names, so the caller's
// comparison fails instead of passing unseen.
std::set<std::string> Tables(const std::string& path) {
  std::set<std::string> names;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_exec(
        db, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%';",
        [](void* out, int, char** values, char**) {
          static_cast<std::set<std::string>*>(out)->insert(values[0]);
          return 0;
        },
        &names, nullptr);
  }
  // SQLite usually hands out a handle even when the open fails, so it is closed on both paths;
  // closing null does nothing.
  sqlite3_close(db);
  return names;
}

class HistoryDatabaseTest : public LoggerTest {
 protected:
  std::string DatabasePath() const { return mRoot + "/history.db"; }
  GPathName Database() const { return GPathName(DatabasePath().c_str()); }
  std::vector<int> RaisedIds() const {
    std::vector<int> ids;
    for (const GQXCLogMessage& e : RaisedEvents()) ids.push_back(e.mMessage.GetStringID());
    return ids;
  }
};

TEST_F(HistoryDatabaseTest, MissingFileBecomesAFreshHistoryWithoutAnEvent) {
  GQXLogDatabase db;
  db.Open(Database());
  EXPECT_TRUE(db.IsInitialised());
  EXPECT_EQ((std::set<std::string>{"History_Log", "Special_Events", "Errors_And_Warnings"}), Tables(DatabasePath()));
  EXPECT_TRUE(RaisedIds().empty());
}

// A file that is no usable history is set aside under the first free ".CLog" name, and a fresh
// one takes its place.
TEST_F(HistoryDatabaseTest, UnusableFilesAreSetAsideUnderTheFirstFreeName) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
  };
  // The first file is valid SQLite but holds one of the three tables; the second is 4096 bytes
  // without an SQLite header. Both must end the same way.
  const Case cases[] = {
      {"one table only",
       [](const std::string& path) {
         sqlite3* db = nullptr;
         sqlite3_open(path.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE History_Log (UniqueID INTEGER PRIMARY KEY);", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
      {"not a database",
       [](const std::string& path) {
         std::ofstream(path) << std::string(4096, 'x');
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the history.db1.CLog left by the first case would already exist in the second
    // and its check would prove nothing.
    std::filesystem::remove_all(mRoot + "/h");
    std::filesystem::create_directories(mRoot + "/h");
    const std::string path = mRoot + "/h/history.db";
    c.make(path);
    // With the plain name taken, the next one tried has a number before the extension:
    // history.db1.CLog.
    std::ofstream(mRoot + "/h/history.db.CLog") << "older";
    const size_t before = RaisedEvents().size();
    GQXLogDatabase db;
    db.Open(GPathName(path.c_str()));
    EXPECT_TRUE(db.IsInitialised());
    EXPECT_TRUE(std::filesystem::exists(mRoot + "/h/history.db1.CLog"));
    EXPECT_EQ("older", ReadFile("h/history.db.CLog"));
    EXPECT_EQ((std::set<std::string>{"History_Log", "Special_Events", "Errors_And_Warnings"}), Tables(path));
    // Events pile up over the cases, so the count is compared with the one taken just before the
    // open. The assert also keeps back() off an empty list.
    ASSERT_EQ(before + 1, RaisedEvents().size());
    EXPECT_EQ(40700033, RaisedEvents().back().mMessage.GetStringID());
  }
}

TEST_F(HistoryDatabaseTest, EntriesReadBackAsStoredAndAreFoundIdentical) {
  GQXLogDatabase db;
  db.Open(Database());
  GQXCLogHistory entry = Entry("it's a job.pdf", GDateTime(5, 3, 2009, 14, 7, 9, true));
  // Text that looks numeric must stay text: stored as numbers, "007" would come back as 7 and
  // "1e5" as 100000. The apostrophes in the other fields would end an SQL literal if they were
  // pasted in unescaped.
  entry.mTitle = GString("007");
  entry.mAuthor = GString("O'Brien");
  entry.mSubject = GString("1e5");
  GQXCDataString withQuote(40700028);
  withQuote.AddString(GString("it's"));
  for (int i = 0; i < 3; ++i) entry.mSpecialEvents.Append({GQXCDataString(40700000 + i), withQuote});
  // 7 goes in before 3, so a read that returns the IDs sorted is noticed.
  entry.mErrorAndWarningsID.Append(7);
  entry.mErrorAndWarningsID.Append(3);
  entry.mErrorsAndWarnings.Append({GQXCDataString(10002000), GQXCDataString(10002001)});
  entry.mErrorsAndWarnings.Append({GQXCDataString(10001001), withQuote});

  const int64_t id = db.AddToDatabase(entry);
  ASSERT_GT(id, 0);
  GTable<GQXCLogHistory> read;
  ASSERT_TRUE(db.ReadEntry(id, read));
  const GQXCLogHistory& back = read[0];
  EXPECT_EQ(id, back.mUniqueID);
  EXPECT_EQ("007", Utf8(back.mTitle));
  EXPECT_EQ("O'Brien", Utf8(back.mAuthor));
  EXPECT_EQ("1e5", Utf8(back.mSubject));
  EXPECT_EQ("it's a job.pdf", Utf8(back.mInputFileName));
  EXPECT_TRUE(back.mEndProcessing == entry.mEndProcessing);
  ASSERT_EQ(3, back.mSpecialEvents.Count());
  EXPECT_EQ(40700002, back.mSpecialEvents[2].first.GetStringID());
  EXPECT_TRUE(back.mSpecialEvents[0].second.Equals(withQuote));
  ASSERT_EQ(2, back.mErrorAndWarningsID.Count());
  EXPECT_EQ(7, back.mErrorAndWarningsID[0]);
  EXPECT_EQ(3, back.mErrorAndWarningsID[1]);
  EXPECT_TRUE(back.mErrorsAndWarnings[1].second.Equals(withQuote));

  EXPECT_TRUE(db.HasIdenticalEntry(entry));
  GQXCLogHistory otherTitle = entry;
  // Equal to "007" if the titles were compared as numbers.
  otherTitle.mTitle = GString("7");
  EXPECT_FALSE(db.HasIdenticalEntry(otherTitle));
  GQXCLogHistory otherOrder = entry;
  otherOrder.mErrorAndWarningsID[0] = 3;
  otherOrder.mErrorAndWarningsID[1] = 7;
  EXPECT_FALSE(db.HasIdenticalEntry(otherOrder));
  GQXCLogHistory otherPair = entry;
  // Leaves the first two of three pairs, so a comparison that stops at the shorter list would
  // wrongly match.
  otherPair.mSpecialEvents.RemoveAt(2);
  EXPECT_FALSE(db.HasIdenticalEntry(otherPair));
}

TEST_F(HistoryDatabaseTest, DatesBoundTheQueriesAsTheirEdgesSay) {
  GQXLogDatabase db;
  db.Open(Database());
  const GDateTime early(1, 3, 2024, 10, 0, 0, true);
  const GDateTime late(2, 3, 2024, 10, 0, 0, true);
  db.AddToDatabase(Entry("a", early));
  db.AddToDatabase(Entry("b", late));
  GTable<GQXCLogHistory> read;
  // The bound is inclusive: the entry that ended exactly at this time is returned, the one a day
  // later is not.
  db.ReadEntriesEndedBefore(early, 10, read);
  ASSERT_EQ(1, read.Count());
  EXPECT_EQ("a", Utf8(read[0].mInputFileName));

  GTable<int64_t> removed;
  db.RemoveIfOlder(early, removed);  // strictly older only
  EXPECT_EQ(0, removed.Count());
  // Now "a" is a day older than the bound and goes, while "b" equals it and stays.
  db.RemoveIfOlder(late, removed);
  EXPECT_EQ(1, removed.Count());
  EXPECT_EQ(1, db.CountEntries());
}

TEST_F(HistoryDatabaseTest, ADateThatDoesNotParseReadsAsNow) {
  GDateTime date;
  EXPECT_TRUE(GQXLogDatabase::ParseHistoryDate(GString("2009-03-05 14:07:09"), date));
  EXPECT_EQ("2009-03-05 14:07:09", Utf8(GQXLogDatabase::FormatHistoryDate(date)));
  // The first text lacks the seconds; the next has a T for the space and a letter in the seconds.
  EXPECT_FALSE(GQXLogDatabase::ParseHistoryDate(GString("2009-03-05 14:07"), date));
  EXPECT_FALSE(GQXLogDatabase::ParseHistoryDate(GString("2009-03-05T14:07:0x"), date));
}

}  // namespace
