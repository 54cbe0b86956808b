#pragma once

#include <atomic>
#include <functional>

#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "common/job/GQXCLogHistory.h"

class GPushbackInputStream;

// The import of the history files of earlier versions ("history.log", history.log.0, ...) into the
// history database, once: every file read is renamed "<name>-converted" afterwards.
namespace GQXLogLegacyCode {

// The folder holds "history.log".
bool HasLegacyHistory(const GPathName& folder);

class HistoryLog {
 public:
  // Hands the entries read to the history; called with the process lock held.
  using Deliver = std::function<void(const GQXCLogHistory& entry)>;

  HistoryLog(const GPathName& folder, Deliver deliver);
  HistoryLog(const HistoryLog&) = delete;
  HistoryLog& operator=(const HistoryLog&) = delete;

  // Runs the import on a thread of its own.
  void Start();
  // The import's body (the thread runs it).
  void Run();
  // Asks the import to stop and waits until it has. The import never waits for the process lock
  // once a stop is asked for, so the caller may hold that lock.
  void RequestStop();
  bool IsFinished() const { return mFinished.load(); }

  const GTable<GQXCLogHistory>& GetEntries() const { return mEntries; }
  const GTable<GPathName>& GetFilesRead() const { return mFilesRead; }

  // One record of the earlier format; false (and the stream put back) when it does not read.
  static bool ReadEntry(GPushbackInputStream& in, GQXCLogHistory& entry);

 private:
  bool ReadFolder();
  bool ReadFile(const GPathName& path);
  bool HandOver();
  void MarkOriginalConverted();

  GPathName mFolder;
  Deliver mDeliver;
  GTable<GQXCLogHistory> mEntries;
  GTable<GPathName> mFilesRead;
  std::atomic<bool> mStopRequested;
  std::atomic<bool> mFinished;
};

}  // namespace GQXLogLegacyCode
