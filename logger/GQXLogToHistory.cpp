#include "logger/GQXLogToHistory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "base/debug/GQXCDebugStream.h"
#include "base/error/GErrorContext.h"
#include "base/error/GException.h"
#include "base/error/PWin32SystemException.h"
#include "base/file/GFileSystem.h"
#include "base/file/PPosixSupport.h"
#include "base/prefs/GPrefs.h"
#include "base/signal/GLibrarySignals.h"
#include "base/string/GString.h"
#include "common/job/GQXCLogHistory.h"
#include "common/log/GQXCLogSupport.h"
#include "common/message/GQXCDataString.h"
#include "logger/GQXLogClock.h"
#include "logger/GQXLogLegacyCode.h"
#include "logger/GQXLogMonitorCalls.h"
#include "logger/GQXLogSignals.h"
#include "server/GQXCDumpStream.h"

namespace {

const char kGroup[] = "HistoryPrefs";
const char kMaxDays[] = "MaxDays";
const char kLogFolder[] = "LogFolder";
const char kLastFullWrite[] = "LastFullWrite";
const char kDatabaseName[] = "history.db";
const char kWriteAheadName[] = "history.db-wal";

constexpr int kWinAccessDenied = 5;

// How often a history that could not be opened is tried again while entries keep coming.
constexpr std::chrono::seconds kOpenAgainAfter(5);

enum class Entry { kNone, kOwn, kForeign };

// The entry itself, not what a link leads to: only a plain file of the logger's own user is the
// logger's to move. The log folder may lie in a folder that other users can write.
Entry EntryAt(const GPathName& path) {
  struct stat status {};
  if (::lstat(PPosixNativeBytes(path).CStr(), &status) != 0) return Entry::kNone;
  return S_ISREG(status.st_mode) && status.st_uid == ::geteuid() ? Entry::kOwn : Entry::kForeign;
}

// A link, a FIFO or another user's file under the history's name stays where it is: the central
// log names it for the operator.
void LogLeftInPlace(const GPathName& entry) {
  GQXCDataString message;
  {
    GErrorContext::Scope scope(entry);
    const PWin32SystemException denied(kWinAccessDenied);
    GQXCLogSupport::ExceptionToDataString(denied, GString("GQXLogToHistory::ChangeFolder"), message);
  }
  GQXLogPostEvent(message);
}

GString PointerText(const void* pointer) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", pointer);
  return GString(text);
}

}  // namespace

GDateTime GQXLogToHistory::FinishedDate() { return GDateTime(1, 1, 1900, 0, 0, 0, true); }

GQXLogToHistory::GQXLogToHistory()
    : mMaxDaysHistory(-1), mLastCleanUp(GQXLogClock::GetNow()), mLastFullWrite(GQXLogClock::GetNow()) {
  const GBuffer group(kGroup);
  if (GPrefs::Contains(group, GBuffer(kMaxDays))) mMaxDaysHistory = GPrefs::GetInteger(group, GBuffer(kMaxDays));
  if (GPrefs::Contains(group, GBuffer(kLogFolder))) mFolder = GPathName(GPrefs::GetString(group, GBuffer(kLogFolder)));
  if (GPrefs::Contains(group, GBuffer(kLastFullWrite))) {
    GDateTime date;
    if (date.ParsePdfDate(GPrefs::GetString(group, GBuffer(kLastFullWrite)).ToUTF8()) != 0) mLastFullWrite = date;
  }
  if (!mFolder.IsEmpty()) {
    mLastOpen = std::chrono::steady_clock::now();
    mDatabase.Open(GPathName(mFolder, GString(kDatabaseName)));
    if (GQXLogLegacyCode::HasLegacyHistory(mFolder)) {
      mImport.reset(new GQXLogLegacyCode::HistoryLog(mFolder, [this](const GQXCLogHistory& entry) { Log(entry); }));
      mImport->Start();
    }
  }
  GReceiver<GEmptyMessage>::Subscribe(kRepeaterSignal);
}

GQXLogToHistory::~GQXLogToHistory() {
  if (mImport) mImport->RequestStop();
  UnsubscribeAll();
  mDatabase.Close();
}

bool GQXLogToHistory::Log(const GQXCLogHistory& entry) {
  const int64_t id = Store(entry);
  if (id <= 0) return false;
  Push(id);
  return true;
}

int64_t GQXLogToHistory::Store(const GQXCLogHistory& entry) {
  OpenAgainIfDue();
  if (mDatabase.HasIdenticalEntry(entry)) return 0;
  return mDatabase.AddToDatabase(entry);
}

void GQXLogToHistory::Push(int64_t id) {
  GTable<GBuffer> running;
  GQXLogMonitorCalls::GetRunningMonitors(running);
  for (int i = 0; i < mInstanceIDs.Count();) {
    bool found = false;
    for (int j = 0; j < running.Count() && !found; ++j) found = running[j] == mInstanceIDs[i];
    if (!found) {
      mInstanceIDs.RemoveAt(i);
      continue;
    }
    GTable<GQXCLogHistory> stored;
    if (mDatabase.ReadEntry(id, stored) && stored.Count() == 1) GQXLogMonitorCalls::AddLogs(mInstanceIDs[i], stored, 0, 1);
    ++i;
  }
}

void GQXLogToHistory::Subscribe(const GBuffer& instanceID) {
  bool listed = false;
  for (int i = 0; i < mInstanceIDs.Count() && !listed; ++i) listed = mInstanceIDs[i] == instanceID;
  if (!listed) mInstanceIDs.Append(instanceID);
  const GDateTime now = GQXLogClock::GetNow();
  for (auto& pending : mHistoryToSend) {
    if (pending.first == instanceID) {
      pending.second = now;
      return;
    }
  }
  mHistoryToSend.emplace_back(instanceID, now);
}

void GQXLogToHistory::Unsubscribe(const GBuffer& instanceID) {
  for (int i = 0; i < mInstanceIDs.Count(); ++i) {
    if (mInstanceIDs[i] == instanceID) {
      mInstanceIDs.RemoveAt(i);
      return;
    }
  }
}

void GQXLogToHistory::RemoveLogs(const GTable<int64_t>& ids) {
  // Deleted first: a monitor is told only of entries that are really gone.
  if (mDatabase.RemoveFromHistory(ids)) SendRemovals(ids);
}

void GQXLogToHistory::SendRemovals(const GTable<int64_t>& ids) {
  if (ids.Count() == 0) return;
  for (int i = 0; i < mInstanceIDs.Count(); ++i) {
    GQXLogMonitorCalls::RemoveLogs(mInstanceIDs[i], ids, "Error during GQXLogToHistory::SendSoapMessageToRemoveLogs");
  }
}

int GQXLogToHistory::CountEntries() { return mDatabase.CountEntries(); }

void GQXLogToHistory::Receive(int number, GEmptyMessage&) {
  if (number != kRepeaterSignal) return;
  for (size_t i = 0; i < mHistoryToSend.size();) {
    const GBuffer id = mHistoryToSend[i].first;
    const GDateTime next = SendHistoryPage(id, mHistoryToSend[i].second, kPageSize);
    if (next == FinishedDate()) {
      mHistoryToSend.erase(mHistoryToSend.begin() + static_cast<long>(i));
    } else {
      mHistoryToSend[i].second = next;
      ++i;
    }
  }
  const GDateTime now = GQXLogClock::GetNow();
  if (std::fabs(now.SecondsBetween(mLastCleanUp)) > kCleanUpSeconds && mMaxDaysHistory != -1) {
    RemoveOlderThan(mMaxDaysHistory);
    mLastCleanUp = now;
  }
}

GDateTime GQXLogToHistory::SendHistoryPage(const GBuffer& instanceID, const GDateTime& date, int pageSize,
                                           int maxPage) {
  GDateTime next = FinishedDate();
  GTable<GQXCLogHistory> entries;
  mDatabase.ReadEntriesEndedBefore(date, pageSize, entries);
  if (entries.Count() < pageSize) {
    GQXLogMonitorCalls::AddLogs(instanceID, entries, 0, entries.Count());
    return next;
  }
  int limit = pageSize;
  while (entries.Count() == limit && entries[0].mEndProcessing == entries.Last().mEndProcessing && limit < maxPage) {
    limit = limit * 2 > maxPage ? maxPage : limit * 2;
    mDatabase.ReadEntriesEndedBefore(date, limit, entries);
  }
  int count = entries.Count();
  if (count < limit) {
    next = FinishedDate();
  } else if (entries[0].mEndProcessing == entries.Last().mEndProcessing) {
    // So many entries share one end time that no page holds them all: they go out whole, and
    // the next page starts a second before them, so that paging moves on instead of sending the
    // same page on every tick.
    next = entries.Last().mEndProcessing;
    next.SetFields(next.GetDay(), next.GetMonth(), next.GetYear(), next.GetHour(), next.GetMinute(),
                   next.GetSecond() - 1, true);
  } else {
    // The entries of the last end time go with the next page, which starts at that time: none
    // is sent twice and none is skipped.
    next = entries.Last().mEndProcessing;
    while (count > 0 && entries[count - 1].mEndProcessing == next) --count;
  }
  for (int first = 0; first < count; first += pageSize) {
    const int chunk = count - first < pageSize ? count - first : pageSize;
    GQXLogMonitorCalls::AddLogs(instanceID, entries, first, chunk);
  }
  return next;
}

void GQXLogToHistory::RemoveOlderThan(int days) {
  GDateTime cutOff = GQXLogClock::GetNow();
  cutOff.AddDays(-days);
  GTable<int64_t> ids;
  mDatabase.RemoveIfOlder(cutOff, ids);
  SendRemovals(ids);
}

void GQXLogToHistory::ChangeMaxDays(int days) {
  GQXCDebugStream::Get() << "Change Max log days to " << days << "\n";
  if (days < 0) return;
  if (mMaxDaysHistory != -1 && days == mMaxDaysHistory) return;
  if (mMaxDaysHistory == -1 || days < mMaxDaysHistory) RemoveOlderThan(days);
  mMaxDaysHistory = days;
  SavePreferences(kMaxDays);
}

// A history that could not be opened (its disk full, its folder not there yet) is tried again
// when entries come: their sender keeps each refused one and sends it again, so none is lost
// meanwhile and the history takes them as soon as it can. Not on every entry: each failed open
// posts that the history is unavailable.
void GQXLogToHistory::OpenAgainIfDue() {
  if (mDatabase.IsInitialised() || mFolder.IsEmpty()) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - mLastOpen < kOpenAgainAfter) return;
  mLastOpen = now;
  const GPathName target(mFolder, GString(kDatabaseName));
  if (EntryAt(target) == Entry::kForeign) {
    LogLeftInPlace(target);
    return;
  }
  mDatabase.Open(target);
}

void GQXLogToHistory::ChangeFolder(const GPathName& folder) {
  GQXCDebugStream::Get() << "Change folder from " << mFolder << " to " << folder << "\n";
  if (folder.Compare(mFolder)) {
    OpenAgainIfDue();
    return;
  }
  try {
    const GPathName target(folder, GString(kDatabaseName));
    GCreateFolder(folder);
    const Entry there = EntryAt(target);
    if (there == Entry::kForeign) {
      // The history stays where it is rather than open what another user put there.
      LogLeftInPlace(target);
      return;
    }
    if (there == Entry::kOwn) {
      GPathName aside;
      GMakeUniquePath(GPathName(folder, GString("OldHistory_XXXXX")), false, aside);
      MoveDatabase(folder, aside);
    }
    mDatabase.Close();
    if (!mFolder.IsEmpty()) MoveDatabase(mFolder, folder);
    mLastOpen = std::chrono::steady_clock::now();
    mDatabase.Open(target);
    mFolder = folder;
    SavePreferences(kLogFolder);
  } catch (const GException& exception) {
    GQXCDataString message;
    GQXCLogSupport::ExceptionToDataString(exception, GString("GQXLogToHistory::ChangeFolder"), message);
    GQXLogPostEvent(message);
  }
}

// The database file with its write-ahead log, which a closed database leaves behind only when
// something else still had the file open: the rows in it belong to that file and to no other.
// Only the logger's own files move; a foreign one is left in place and named, and the history goes
// on in a new file. What was moved is looked at again where it landed, in case it was swapped
// between the look and the move, and goes back if it is not the logger's own.
void GQXLogToHistory::MoveDatabase(const GPathName& from, const GPathName& to) {
  const GPathName file(from, GString(kDatabaseName));
  const Entry database = EntryAt(file);
  if (database == Entry::kNone) return;
  if (database == Entry::kForeign) {
    LogLeftInPlace(file);
    return;
  }
  for (const char* name : {kWriteAheadName, kDatabaseName}) {
    const GPathName source(from, GString(name));
    const Entry entry = EntryAt(source);
    if (entry == Entry::kNone) continue;
    if (entry == Entry::kForeign) {
      LogLeftInPlace(source);
      continue;
    }
    GMove(source, to, false);
    const GPathName landed(to, GString(name));
    if (EntryAt(landed) == Entry::kForeign) {
      GMove(landed, from, false);
      LogLeftInPlace(source);
    }
  }
}

void GQXLogToHistory::SavePreferences(const char* key) {
  try {
    const GBuffer group(kGroup);
    if (GString(key) == GString(kMaxDays)) {
      GPrefs::SetString(GPrefs::kSystemLevel, group, GBuffer(kMaxDays), GString(mMaxDaysHistory));
    } else {
      GPrefs::SetString(GPrefs::kSystemLevel, group, GBuffer(kLogFolder), mFolder.GetInternalString());
    }
    GPrefs::FlushAll();
  } catch (const GException& exception) {
    GQXCDebugStream::Get() << "GQXLogToHistory: preferences not saved: " << exception << "\n";
  }
}

void GQXLogToHistory::PrintStatus(GQXCDumpStream& out) const {
  out << "--------------- GQXLogToHistory --------------- \n";
  out << "Address = " << PointerText(this) << "\n";
  out << "mFolder = " << mFolder.GetInternalString() << "\n";
  out << "mMaxDaysHistory = " << mMaxDaysHistory << "\n";
  out << "mDatabase " << (mDatabase.IsInitialised() ? "is initialised" : "is not initialised") << "\n";
  out << "mInstanceIDs = \n";
  for (int i = 0; i < mInstanceIDs.Count(); ++i) {
    out << "\t" << GString::FromUTF8(mInstanceIDs[i].Data(), mInstanceIDs[i].Length()) << "\n";
  }
  out << "mLastFullWrite = " << GQXLogDatabase::FormatHistoryDate(mLastFullWrite) << "\n";
  out << "--------------- end GQXLogToHistory --------------- \n";
}
