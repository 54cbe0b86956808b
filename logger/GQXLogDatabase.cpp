/*
 * Keeps the history of finished jobs in an SQLite file: one row per job in History_Log, and its
 * message pairs in two tables tied to it by OwnerID. Open must come first; it checks the file,
 * sets an unusable one aside and starts a new one. Without a connection the other calls fail or
 * come back empty. Writes run in named transactions, while reads go through one column list and
 * ReadEntries. Frequent statements stay prepared in mReused and are lent out through Borrowed, so
 * they must be finalized before the connection closes.
 */
#include "logger/GQXLogDatabase.h"

#include <sqlite3.h>

#include <cstdio>
#include <exception>
#include <string>

#include "base/container/GTable.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/error/PWin32SystemException.h"
#include "base/file/GFileSystem.h"
#include "base/file/GVolume.h"
#include "base/stream/GBufferWriter.h"
#include "base/stream/GStringInputStream.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/system/GStopwatch.h"
#include "base/time/GDateTime.h"
#include "common/job/GQXCLogHistory.h"
#include "common/log/GQXCLogSupport.h"
#include "common/message/GQXCDataString.h"
#include "logger/GQXLogClock.h"
#include "logger/GQXLogSignals.h"

namespace {

// The system error code by which SetAside knows that a name is taken and the next number is worth
// trying.
constexpr int kAlreadyExists = 183;

// Position i here, in kCreateStatements, in kCreateFailures and in the found arrays means the same
// table, so the order must stay equal in all four.
const char* const kTableNames[3] = {"History_Log", "Special_Events", "Errors_And_Warnings"};

// The three tables exactly as every history file has them; old files must keep reading.
const char kCreateHistoryLog[] =
    "CREATE TABLE History_Log (UniqueID INTEGER PRIMARY KEY AUTOINCREMENT,LogDate DATETIME NOT NULL,"
    "InputJobName STRING,OutputJobName STRING,HotFolderName STRING,InputSubfolder STRING,"
    "StartedProcessing DATETIME,StoppedProcessing DATETIME,ProcessingTime INTEGER,PreflightStatus STRING,"
    "SpecialEvents INTEGER,ErrorsAndWarnings INTEGER,NbCriticalFailures INTEGER,NbFailures INTEGER,"
    "NbErrors INTEGER,NbWarnings INTEGER,NbFixes INTEGER,NbPages INTEGER,Title STRING,Author STRING,"
    "Subject STRING,Keywords STRING,Creator STRING,Producer STRING,MajorPDFVersion INTEGER,"
    "MinorPDFVersion INTEGER );";
// OwnerID holds the UniqueID of the job's row. RemoveFromHistory deletes the pairs itself, before
// their owner.
const char kCreateSpecialEvents[] =
    "CREATE TABLE Special_Events (OwnerID INTEGER NOT NULL REFERENCES History_Log,PairKey STRING,"
    "PairValue STRING );";
const char kCreateErrorsAndWarnings[] =
    "CREATE TABLE Errors_And_Warnings (OwnerID INTEGER NOT NULL REFERENCES History_Log,PairKey STRING,"
    "PairValue STRING,ErrorAndWarningID INTEGER );";
const char* const kCreateStatements[3] = {kCreateHistoryLog, kCreateSpecialEvents, kCreateErrorsAndWarnings};
const char* const kCreateFailures[3] = {"Error making main table ", "Error making special events table ",
                                        "Error making error and warning table "};

// Finds the candidates of an identical entry without reading the whole history for each job.
const char kCreateLogDateIndex[] = "CREATE INDEX IF NOT EXISTS History_Log_LogDate ON History_Log (LogDate);";

const char kInsertEvent[] = "INSERT INTO Special_Events (OwnerID,PairKey,PairValue) VALUES (?1,?2,?3);";
const char kInsertError[] =
    "INSERT INTO Errors_And_Warnings (OwnerID,PairKey,PairValue,ErrorAndWarningID) VALUES (?1,?2,?3,?4);";
// The rowid order is the order of insertion. SamePairs compares by position and relies on it.
const char kReadEvents[] = "SELECT PairKey,PairValue FROM Special_Events WHERE OwnerID=?1 ORDER BY rowid;";
const char kReadErrors[] =
    "SELECT PairKey,PairValue,ErrorAndWarningID FROM Errors_And_Warnings WHERE OwnerID=?1 ORDER BY rowid;";

// A folder whose drive type cannot be found out counts as local; Open then tries the write-ahead
// log first.
bool IsRemoteFolder(const GPathName& folder) {
  try {
    return GGetDriveType(folder, false) == kDriveRemote;
  } catch (const GException&) {
    return false;
  }
}

// The order fixes the column numbers used in ReadEntries, from UniqueID as 0 to MinorPDFVersion as
// 25. A column added in the middle shifts the numbers after it.
const char kEntryColumns[] =
    "UniqueID,LogDate,InputJobName,OutputJobName,HotFolderName,InputSubfolder,StartedProcessing,"
    "StoppedProcessing,ProcessingTime,PreflightStatus,SpecialEvents,ErrorsAndWarnings,NbCriticalFailures,"
    "NbFailures,NbErrors,NbWarnings,NbFixes,NbPages,Title,Author,Subject,Keywords,Creator,Producer,"
    "MajorPDFVersion,MinorPDFVersion";

// NULL lets SQLite choose the UniqueID. Parameters 1 to 25 then carry the same numbers as the
// columns in kEntryColumns, for example 17 for NbPages in both.
const char kInsertEntry[] =
    "INSERT INTO History_Log (UniqueID,LogDate,InputJobName,OutputJobName,HotFolderName,InputSubfolder,"
    "StartedProcessing,StoppedProcessing,ProcessingTime,PreflightStatus,SpecialEvents,ErrorsAndWarnings,"
    "NbCriticalFailures,NbFailures,NbErrors,NbWarnings,NbFixes,NbPages,Title,Author,Subject,Keywords,Creator,"
    "Producer,MajorPDFVersion,MinorPDFVersion) VALUES (NULL,?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,"
    "?15,?16,?17,?18,?19,?20,?21,?22,?23,?24,?25);";

// Texts are compared as their bytes, so that a text stored by an older writer (as text, or turned
// into a number by the column's affinity) is compared by what it reads back as.
const char kFindIdentical[] =
    "SELECT UniqueID FROM History_Log WHERE LogDate=?1 AND CAST(InputJobName AS BLOB)=?2 AND "
    "CAST(OutputJobName AS BLOB)=?3 AND CAST(HotFolderName AS BLOB)=?4 AND CAST(InputSubfolder AS BLOB)=?5 AND "
    "StartedProcessing=?6 AND StoppedProcessing=?7 AND ProcessingTime=?8 AND CAST(PreflightStatus AS BLOB)=?9 "
    "AND SpecialEvents=?10 AND ErrorsAndWarnings=?11 AND NbCriticalFailures=?12 AND NbFailures=?13 AND "
    "NbErrors=?14 AND NbWarnings=?15 AND NbFixes=?16 AND NbPages=?17 AND CAST(Title AS BLOB)=?18 AND "
    "CAST(Author AS BLOB)=?19 AND CAST(Subject AS BLOB)=?20 AND CAST(Keywords AS BLOB)=?21 AND "
    "CAST(Creator AS BLOB)=?22 AND CAST(Producer AS BLOB)=?23 AND MajorPDFVersion=?24 AND "
    "MinorPDFVersion=?25 ORDER BY UniqueID;";

// The same bytes are stored and compared, so equal messages match in kFindIdentical. ColumnMessage
// turns them back into a message.
GBuffer MessageBytes(const GQXCDataString& message) {
  GBuffer bytes;
  GBufferWriter out(bytes);
  GQXCLogSupport::WriteDataString(message, out);
  return bytes;
}

void BindBytes(sqlite3_stmt* statement, int index, const GBuffer& bytes) {
  // A null pointer would bind NULL, which no comparison matches: an empty text is an empty blob.
  if (bytes.Length() == 0) {
    sqlite3_bind_zeroblob(statement, index, 0);
  } else {
    // The type STRING gives a column numeric affinity, which would turn the text 007 into the
    // number 7; a blob is stored as it is. SQLITE_TRANSIENT makes SQLite copy the bytes, since the
    // callers' buffers are gone before the statement runs.
    sqlite3_bind_blob(statement, index, bytes.Data(), bytes.Length(), SQLITE_TRANSIENT);
  }
}

void BindText(sqlite3_stmt* statement, int index, const GString& text) { BindBytes(statement, index, text.ToUTF8()); }

void BindMessage(sqlite3_stmt* statement, int index, const GQXCDataString& message) {
  BindBytes(statement, index, MessageBytes(message));
}

// Bound as text, unlike the other strings, because dates are stored as text and SQLite never finds
// a blob equal to a text.
void BindDate(sqlite3_stmt* statement, int index, const GDateTime& date) {
  const GBuffer text = GQXLogDatabase::FormatHistoryDate(date).ToUTF8();
  sqlite3_bind_text(statement, index, text.Data(), text.Length(), SQLITE_TRANSIENT);
}

// Columns 1 to 25 of an entry as parameters 1 to 25.
void BindEntry(sqlite3_stmt* s, const GQXCLogHistory& e) {
  BindDate(s, 1, e.mDatetime);
  BindText(s, 2, e.mInputFileName);
  BindText(s, 3, e.mOutputFileName);
  BindText(s, 4, e.mHotFolderName);
  BindText(s, 5, e.mInputSubFolder);
  BindDate(s, 6, e.mStartProcessing);
  BindDate(s, 7, e.mEndProcessing);
  sqlite3_bind_int(s, 8, e.mSecondsProcessing);
  BindMessage(s, 9, e.mPreflightStatus);
  // The two counts are stored so that ReadEntries can skip the pair tables for a job without
  // pairs. They also rule out candidates with a different number of pairs in kFindIdentical.
  sqlite3_bind_int(s, 10, e.mSpecialEvents.Count());
  sqlite3_bind_int(s, 11, e.mErrorsAndWarnings.Count());
  sqlite3_bind_int(s, 12, e.mNrCriticalFailures);
  sqlite3_bind_int(s, 13, e.mNrFailures);
  sqlite3_bind_int(s, 14, e.mNrErrors);
  sqlite3_bind_int(s, 15, e.mNrWarnings);
  sqlite3_bind_int(s, 16, e.mNrFixes);
  sqlite3_bind_int(s, 17, e.mNrPages);
  BindText(s, 18, e.mTitle);
  BindText(s, 19, e.mAuthor);
  BindText(s, 20, e.mSubject);
  BindText(s, 21, e.mKeywords);
  BindText(s, 22, e.mCreator);
  BindText(s, 23, e.mProducer);
  sqlite3_bind_int(s, 24, e.mMajorPDFVersion);
  sqlite3_bind_int(s, 25, e.mMinorPDFVersion);
}

// The column's bytes whatever its storage class (a blob, a text, or a number's text).
GString ColumnText(sqlite3_stmt* statement, int column) {
  const void* bytes = sqlite3_column_blob(statement, column);
  // Has to follow the blob call, which may first convert a number to text and so settles the
  // length.
  const int length = sqlite3_column_bytes(statement, column);
  if (bytes == nullptr || length <= 0) return GString();
  return GString::FromUTF8(static_cast<const char*>(bytes), length);
}

// A NULL or empty column gives a default message instead of going through the reader.
GQXCDataString ColumnMessage(sqlite3_stmt* statement, int column) {
  GQXCDataString message;
  const void* bytes = sqlite3_column_blob(statement, column);
  const int length = sqlite3_column_bytes(statement, column);
  if (bytes == nullptr || length <= 0) return message;
  const GBuffer stored(bytes, length);
  GStringInputStream in(stored);
  GQXCLogSupport::ReadDataString(in, message);
  return message;
}

// A date that cannot be parsed, such as a NULL, is replaced by the current time, so the entry can
// still be shown.
GDateTime ColumnDate(sqlite3_stmt* statement, int column) {
  GDateTime date;
  if (!GQXLogDatabase::ParseHistoryDate(ColumnText(statement, column), date)) {
    GQXCDebugStream::Get() << "No time. ";
    date = GQXLogClock::GetNow();
  }
  return date;
}

// Order matters: the pairs A, B and B, A count as different.
bool SamePairs(const GTable<GQXCLogHistory::MessagePair>& a, const GTable<GQXCLogHistory::MessagePair>& b) {
  if (a.Count() != b.Count()) return false;
  for (int i = 0; i < a.Count(); ++i) {
    if (!a[i].first.Equals(b[i].first) || !a[i].second.Equals(b[i].second)) return false;
  }
  return true;
}

// These two codes say that the content itself is unusable. Others, such as a busy file, may pass,
// and Open then leaves the file where it is.
bool IsSetAsideCode(int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT; }

}  // namespace

// Finalizes the statement held so far and empties the other object, so that each statement is
// finalized once. RemoveIfOlder assigns an empty Statement to end its query early.
GQXLogDatabase::Statement& GQXLogDatabase::Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    if (mStatement != nullptr) sqlite3_finalize(mStatement);
    mStatement = other.mStatement;
    other.mStatement = nullptr;
  }
  return *this;
}

GQXLogDatabase::Statement::~Statement() {
  if (mStatement != nullptr) sqlite3_finalize(mStatement);
}

// The text is used only when the slot is empty, so a slot must always be borrowed with the same
// text. A failed preparation leaves the slot empty and is tried again next time. Two borrowers of
// one slot at once would disturb each other's position.
GQXLogDatabase::Borrowed::Borrowed(GQXLogDatabase& database, Reused which, const char* text) : mStatement(nullptr) {
  sqlite3_stmt*& kept = database.mReused[which];
  if (kept == nullptr) kept = database.PrepareStatement(text).Release();
  mStatement = kept;
}

GQXLogDatabase::Borrowed::~Borrowed() {
  if (mStatement == nullptr) return;
  // Ends the statement's read, which could otherwise hold a lock, and drops the bound copies. The
  // statement itself stays prepared for the next borrower.
  sqlite3_reset(mStatement);
  sqlite3_clear_bindings(mStatement);
}

GQXLogDatabase::GQXLogDatabase() : mConnection(nullptr), mOwned(false) {}

GQXLogDatabase::~GQXLogDatabase() { Close(); }

// The statements belong to the present connection. Emptied slots make Borrowed prepare them anew
// on the next one.
void GQXLogDatabase::FinalizeReused() {
  for (sqlite3_stmt*& statement : mReused) {
    if (statement != nullptr) sqlite3_finalize(statement);
    statement = nullptr;
  }
}

// Statements go first, because sqlite3_close_v2 keeps a connection alive until its last statement
// is finalized. Calling it again does no harm.
void GQXLogDatabase::Close() {
  FinalizeReused();
  if (mConnection != nullptr && mOwned) sqlite3_close_v2(mConnection);
  mConnection = nullptr;
  mOwned = false;
}

GString GQXLogDatabase::LastError() const {
  if (mConnection == nullptr) return GString("no database");
  return GString::FromUTF8(sqlite3_errmsg(mConnection));
}

// Leaves either a ready history or no connection at all. A complete or new file is used, an
// unusable one is set aside and replaced, and one that is busy or unreadable is left alone and
// reported.
void GQXLogDatabase::Open(const GPathName& path) {
  GStopwatch watch;
  watch.Start();
  Close();
  mPath = path;
  // Has to be asked before opening, since SQLITE_OPEN_CREATE makes a missing file. A check that
  // throws counts as no file.
  bool existed = false;
  try {
    existed = GFileExists(path);
  } catch (const GException&) {
  }
  const GBuffer name = path.GetInternalString().ToUTF8();
  sqlite3* connection = nullptr;
  const int opened =
      sqlite3_open_v2(name.Data(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                      nullptr);
  // SQLite usually hands out a connection even when opening failed. It is kept for its error text
  // and must still be closed.
  mConnection = connection;
  mOwned = connection != nullptr;
  // Lets a statement wait for another connection's lock instead of failing at once.
  if (mConnection != nullptr) sqlite3_busy_timeout(mConnection, kBusyTimeoutMs);

  bool found[3] = {false, false, false};
  int code = opened;
  // Opening does not yet read the file's content; this first query does, so a file that is no
  // database shows itself here through code.
  const bool listed = opened == SQLITE_OK && FindTables(found, code);
  const bool complete = listed && found[0] && found[1] && found[2];
  bool ready = false;
  // For a complete history CreateTables does nothing, and a new file gets its three tables. A file
  // that existed with, say, only History_Log takes the next branch, since it is not a history this
  // code can trust to be whole.
  if (opened == SQLITE_OK && listed && (complete || !existed)) {
    ready = CreateTables(found);
  } else if (existed && ((listed && !complete) || IsSetAsideCode(code))) {
    // Only a file that is not a usable history goes aside; a busy or unreadable one stays where
    // it is, since setting it aside would hide a history that is still good.
    PostError(kMsgOldHistoryLost, true);
    try {
      // The message above had to go first: SetAside closes the connection whose error text it
      // carries.
      SetAside();
      const int reopened = sqlite3_open_v2(
          name.Data(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
      mConnection = connection;
      mOwned = connection != nullptr;
      if (mConnection != nullptr) sqlite3_busy_timeout(mConnection, kBusyTimeoutMs);
      bool fresh[3] = {false, false, false};
      if (reopened == SQLITE_OK && FindTables(fresh, code)) ready = CreateTables(fresh);
    } catch (const GException& exception) {
      GQXCDebugStream::Get() << "Error creating new database file: " << exception << "\n";
    }
  } else {
    PostError(kMsgOldHistoryLost, true);
  }
  if (!ready) {
    PostError(kMsgHistoryUnavailable, false);
    Close();
  } else {
    // Every finished job is one transaction, durable before the logger answers (synchronous
    // FULL). A write-ahead log makes that one sync of the log per job instead of the rollback
    // journal's syncs of the journal and of the database. Its shared memory does not work across
    // a network file system: there the journal is kept between transactions (emptied, not
    // deleted), which spares a file creation and a folder sync per job.
    Execute("PRAGMA synchronous=FULL;");
    // SetJournalMode is false when the mode was not taken, so a local file that refuses the
    // write-ahead log also gets the kept journal.
    if (IsRemoteFolder(path.GetParent()) || !SetJournalMode("wal")) SetJournalMode("persist");
    Execute(kCreateLogDateIndex);
  }
  if (GQXCDebugStream::Get().GetMessageLevel() == 5) {
    GQXCDebugStream::Get() << "Initialising the database took " << watch.GetSeconds() << " seconds.\n";
  }
}

bool GQXLogDatabase::SetJournalMode(const char* mode) {
  const std::string text = std::string("PRAGMA journal_mode=") + mode + ";";
  Statement pragma = PrepareStatement(text.c_str());
  // The pragma answers with the mode now in force, which stays the old one when the new cannot be had.
  if (!pragma || sqlite3_step(pragma.Get()) != SQLITE_ROW) return false;
  const GString now = ColumnText(pragma.Get(), 0);
  return now == GString(mode);
}

// Only sets entries of found to true, so the caller must clear them first. On failure code says
// why, which decides in Open whether the file goes aside. Other tables, such as the one SQLite
// keeps for AUTOINCREMENT, are ignored.
bool GQXLogDatabase::FindTables(bool found[3], int& code) {
  Statement query = PrepareStatement("SELECT name FROM sqlite_master WHERE type='table';");
  if (!query) {
    code = mConnection != nullptr ? sqlite3_errcode(mConnection) : SQLITE_ERROR;
    return false;
  }
  for (;;) {
    code = sqlite3_step(query.Get());
    if (code == SQLITE_DONE) break;
    if (code != SQLITE_ROW) return false;
    const GString table = ColumnText(query.Get(), 0);
    for (int i = 0; i < 3; ++i) {
      if (table == GString(kTableNames[i])) found[i] = true;
    }
  }
  code = SQLITE_OK;
  return true;
}

// Makes just the missing tables and stops at the first that fails.
bool GQXLogDatabase::CreateTables(const bool found[3]) {
  for (int i = 0; i < 3; ++i) {
    if (found[i]) continue;
    if (Execute(kCreateStatements[i]) != SQLITE_OK) {
      GQXCDebugStream::Get() << kCreateFailures[i] << LastError() << "\n";
      return false;
    }
  }
  return true;
}

// Frees the name mPath for a new file. A file History.db becomes History.db.CLog, then
// History.db1.CLog if that is taken, then History.db2.CLog and so on. An error other than a taken
// name goes to Open, which then reports the history as unavailable.
void GQXLogDatabase::SetAside() {
  Close();
  const GString leaf = mPath.GetLeafName();
  for (int number = 0;; ++number) {
    GString target = leaf;
    if (number > 0) target += GString(number);
    target += GString(".CLog");
    GPathName moved = mPath;
    try {
      GRename(moved, target);
      return;
    } catch (const PWin32SystemException& e) {
      // Taken names are passed over; the rename never replaces one.
      if (e.GetWin32Error() != kAlreadyExists) throw;
    }
  }
}

// LastError is read at the time of the call, so post before another statement, such as a rollback,
// replaces the text. A failure to post is only written to the debug log and does not disturb the
// database work.
void GQXLogDatabase::PostError(int messageID, bool withSqliteText) {
  try {
    GQXCDataString message(messageID);
    if (withSqliteText) message.AddString(LastError());
    GQXLogPostEvent(message);
  } catch (const GException& exception) {
    GQXCDebugStream::Get() << "GQXLogDatabase::PostError: " << exception << "\n";
  }
}

// Returns an empty Statement on failure or without a connection, so callers must test it before
// use.
GQXLogDatabase::Statement GQXLogDatabase::PrepareStatement(const char* text) {
  if (mConnection == nullptr) return Statement();
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(mConnection, text, -1, &statement, nullptr) != SQLITE_OK) {
    GQXCDebugStream& debug = GQXCDebugStream::Get();
    if (debug.IsActive()) {
      debug << "GQXLogDatabase::PrepareStatement " << text << " error: " << LastError() << "\n";
    }
    if (statement != nullptr) sqlite3_finalize(statement);
    return Statement();
  }
  return Statement(statement);
}

// For statements without results or parameters. Without a connection it answers SQLITE_MISUSE,
// which callers handle like any other failure.
int GQXLogDatabase::Execute(const char* text) {
  if (mConnection == nullptr) return SQLITE_MISUSE;
  char* message = nullptr;
  const int code = sqlite3_exec(mConnection, text, nullptr, nullptr, &message);
  if (code != SQLITE_OK) {
    GQXCDebugStream::Get() << "Error making query " << text << " msg: " << (message != nullptr ? message : "")
                           << "\n";
  }
  // SQLite allocated this text, so it has to be released with SQLite's own function.
  if (message != nullptr) sqlite3_free(message);
  return code;
}

// Stores the job's row and its pairs in one transaction and returns the new UniqueID, or -1 when
// nothing was kept. A pair that fails is reported but does not undo the row, so the job stays in
// the history.
int64_t GQXLogDatabase::AddToDatabase(const GQXCLogHistory& entry) {
  if (Execute("BEGIN TRANSACTION Add_To_Database;") != SQLITE_OK) {
    PostError(kMsgEntryLost, true);
    return -1;
  }
  Borrowed insert(*this, kReuseInsertEntry, kInsertEntry);
  if (insert) BindEntry(insert.Get(), entry);
  if (!insert || sqlite3_step(insert.Get()) != SQLITE_DONE) {
    // Posted before the rollback, which would overwrite SQLite's error text.
    PostError(kMsgEntryLost, true);
    Execute("ROLLBACK TRANSACTION Add_To_Database;");
    return -1;
  }
  // Must be read before the pairs are inserted, because each of those inserts changes the last
  // rowid.
  const int64_t id = sqlite3_last_insert_rowid(mConnection);
  bool posted = false;
  // Posts at most one message per entry, however many of its pairs fail.
  auto lost = [&] {
    if (!posted) PostError(kMsgEntryLost, true);
    posted = true;
  };
  Borrowed event(*this, kReuseInsertEvent, kInsertEvent);
  for (int i = 0; i < entry.mSpecialEvents.Count(); ++i) {
    if (!event) {
      lost();
      break;
    }
    // A statement that has run must be reset before new values can be bound. Before the first run
    // this has no effect.
    sqlite3_reset(event.Get());
    sqlite3_bind_int64(event.Get(), 1, id);
    BindMessage(event.Get(), 2, entry.mSpecialEvents[i].first);
    BindMessage(event.Get(), 3, entry.mSpecialEvents[i].second);
    if (sqlite3_step(event.Get()) != SQLITE_DONE) lost();
  }
  Borrowed error(*this, kReuseInsertError, kInsertError);
  for (int i = 0; i < entry.mErrorsAndWarnings.Count(); ++i) {
    if (!error) {
      lost();
      break;
    }
    sqlite3_reset(error.Get());
    sqlite3_bind_int64(error.Get(), 1, id);
    BindMessage(error.Get(), 2, entry.mErrorsAndWarnings[i].first);
    BindMessage(error.Get(), 3, entry.mErrorsAndWarnings[i].second);
    // A pair without an id of its own is stored with 0: with three pairs and two ids, the third
    // gets 0.
    sqlite3_bind_int(error.Get(), 4, i < entry.mErrorAndWarningsID.Count() ? entry.mErrorAndWarningsID[i] : 0);
    if (sqlite3_step(error.Get()) != SQLITE_DONE) lost();
  }
  if (Execute("COMMIT TRANSACTION Add_To_Database;") != SQLITE_OK) {
    GQXCDebugStream::Get() << "GQXLogDatabase::AddToDatabase: commit failed.\n";
    lost();
    // A transaction left open would make every later entry fail to begin.
    Execute("ROLLBACK TRANSACTION Add_To_Database;");
    return -1;
  }
  return id;
}

// Works in two steps: SQL finds the rows whose own columns are equal, then EntryMatches compares
// the pairs of each. An error counts as not found.
bool GQXLogDatabase::HasIdenticalEntry(const GQXCLogHistory& entry) {
  GTable<int64_t> candidates;
  {
    Borrowed query(*this, kReuseFindIdentical, kFindIdentical);
    if (!query) return false;
    BindEntry(query.Get(), entry);
    for (;;) {
      const int code = sqlite3_step(query.Get());
      if (code == SQLITE_DONE) break;
      if (code != SQLITE_ROW) {
        std::fprintf(stderr, "GQXLogDatabase::HasIdenticalEntry error %s\n", sqlite3_errmsg(mConnection));
        return false;
      }
      // The ids are collected first, so the borrowed query is given back before EntryMatches
      // starts its own reads.
      candidates.Append(sqlite3_column_int64(query.Get(), 0));
    }
  }
  for (int i = 0; i < candidates.Count(); ++i) {
    if (EntryMatches(candidates[i], entry)) return true;
  }
  return false;
}

// The events are compared first, so the second table is read only when they agree. ReadPairs
// appends to different lists for the two tables, which lets both calls share one object.
bool GQXLogDatabase::EntryMatches(int64_t id, const GQXCLogHistory& entry) {
  GQXCLogHistory stored;
  ReadPairs(id, stored, false);
  if (!SamePairs(stored.mSpecialEvents, entry.mSpecialEvents)) return false;
  ReadPairs(id, stored, true);
  if (stored.mErrorAndWarningsID.Count() != entry.mErrorAndWarningsID.Count()) return false;
  for (int i = 0; i < stored.mErrorAndWarningsID.Count(); ++i) {
    if (stored.mErrorAndWarningsID[i] != entry.mErrorAndWarningsID[i]) return false;
  }
  return SamePairs(stored.mErrorsAndWarnings, entry.mErrorsAndWarnings);
}

bool GQXLogDatabase::RemoveFromHistory(const GTable<int64_t>& ids) {
  // Nothing to remove counts as success and saves an empty transaction.
  if (ids.Count() == 0) return true;
  if (Execute("BEGIN TRANSACTION Remove_From_History;") != SQLITE_OK) return false;
  // The pairs go before the row that owns them.
  const char* const statements[3] = {"DELETE FROM Errors_And_Warnings WHERE OwnerID=?1;",
                                     "DELETE FROM Special_Events WHERE OwnerID=?1;",
                                     "DELETE FROM History_Log WHERE UniqueID=?1;"};
  bool ok = true;
  for (const char* text : statements) {
    Statement remove = PrepareStatement(text);
    if (!remove) {
      ok = false;
      break;
    }
    for (int i = 0; i < ids.Count() && ok; ++i) {
      sqlite3_reset(remove.Get());
      sqlite3_bind_int64(remove.Get(), 1, ids[i]);
      if (sqlite3_step(remove.Get()) != SQLITE_DONE) {
        GQXCDebugStream::Get() << "GQXLogDatabase::RemoveFromHistory " << LastError() << "\n";
        ok = false;
      }
    }
    if (!ok) break;
  }
  // All or nothing: the monitors are told only of entries that are really gone.
  if (!ok || Execute("COMMIT TRANSACTION Remove_From_History;") != SQLITE_OK) {
    // Also needed after a failed commit, since a transaction left open would keep the next one
    // from beginning.
    Execute("ROLLBACK TRANSACTION Remove_From_History;");
    return false;
  }
  return true;
}

// Removes the entries strictly older than the date and appends their ids to the caller's list, but
// only when the removal was committed.
bool GQXLogDatabase::RemoveIfOlder(const GDateTime& date, GTable<int64_t>& ids) {
  Statement query = PrepareStatement("SELECT UniqueID FROM History_Log WHERE LogDate<?1;");
  if (!query) return false;
  BindDate(query.Get(), 1, date);
  GTable<int64_t> found;
  while (sqlite3_step(query.Get()) == SQLITE_ROW) found.Append(sqlite3_column_int64(query.Get(), 0));
  // Finalizes the query now: SQLite refuses VACUUM while a statement is still running.
  query = Statement();
  const bool removed = RemoveFromHistory(found);
  if (removed) {
    for (int i = 0; i < found.Count(); ++i) ids.Append(found[i]);
  }
  // Gives the freed space back to the file system. It cannot run inside a transaction, so it
  // follows the commit; its failure does not change the result.
  if (Execute("VACUUM") != SQLITE_OK) {
    GQXCDebugStream::Get() << "GQXLogDatabase::RemoveIfOlder : VACUUM\n";
  }
  return removed;
}

// Appends to the list and leaves what is already there. True means that exactly one entry was
// added.
bool GQXLogDatabase::ReadEntry(int64_t id, GTable<GQXCLogHistory>& entries) {
  const std::string text = std::string("SELECT ") + kEntryColumns + " FROM History_Log WHERE UniqueID=?1;";
  Borrowed query(*this, kReuseReadEntry, text.c_str());
  if (!query) return false;
  sqlite3_bind_int64(query.Get(), 1, id);
  const int before = entries.Count();
  ReadEntries(query.Get(), entries);
  return entries.Count() - before == 1;
}

// Replaces the list's content with the newest entries that ended at or before the date. With ends
// at 10:00, 09:00 and 08:00, the date 09:00 and a limit of 1 give the one from 09:00. Entries that
// ended in the same second come highest UniqueID first.
void GQXLogDatabase::ReadEntriesEndedBefore(const GDateTime& date, int limit, GTable<GQXCLogHistory>& entries) {
  entries.RemoveAll();
  const std::string text = std::string("SELECT ") + kEntryColumns +
                           " FROM History_Log WHERE StoppedProcessing<=?1 ORDER BY StoppedProcessing DESC, "
                           "UniqueID DESC LIMIT ?2;";
  Statement query = PrepareStatement(text.c_str());
  if (!query) return;
  BindDate(query.Get(), 1, date);
  sqlite3_bind_int(query.Get(), 2, limit);
  ReadEntries(query.Get(), entries);
}

// Expects a statement that selects kEntryColumns with its parameters bound.
void GQXLogDatabase::ReadEntries(sqlite3_stmt* s, GTable<GQXCLogHistory>& entries) {
  while (sqlite3_step(s) == SQLITE_ROW) {
    GQXCLogHistory e;
    e.mUniqueID = sqlite3_column_int64(s, 0);
    e.mDatetime = ColumnDate(s, 1);
    e.mInputFileName = ColumnText(s, 2);
    e.mOutputFileName = ColumnText(s, 3);
    e.mHotFolderName = ColumnText(s, 4);
    e.mInputSubFolder = ColumnText(s, 5);
    e.mStartProcessing = ColumnDate(s, 6);
    e.mEndProcessing = ColumnDate(s, 7);
    e.mSecondsProcessing = sqlite3_column_int(s, 8);
    e.mPreflightStatus = ColumnMessage(s, 9);
    e.mNrCriticalFailures = sqlite3_column_int(s, 12);
    e.mNrFailures = sqlite3_column_int(s, 13);
    e.mNrErrors = sqlite3_column_int(s, 14);
    e.mNrWarnings = sqlite3_column_int(s, 15);
    e.mNrFixes = sqlite3_column_int(s, 16);
    e.mNrPages = sqlite3_column_int(s, 17);
    e.mTitle = ColumnText(s, 18);
    e.mAuthor = ColumnText(s, 19);
    e.mSubject = ColumnText(s, 20);
    e.mKeywords = ColumnText(s, 21);
    e.mCreator = ColumnText(s, 22);
    e.mProducer = ColumnText(s, 23);
    e.mMajorPDFVersion = sqlite3_column_int(s, 24);
    e.mMinorPDFVersion = sqlite3_column_int(s, 25);
    // Columns 10 and 11 are the stored counts. ReadPairs borrows other slots than the running
    // query, so that query keeps its place.
    if (sqlite3_column_int(s, 10) > 0) ReadPairs(e.mUniqueID, e, false);
    if (sqlite3_column_int(s, 11) > 0) ReadPairs(e.mUniqueID, e, true);
    entries.Append(e);
  }
}

// Appends the pairs in stored order. The flag chooses slot and text together, which keeps each
// slot tied to its one text; only the errors have a third column with the id.
void GQXLogDatabase::ReadPairs(int64_t id, GQXCLogHistory& entry, bool withIds) {
  Borrowed query(*this, withIds ? kReuseReadErrors : kReuseReadEvents, withIds ? kReadErrors : kReadEvents);
  if (!query) return;
  sqlite3_bind_int64(query.Get(), 1, id);
  while (sqlite3_step(query.Get()) == SQLITE_ROW) {
    GQXCLogHistory::MessagePair pair(ColumnMessage(query.Get(), 0), ColumnMessage(query.Get(), 1));
    if (withIds) {
      entry.mErrorsAndWarnings.Append(pair);
      entry.mErrorAndWarningsID.Append(sqlite3_column_int(query.Get(), 2));
    } else {
      entry.mSpecialEvents.Append(pair);
    }
  }
}

// Answers 0 when the query fails, as for an empty history.
int GQXLogDatabase::CountEntries() {
  Statement query = PrepareStatement("SELECT COUNT(*) FROM History_Log;");
  if (!query || sqlite3_step(query.Get()) != SQLITE_ROW) return 0;
  return sqlite3_column_int(query.Get(), 0);
}

// Fixed widths with leading zeros, as in 2024-03-05 07:08:09, make text order equal to time order.
// The date conditions and the sorting in the queries depend on that.
GString GQXLogDatabase::FormatHistoryDate(const GDateTime& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", date.GetYear(), date.GetMonth(), date.GetDay(),
                date.GetHour(), date.GetMinute(), date.GetSecond());
  return GString(text);
}

bool GQXLogDatabase::ParseHistoryDate(const GString& text, GDateTime& date) {
  const GBuffer bytes = text.ToUTF8();
  // Fourteen digits and five separators make 19 characters, which also keeps the fixed positions
  // below inside the buffer.
  if (bytes.Length() != 19) return false;
  // Reads a fixed number of digits: 07 gives 0 and then 0 * 10 + 7 = 7. A character that is no
  // digit fails the whole date.
  auto number = [&](int at, int digits, int& value) {
    value = 0;
    for (int i = 0; i < digits; ++i) {
      const char c = bytes.Data()[at + i];
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
    return true;
  };
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!number(0, 4, year) || !number(5, 2, month) || !number(8, 2, day) || !number(11, 2, hour) ||
      !number(14, 2, minute) || !number(17, 2, second))
    return false;
  // Set only when the six numbers were read, so a failed call leaves the caller's date as it was.
  date = GDateTime(day, month, year, hour, minute, second, true);
  return true;
}

GString GQXLogDatabase::GetJournalMode() {
  Statement pragma = PrepareStatement("PRAGMA journal_mode;");
  if (!pragma || sqlite3_step(pragma.Get()) != SQLITE_ROW) return GString();
  return ColumnText(pragma.Get(), 0);
}
