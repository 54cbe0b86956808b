/*
 * Imports the text history files of a folder on a thread of its own and renames them once their
 * entries are handed over. Run goes through three stages: ReadFolder parses the files into
 * mEntries and notes the readable ones in mFilesRead, HandOver passes the entries to the callback
 * under the process lock, and MarkOriginalConverted renames what mFilesRead lists. Renaming comes
 * last, so that an import cut short during delivery finds its files again at the next start. Two
 * atomics link the thread to its owner: mStopRequested is polled while reading and handing over,
 * and mFinished tells RequestStop that Run is over.
 */
#include "logger/GQXLogLegacyCode.h"

#include <chrono>
#include <thread>

#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/error/PWin32SystemException.h"
#include "base/file/GFileSystem.h"
#include "base/stream/GFileInputStream.h"
#include "base/stream/GStringInputStream.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/thread/GCriticalSection.h"
#include "base/thread/GStartThread.h"
#include "base/time/GDateTime.h"
#include "common/log/GQXCLogSupport.h"
#include "common/log/GQXCTokenizer.h"
#include "logger/GQXLogRecordReader.h"
#include "server/GQXCMainLoop.h"

namespace {

// The Win32 error by which MarkOriginalConverted sees that a target name is taken and tries the
// next number.
constexpr int kAlreadyExists = 183;
// A history file of the earlier format is text written by the server itself; anything larger is
// not read whole.
constexpr int64_t kMaxFileBytes = 256 * 1048576;

// Reads a count and then two messages per pair, so a count of 2 takes four messages. On false the
// table may hold the pairs read so far; ReadEntry then fails and ReadFile drops the whole entry.
bool ReadPairs(GQXLogRecordReader& reader, GTable<GQXCLogHistory::MessagePair>& pairs) {
  int32_t count = 0;
  if (!reader.Integer(count) || count < 0) return false;
  for (int32_t i = 0; i < count; ++i) {
    GQXCDataString first;
    GQXCDataString second;
    if (!reader.Message(first) || !reader.Message(second)) return false;
    pairs.Append(GQXCLogHistory::MessagePair(first, second));
  }
  return true;
}

// The thread works on a bare pointer, so the HistoryLog must outlive Run.
void ThreadEntry(void* argument) { static_cast<GQXLogLegacyCode::HistoryLog*>(argument)->Run(); }

}  // namespace

namespace GQXLogLegacyCode {

// Only the unnumbered file counts: a folder with just history.log.0 gives false, and Run imports
// nothing. A GException from the lookup also reads as no history.
bool HasLegacyHistory(const GPathName& folder) {
  if (folder.IsEmpty()) return false;
  try {
    return GFileExists(GPathName(folder, GString("history.log")));
  } catch (const GException&) {
    return false;
  }
}

HistoryLog::HistoryLog(const GPathName& folder, Deliver deliver)
    : mFolder(folder), mDeliver(std::move(deliver)), mStopRequested(false), mFinished(false) {}

void HistoryLog::Start() { GStartThread(&ThreadEntry, this); }

void HistoryLog::Run() {
  try {
    if (HasLegacyHistory(mFolder) && ReadFolder()) {
      if (HandOver()) MarkOriginalConverted();
    }
  } catch (const GException& exception) {
    GQXCDebugStream::Get() << "GQXLogLegacyCode::HistoryLog::Run: " << exception << "\n";
  }
  // Set after the try block, so that a GException ends the wait in RequestStop too. Run touches no
  // member after this, since the owner may destroy the object once it sees true.
  mFinished.store(true);
}

// Needs a Run that has been started, as nothing else sets mFinished.
void HistoryLog::RequestStop() {
  mStopRequested.store(true);
  while (!mFinished.load()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

bool HistoryLog::ReadFolder() {
  GQXCDebugStream::Get() << "Started reading history from Folder " << mFolder << "\n";
  mEntries.RemoveAll();
  // Numbers are tried from 0 until one is absent: with .0, .1 and .3 in the folder, .3 is not
  // read.
  for (int number = 0;; ++number) {
    GString leaf("history.log.");
    leaf += GString(number);
    GPathName candidate(mFolder, leaf);
    if (!GFileExists(candidate)) break;
    if (mStopRequested.load()) return false;
    if (ReadFile(candidate)) mFilesRead.Append(candidate);
    GQXCDebugStream::Get() << " -- File " << candidate << " has been read.\n";
  }
  GPathName current(mFolder, GString("history.log"));
  if (GFileExists(current)) {
    if (mStopRequested.load()) return false;
    if (ReadFile(current)) mFilesRead.Append(current);
  }
  return true;
}

bool HistoryLog::ReadFile(const GPathName& path) {
  GQXCDebugStream::Get() << "Started reading history from file " << path << "\n";
  try {
    GBuffer bytes;
    {
      GFileInputStream file(path);
      // A file of exactly 268435456 bytes still passes. A larger one is logged below and stays out
      // of mFilesRead, so it keeps its name.
      if (file.GetSize() > kMaxFileBytes) throw GSimpleException(40010);
      GBuffer chunk;
      while (file.Read(chunk, 65536) > 0) bytes += chunk;
    }
    GStringInputStream in(bytes);
    GQXCTokenizer::SkipWhiteSpace(in);
    while (!GQXLogRecordReader::AtEnd(in)) {
      GQXCLogHistory entry;
      if (ReadEntry(in, entry)) {
        mEntries.Append(entry);
      } else {
        // ReadEntry has put the stream back to where the record began, so one token is dropped to
        // move on; without this the same failure would repeat without end.
        GQXLogRecordReader::SkipToken(in);
      }
      if (mStopRequested.load()) break;
    }
    return true;
  } catch (const GException& exception) {
    GQXCDebugStream::Get() << "GQXCLegacyCode: Failed to read in " << path << " because : " << exception << "\n";
    return false;
  }
}

bool HistoryLog::ReadEntry(GPushbackInputStream& in, GQXCLogHistory& e) {
  GQXLogRecordReader r(in);
  e = GQXCLogHistory();
  int32_t idCount = 0;
  // The chain follows the field order of the file and stops at the first field that fails;
  // swapping two reads would put values into the wrong members.
  bool ok = r.Date(e.mDatetime) && r.Text(e.mInputFileName) && r.Text(e.mOutputFileName) &&
            r.Text(e.mHotFolderName) && r.Text(e.mInputSubFolder) && r.Date(e.mStartProcessing) &&
            r.Date(e.mEndProcessing) && r.Integer(e.mSecondsProcessing) && r.Message(e.mPreflightStatus) &&
            ReadPairs(r, e.mSpecialEvents) && r.Integer(idCount) && idCount >= 0;
  for (int32_t i = 0; ok && i < idCount; ++i) {
    int32_t id = 0;
    ok = r.Integer(id);
    if (ok) e.mErrorAndWarningsID.Append(id);
  }
  ok = ok && ReadPairs(r, e.mErrorsAndWarnings) && r.Integer(e.mNrCriticalFailures) && r.Integer(e.mNrFailures) &&
       r.Integer(e.mNrErrors) && r.Integer(e.mNrWarnings) && r.Integer(e.mNrFixes) && r.Integer(e.mNrPages) &&
       r.Text(e.mTitle) && r.Text(e.mAuthor) && r.Text(e.mSubject) && r.Text(e.mKeywords) && r.Text(e.mCreator) &&
       r.Text(e.mProducer) && r.Integer(e.mMajorPDFVersion) && r.Integer(e.mMinorPDFVersion);
  if (!ok) {
    r.GiveBack();
    return false;
  }
  r.Keep();
  return true;
}

bool HistoryLog::HandOver() {
  if (mEntries.Count() == 0) return true;
  // The lock is asked for again and again rather than waited for, so that a stop asked for by a
  // thread that holds it is seen: the logger's end never waits on an import that waits on it.
  GCriticalSection& lock = GetProcessCriticalSection();
  while (!lock.TryEnter()) {
    if (mStopRequested.load()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  bool complete = true;
  try {
    for (int i = 0; i < mEntries.Count(); ++i) {
      // What is not renamed is read again at the next start; entries stored already are skipped.
      if (mStopRequested.load()) {
        complete = false;
        break;
      }
      if (mDeliver) mDeliver(mEntries[i]);
    }
  } catch (...) {
    // The exception travels on to Run, which knows nothing of the lock, so it is given back here.
    lock.Leave();
    throw;
  }
  lock.Leave();
  return complete;
}

void HistoryLog::MarkOriginalConverted() {
  for (int i = 0; i < mFilesRead.Count(); ++i) {
    const GString leaf = mFilesRead[i].GetLeafName();
    try {
      // The names tried for history.log are history.log-converted, then history.log-converted1,
      // history.log-converted2 and so on. Another error leaves this loop for the outer catch, so
      // that file keeps its name and the next one still gets its turn.
      for (int number = 0;; ++number) {
        GString target = leaf;
        target += GString("-converted");
        if (number > 0) target += GString(number);
        GPathName file = mFilesRead[i];
        try {
          GRename(file, target);
          break;
        } catch (const PWin32SystemException& e) {
          if (e.GetWin32Error() != kAlreadyExists) throw;
        }
      }
    } catch (const GException& exception) {
      GQXCDebugStream::Get() << "GQXLogLegacyCode::HistoryLog::MarkOriginalConverted failed:" << exception << "\n";
    }
  }
}

}  // namespace GQXLogLegacyCode
