/*
 * Keeps special events in memory and mirrors them to a size-limited set of text files. Log is the
 * way in: an event waits until folder and age are both known, is dropped if it repeats one in
 * mHistory, and otherwise joins mHistory and mUnwritten, from which WriteUnwritten appends it to
 * the current file. WriteEventsTo rebuilds the files from mHistory, and ReadEventsFrom rebuilds
 * mHistory from the files. The first call that completes the settings must read the old files
 * before it logs the waiting events. File errors end in the debug stream, not with the caller.
 */
#include "logger/GQXLogToFile.h"

#include <cmath>
#include <cstdio>

#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/error/PWin32SystemException.h"
#include "base/file/GFileAppend.h"
#include "base/file/GFileSystem.h"
#include "base/locale/GLocalization.h"
#include "base/prefs/GPrefs.h"
#include "base/stream/GBufferWriter.h"
#include "base/stream/GFileInputStream.h"
#include "base/stream/GFileOutputStream.h"
#include "base/stream/GStringInputStream.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "common/job/GQXCLogHistory.h"
#include "common/log/GQXCLogBackupFiles.h"
#include "common/log/GQXCLogSupport.h"
#include "logger/GQXLogClock.h"
#include "logger/GQXLogDatabase.h"
#include "logger/GQXLogMonitorCalls.h"
#include "logger/GQXLogRecordReader.h"
#include "server/GQXCDumpStream.h"

namespace {

const char kGroup[] = "EventPrefs";
const char kLogFolder[] = "LogFolder";
const char kMaxDays[] = "MaxDays";
const char kLastFullWrite[] = "LastFullWrite";
const char kMaxSize[] = "MaxSize";
const char kFileName[] = "error.log";
constexpr int kAlreadyExists = 183;
// An event file is written by the logger itself in records of a few hundred bytes; a file far
// beyond the roll-over size is not read whole.
constexpr int64_t kMaxReadBytes = 64 * 1048576;

GPathName EventFile(const GPathName& folder) { return GPathName(folder, GString(kFileName)); }

GString NumberedName(int number) {
  GString leaf(kFileName);
  leaf += GString(".");
  leaf += GString(number);
  return leaf;
}

GString PointerText(const void* pointer) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", pointer);
  return GString(text);
}

// The message's text in English, whatever the logger's language is.
GString EnglishText(const GQXCDataString& message) {
  GString previous;
  GLocalization::GetCurrentLanguageCode(previous);
  // The language is a setting of the whole process, so it is switched only when needed and put
  // back once the text is fetched.
  const bool switched = !(previous == GString(GLocalization::kDefault));
  if (switched) GLocalization::SetLanguage(GString(GLocalization::kDefault));
  GString text;
  message.GetReadableString(text);
  if (switched) GLocalization::SetLanguage(previous);
  return text;
}

// Renames the file to error.log.N, N the smallest number free, never replacing one.
void RollOver(const GPathName& file) {
  for (int number = 0;; ++number) {
    // Each try starts from the original path again. With error.log.0 and error.log.1 present, the
    // first two renames fail as already existing and the third gives error.log.2.
    GPathName path = file;
    try {
      GRename(path, NumberedName(number));
      GQXCDebugStream::Get() << "Renamed logfile to " << path << "\n";
      return;
    } catch (const PWin32SystemException& e) {
      // Only a taken name leads to the next number; any other error would repeat for every number,
      // so it goes to the caller and ends the loop.
      if (e.GetWin32Error() != kAlreadyExists) throw;
    }
  }
}

}  // namespace

GQXLogToFile::GQXLogToFile(int64_t maxSize)
    : mFolderInit(false),
      mMaxDaysInit(false),
      mMaxDaysHistory(0),
      mMaxSize(maxSize),
      mLastFullWrite(GQXLogClock::GetNow()) {
  const GBuffer group(kGroup);
  if (GPrefs::Contains(group, GBuffer(kMaxDays))) {
    mMaxDaysHistory = GPrefs::GetInteger(group, GBuffer(kMaxDays));
    mMaxDaysInit = true;
  }
  if (GPrefs::Contains(group, GBuffer(kLogFolder))) {
    mFolder = GPathName(GPrefs::GetString(group, GBuffer(kLogFolder)));
    mFolderInit = true;
  }
  if (GPrefs::Contains(group, GBuffer(kLastFullWrite))) {
    GDateTime date;
    if (date.ParsePdfDate(GPrefs::GetString(group, GBuffer(kLastFullWrite)).ToUTF8()) != 0) mLastFullWrite = date;
  }
  // A stored size takes precedence over the constructor's argument.
  if (GPrefs::Contains(group, GBuffer(kMaxSize))) mMaxSize = GPrefs::GetInteger(group, GBuffer(kMaxSize));
  // Comes last because reading needs the folder and the age; with either missing it returns at
  // once, and ChangeFolder or ChangeCleaningParameters does the reading later.
  ReadEventsFrom(mFolder);
}

GQXLogToFile::~GQXLogToFile() {
  // One last try at the event file, so that only what still fails goes to the back-up files.
  if (mUnwritten.Count() > 0) WriteUnwritten();
  GTable<GQXCLogMessage> left;
  left.CopyFrom(mUnwritten);
  for (int i = 0; i < mWaiting.Count(); ++i) left.Append(mWaiting[i]);
  int kept = 0;
  for (int i = 0; i < left.Count(); ++i) {
    // Each event has its own try, so one that cannot be stored does not take the rest with it.
    try {
      GQXCLogBackupFiles::Store(left[i].mMessage);
      ++kept;
    } catch (const GException& exception) {
      GQXCDebugStream::Get() << "GQXLogToFile: an event not written is lost: " << exception << "\n";
    }
  }
  if (kept > 0) GQXCDebugStream::Get() << "GQXLogToFile: " << kept << " events left in back-up files\n";
}

bool GQXLogToFile::IsSameEvent(const GQXCLogMessage& a, const GQXCLogMessage& b) {
  // The order of the two dates does not matter, and exactly 60 seconds apart counts as two events.
  // Dropped repetitions are not remembered, so the window runs from the last one kept: of the same
  // message at 0, 40 and 80 seconds, the second is dropped and the third recorded.
  return a.mMessage.Equals(b.mMessage) && std::fabs(a.mDateTime.SecondsBetween(b.mDateTime)) < kSameEventSeconds;
}

bool GQXLogToFile::IsKnown(const GQXCLogMessage& event) const {
  // Starts with the newest event, where a repetition is most likely; a new message costs a walk
  // through the whole history.
  for (int i = mHistory.Count() - 1; i >= 0; --i) {
    if (IsSameEvent(mHistory[i], event)) return true;
  }
  return false;
}

bool GQXLogToFile::IsTooOld(const GQXCLogMessage& event, const GDateTime& now) const {
  const int64_t days = now.DaysBetween(event.mDateTime);
  // The distance counts in both directions, so an event dated far in the future goes too. With a
  // maximum of 30, an event 30 days away stays and one 31 days away is dropped.
  return (days < 0 ? -days : days) > mMaxDaysHistory;
}

GBuffer GQXLogToFile::FormatRecord(const GQXCLogMessage& event) {
  GBuffer record = GQXLogDatabase::FormatHistoryDate(event.mDateTime).ToUTF8();
  record.AppendChar(' ');
  {
    GBufferWriter out(record);
    GQXCLogSupport::WriteDataString(event.mMessage, out);
  }
  const GBuffer english = EnglishText(event.mMessage).ToUTF8();
  record.AppendChar('\t');
  // Counts UTF-8 bytes, not characters, and lets the reader take the text whole even if it holds a
  // tab or CR. "Disk full" is stored as tab, 9, tab, Disk full, CR.
  record += GBuffer(english.Length());
  record.AppendChar('\t');
  record.Append(english.Data(), english.Length());
  record.AppendChar('\r');
  return record;
}

bool GQXLogToFile::Log(const GQXCLogMessage& event) {
  GQXCDebugStream::Get() << "GQXLogToFile::Log";
  if (!IsReady()) {
    // Kept until the engine has sent the folder and the age: a special event of the start-up
    // must not be lost for want of them.
    if (mWaiting.Count() < kMaxWaitingEvents) mWaiting.Append(event);
    // False here also covers an event that was kept in mWaiting and will be logged later.
    return false;
  }
  GQXCDebugStream::Get() << "Prefs ok. ";
  if (IsKnown(event)) {
    GQXCDebugStream::Get() << "-";
    return false;
  }
  GQXCDebugStream::Get() << "Needs to log. ";
  mHistory.Append(event);
  // The event pushed out loses only its pending append; it is still in mHistory, so the next full
  // rewrite puts it in the files unless it is too old by then.
  if (mUnwritten.Count() >= kMaxUnwrittenEvents) mUnwritten.RemoveAt(0);
  mUnwritten.Append(event);
  WriteUnwritten();
  const GDateTime now = GQXLogClock::GetNow();
  const int64_t days = now.DaysBetween(mLastFullWrite);
  // A difference of one day is not enough, two are. If the rewrite fails, mLastFullWrite stays as
  // it is and the next new event tries again.
  if ((days < 0 ? -days : days) > 1) WriteEventsTo(mFolder);
  return true;
}

void GQXLogToFile::WriteUnwritten() {
  int written = 0;
  try {
    const GPathName file = EventFile(mFolder);
    if (!GFileExists(file)) GCreateFolder(mFolder);
    while (written < mUnwritten.Count()) {
      // One append per record: the file never holds a torn record, and a record the disk had
      // no room for stays here, in order, until it has.
      const int64_t size = GAppendRecord(mFolder, GString(kFileName), FormatRecord(mUnwritten[written]));
      // Counted before the roll-over: if the rename throws, the record just appended still leaves
      // mUnwritten and is not written twice.
      ++written;
      if (size > mMaxSize) {
        GQXCDebugStream::Get() << "File too big, starting new file. ";
        RollOver(file);
      }
    }
  } catch (const GException& exception) {
    GQXCDebugStream::Get() << "GQXLogToFile::Log: " << exception << "\n";
  }
  if (written == 0) return;
  // Only the records appended are taken off the front; the rest keep their order for the next
  // call.
  GTable<GQXCLogMessage> left;
  for (int i = written; i < mUnwritten.Count(); ++i) left.Append(mUnwritten[i]);
  mUnwritten.RemoveAll();
  mUnwritten.CopyFrom(left);
}

void GQXLogToFile::LogWaitingEvents() {
  GTable<GQXCLogMessage> waiting;
  // Copied and emptied first, because Log itself may append to mWaiting. Repetitions among the
  // waiting events are filtered only now, by Log.
  waiting.CopyFrom(mWaiting);
  mWaiting.RemoveAll();
  for (int i = 0; i < waiting.Count(); ++i) Log(waiting[i]);
}

bool GQXLogToFile::WriteEventsTo(const GPathName& folder) {
  GQXCDebugStream::Get() << "GQXLogToFile::WriteEventsTo: Writing to file " << EventFile(folder) << "\n";
  const GDateTime now = GQXLogClock::GetNow();
  // Runs backwards so that a removal does not shift the entries still to be checked. The old
  // events leave memory even if writing fails afterwards.
  for (int i = mHistory.Count() - 1; i >= 0; --i) {
    if (IsTooOld(mHistory[i], now)) mHistory.RemoveAt(i);
  }
  try {
    // Each file is put in place whole, numbered ones first, so that a crash in the middle leaves
    // the old files or the new ones, never a half-written one; numbered files beyond the new ones
    // are removed last.
    GTable<GBuffer> files;
    GBuffer current;
    for (int i = 0; i < mHistory.Count(); ++i) {
      current += FormatRecord(mHistory[i]);
      // A file is closed after the record that takes it over the limit, as in WriteUnwritten. With
      // a limit of 100 and four records of 40 bytes, three (120 bytes) go to error.log.0 and the
      // fourth to error.log.
      if (current.Length() > mMaxSize) {
        files.Append(current);
        current = GBuffer();
      }
    }
    GCreateFolder(folder);
    for (int i = 0; i < files.Count(); ++i) GWriteFileAtomically(folder, NumberedName(i), files[i], true);
    GWriteFileAtomically(folder, GString(kFileName), current, true);
    // Starts at the first number not just written, so two new numbered files make it begin with
    // error.log.2, and stops at the first number with nothing to delete.
    for (int number = files.Count();; ++number) {
      if (!GDeleteFile(GPathName(folder, NumberedName(number)))) break;
    }
  } catch (const GException& exception) {
    GQXCDebugStream::Get() << "GQXLogToFile::WriteEventsTo: " << exception << "\n";
    return false;
  }
  // Log puts each event in mHistory before mUnwritten, so the rewrite has covered the pending
  // records; appending them as well would double them.
  mUnwritten.RemoveAll();
  mLastFullWrite = now;
  GString text;
  now.ToPdfDateString(text);
  SaveValue(kLastFullWrite, text);
  return true;
}

void GQXLogToFile::RemoveLogFiles(const GPathName& folder) {
  try {
    GQXCDebugStream::Get() << "Removing " << EventFile(folder) << "\n";
    GDeleteFile(EventFile(folder));
    for (int number = 0;; ++number) {
      const GPathName file(folder, NumberedName(number));
      // The numbers are taken to run without a gap, so the first missing one ends the removal.
      if (!GFileExists(file)) break;
      GQXCDebugStream::Get() << "Removing " << file << "\n";
      GDeleteFile(file);
    }
  } catch (const GException& exception) {
    GQXCDebugStream::Get() << "GQXLogToFile::RemoveLogFiles: " << exception << "\n";
  }
}

// Replaces the events in memory with those of the files. Numbered files are read upwards and
// error.log last, which keeps mHistory oldest first as FirstEventSince needs. False means only
// that folder or age is unknown; after a read error, what was read so far stays.
bool GQXLogToFile::ReadEventsFrom(const GPathName& folder) {
  if (!IsReady()) return false;
  GQXCDebugStream::Get() << "GQXLogToFile::ReadEventsFrom: Started reading events from Folder " << folder << "\n";
  mHistory.RemoveAll();
  try {
    for (int number = 0;; ++number) {
      const GPathName file(folder, NumberedName(number));
      if (!GFileExists(file)) break;
      ReadEventsFromFile(file);
    }
    const GPathName current = EventFile(folder);
    if (GFileExists(current)) ReadEventsFromFile(current);
  } catch (const GException& exception) {
    GQXCDebugStream::Get() << "GQXLogToFile::ReadEventsFrom: " << exception << "\n";
  }
  return true;
}

bool GQXLogToFile::ReadEventsFromFile(const GPathName& path) {
  GQXCDebugStream::Get() << "GQXLogToFile::ReadEventsFromFile: Started reading events from file " << path << "\n";
  GBuffer bytes;
  try {
    GFileInputStream file(path);
    // An oversized file is passed over but still counts as handled, so the caller goes on with the
    // next one.
    if (file.GetSize() > kMaxReadBytes) return true;
    GBuffer chunk;
    while (file.Read(chunk, 65536) > 0) bytes += chunk;
  } catch (const GException& exception) {
    GQXCDebugStream::Get() << "GQXLogToFile::ReadEventsFromFile: " << exception << "\n";
    return true;
  }
  const GDateTime now = GQXLogClock::GetNow();
  GStringInputStream in(bytes);
  GQXCTokenizer::SkipWhiteSpace(in);
  while (!GQXLogRecordReader::AtEnd(in)) {
    GQXLogRecordReader r(in);
    GQXCLogMessage event;
    int length = 0;
    GBuffer text;
    // Follows the field order of FormatRecord. The length must be read before the bytes it counts;
    // the English text is read only to get past it, since the stored message is what is kept.
    if (r.Date(event.mDateTime) && r.Message(event.mMessage) && r.Number(length) && r.Char('\t') &&
        r.Bytes(length, text) && r.Char('\r')) {
      r.Keep();
      if (IsTooOld(event, now) || IsKnown(event)) {
        GQXCDebugStream::Get() << "-";
      } else {
        GQXCDebugStream::Get() << "+";
        mHistory.Append(event);
      }
    } else {
      // After a record that does not parse, reading goes back to its start, skips one token and
      // tries again, so damage in one place does not cost the records behind it.
      r.GiveBack();
      GQXCDebugStream::Get() << "!";
      GQXLogRecordReader::SkipToken(in);
    }
    GQXCTokenizer::SkipWhiteSpace(in);
  }
  return true;
}

void GQXLogToFile::ChangeFolder(const GPathName& folder) {
  GQXCDebugStream::Get() << "GQXLogToFile::ChangeFolder: from " << mFolder << " to " << folder << "\n";
  if (mFolderInit && folder.Compare(mFolder)) return;
  SaveValue(kLogFolder, folder.GetInternalString());
  // Copied before mFolder changes, since the files there are removed afterwards, and only if the
  // new folder was written.
  const GPathName old = mFolder;
  mFolder = folder;
  if (mFolderInit) {
    if (WriteEventsTo(folder)) RemoveLogFiles(old);
  } else {
    GQXCDebugStream::Get() << "First time folder init\n";
    mFolderInit = true;
    // Without the age, reading would have no limit to judge old events by, so it is left to
    // ChangeCleaningParameters.
    if (mMaxDaysInit) ReadEventsFrom(folder);
  }
  // Follows the reading, which clears mHistory: the waiting events are then checked against those
  // from the files and placed after them.
  if (IsReady()) LogWaitingEvents();
}

void GQXLogToFile::ChangeCleaningParameters(int days) {
  GQXCDebugStream::Get() << "GQXLogToFile::ChangeCleaningParameters to " << days << "\n";
  if (mMaxDaysInit && days == mMaxDaysHistory) return;
  mMaxDaysHistory = days;
  SaveValue(kMaxDays, GString(days));
  // A later change of age does not touch the events at once; it takes effect at the next full
  // rewrite or read.
  if (mMaxDaysInit) return;
  mMaxDaysInit = true;
  if (mFolderInit) ReadEventsFrom(mFolder);
  if (IsReady()) LogWaitingEvents();
}

GDateTime GQXLogToFile::GetLastEventDate() const {
  if (mHistory.Count() > 0) return mHistory[mHistory.Count() - 1].mDateTime;
  GDateTime date;
  GQXCLogHistory::SetDateToJanuary1980(date);
  date.AddDays(-1);
  return date;
}

// Walks back from the newest event and stops at the first older one, so it relies on mHistory
// being in date order. For events of days 1, 3 and 5 and a date of day 3 it returns 1; an event of
// exactly that date is included.
int GQXLogToFile::FirstEventSince(const GDateTime& since) const {
  int first = mHistory.Count();
  while (first > 0 && mHistory[first - 1].mDateTime.Compare(since) >= 0) --first;
  return first;
}

void GQXLogToFile::SendEventHistory(const GBuffer& instanceID, const GDateTime& since) const {
  GQXCDebugStream::Get() << "GQXLogToFile sending event History to UI\n";
  GQXLogMonitorCalls::UpdateEvents(instanceID, mHistory, FirstEventSince(since));
}

void GQXLogToFile::SaveValue(const char* key, const GString& value) {
  try {
    GPrefs::SetString(GPrefs::kSystemLevel, GBuffer(kGroup), GBuffer(key), value);
    // Flushed at once so that the next start finds the value. If saving fails, the new setting
    // still holds for this run.
    GPrefs::FlushAll();
  } catch (const GException& exception) {
    GQXCDebugStream::Get() << "GQXLogToFile: preferences not saved: " << exception << "\n";
  }
}

void GQXLogToFile::PrintStatus(GQXCDumpStream& out) const {
  out << "--------------- GQXLogToFile --------------- \n";
  out << "Address = " << PointerText(this) << "\n";
  out << "mFolderInit = " << (mFolderInit ? "true" : "false") << "\n";
  out << "mMaxDaysInit = " << (mMaxDaysInit ? "true" : "false") << "\n";
  out << "mFolder = " << mFolder.GetInternalString() << "\n";
  out << "mMaxDaysHistory = " << mMaxDaysHistory << "\n";
  out << "mMaxSize = " << static_cast<long long>(mMaxSize) << "\n";
  out << "mLastFullWrite = " << GQXLogDatabase::FormatHistoryDate(mLastFullWrite) << "\n";
  out << "mHistory = \n";
  // Lists the recorded events only; those in mWaiting and mUnwritten are not shown as such.
  for (int i = 0; i < mHistory.Count(); ++i) {
    out << "\t" << GQXLogDatabase::FormatHistoryDate(mHistory[i].mDateTime) << " - " << mHistory[i].mMessage.ToString()
        << "\n";
  }
  out << "--------------- end GQXLogToFile --------------- \n";
}
