#pragma once

#include <cstdint>

#include "base/path/GPathName.h"

class GBuffer;
class GDateTime;
class GQXCDataString;
class GQXCLogHistory;
class GString;
template <class T>
class GTable;
struct sqlite3;
struct sqlite3_stmt;

// The job history in one SQLite file, "history.db". Every value reaches SQLite as a bound
// parameter. The STRING columns have numeric affinity, so their texts go in as blobs: a title
// "007" must come back as "007", not as the number 7. Not thread-safe: the main thread uses it,
// or the import thread while it holds the process lock. Errors become special events of the
// logger itself (signal 19).
class GQXLogDatabase {
 public:
  static constexpr int kMsgHistoryUnavailable = 40700007;
  static constexpr int kMsgOldHistoryLost = 40700033;
  static constexpr int kMsgEntryLost = 40700034;
  // A busy database (another process holds its lock) is waited for this long before a call fails.
  static constexpr int kBusyTimeoutMs = 10000;

  // A prepared statement that finalizes itself.
  class Statement {
   public:
    Statement() = default;
    explicit Statement(sqlite3_stmt* statement) : mStatement(statement) {}
    Statement(Statement&& other) noexcept : mStatement(other.mStatement) { other.mStatement = nullptr; }
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();
    sqlite3_stmt* Get() const { return mStatement; }
    explicit operator bool() const { return mStatement != nullptr; }
    // Hands the statement over; the caller finalizes it.
    sqlite3_stmt* Release() {
      sqlite3_stmt* statement = mStatement;
      mStatement = nullptr;
      return statement;
    }

   private:
    sqlite3_stmt* mStatement = nullptr;
  };

  GQXLogDatabase();
  GQXLogDatabase(const GQXLogDatabase&) = delete;
  GQXLogDatabase& operator=(const GQXLogDatabase&) = delete;
  ~GQXLogDatabase();

  // Opens or creates the database file; never throws. A file that is not a database, is corrupt
  // or lacks one of the tables is set aside as "<name>.CLog" (or "<name>N.CLog") and replaced by
  // a fresh one; a file that is only busy is never set aside.
  void Open(const GPathName& path);
  void Close();
  bool IsInitialised() const { return mConnection != nullptr; }
  const GPathName& GetPath() const { return mPath; }
  // "wal" or "persist" while open, as chosen for the file's volume.
  GString GetJournalMode();

  // The entry and its pairs in one transaction: the new id, or -1 when nothing was stored.
  int64_t AddToDatabase(const GQXCLogHistory& entry);
  // Some stored entry has the same values in every column and the same pairs and ids in order.
  bool HasIdenticalEntry(const GQXCLogHistory& entry);
  // The entries and their pairs, all in one transaction; true when it committed (also for none).
  bool RemoveFromHistory(const GTable<int64_t>& ids);
  // Removes every entry logged strictly before the date, appends their ids, compacts the file.
  bool RemoveIfOlder(const GDateTime& date, GTable<int64_t>& ids);
  // Appends the entry with the id; true when exactly one came back.
  bool ReadEntry(int64_t id, GTable<GQXCLogHistory>& entries);
  // Empties the table, then the at most limit entries that ended at or before the date, newest
  // end first (newest id first among equal ends).
  void ReadEntriesEndedBefore(const GDateTime& date, int limit, GTable<GQXCLogHistory>& entries);
  int CountEntries();

  // A null statement when the text does not prepare (or no database is open).
  Statement PrepareStatement(const char* text);
  // SQLite's result code.
  int Execute(const char* text);

  // "YYYY-MM-DD hh:mm:ss" of the calendar fields.
  static GString FormatHistoryDate(const GDateTime& date);
  // False unless the text is exactly 19 characters of that form.
  static bool ParseHistoryDate(const GString& text, GDateTime& date);

 private:
  bool SetJournalMode(const char* mode);
  bool FindTables(bool found[3], int& code);
  bool CreateTables(const bool found[3]);
  void SetAside();
  void PostError(int messageID, bool withSqliteText);
  void ReadEntries(sqlite3_stmt* query, GTable<GQXCLogHistory>& entries);
  void ReadPairs(int64_t id, GQXCLogHistory& entry, bool withIds);
  bool EntryMatches(int64_t id, const GQXCLogHistory& entry);
  GString LastError() const;

  // The statements of every finished job, prepared once for the open database; a use borrows one
  // and resets it (and its parameters) when it is done, so that no read stays open between jobs.
  enum Reused {
    kReuseInsertEntry,
    kReuseFindIdentical,
    kReuseInsertEvent,
    kReuseInsertError,
    kReuseReadEntry,
    kReuseReadEvents,
    kReuseReadErrors,
    kReusedCount
  };
  class Borrowed {
   public:
    Borrowed(GQXLogDatabase& database, Reused which, const char* text);
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;
    ~Borrowed();
    sqlite3_stmt* Get() const { return mStatement; }
    explicit operator bool() const { return mStatement != nullptr; }

   private:
    sqlite3_stmt* mStatement;
  };
  void FinalizeReused();

  sqlite3* mConnection;
  sqlite3_stmt* mReused[kReusedCount] = {};
  bool mOwned;
  GPathName mPath;
};
