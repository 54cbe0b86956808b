#pragma once

#include <cstdint>

#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "base/time/GDateTime.h"
#include "common/job/GQXCLogMessage.h"

class GBuffer;
class GQXCDumpStream;

// The special events of the whole server, in memory (oldest first) and in "error.log" of the
// event folder with its roll-over files error.log.0, error.log.1, ... (the lower number the
// older). A repetition of a message within 60 seconds is dropped; "error.log" rolls over after
// the record that makes it larger than the maximum size; every two days the files are rewritten
// from memory without the events older than the maximum age. Main thread only.
class GQXLogToFile {
 public:
  static constexpr int64_t kDefaultMaxSize = 102400;
  static constexpr double kSameEventSeconds = 60.0;
  // Events that arrive before the folder and the maximum age are known wait in memory for them,
  // up to this many.
  static constexpr int kMaxWaitingEvents = 1000;
  // Records that a full disk held back wait in memory, up to this many (the oldest go first).
  static constexpr int kMaxUnwrittenEvents = 10000;

  explicit GQXLogToFile(int64_t maxSize);
  // What is still not written (for want of room, or of the folder and the age) goes into back-up
  // files of the central log, which the next start replays.
  ~GQXLogToFile();
  GQXLogToFile(const GQXLogToFile&) = delete;
  GQXLogToFile& operator=(const GQXLogToFile&) = delete;

  // False when the event was not recorded (a repetition, or the folder or the age still unknown).
  bool Log(const GQXCLogMessage& event);
  void ChangeFolder(const GPathName& folder);
  void ChangeCleaningParameters(int days);

  // The date of the newest event; the common default date minus a day when there is none.
  GDateTime GetLastEventDate() const;
  // Calls UpdateEvents on the monitor with the events not older than the date, oldest first.
  void SendEventHistory(const GBuffer& instanceID, const GDateTime& since) const;
  // The index of the first event not older than the date (the count when there is none).
  int FirstEventSince(const GDateTime& since) const;

  bool ReadEventsFrom(const GPathName& folder);
  bool ReadEventsFromFile(const GPathName& path);
  bool WriteEventsTo(const GPathName& folder);
  void RemoveLogFiles(const GPathName& folder);

  void PrintStatus(GQXCDumpStream& out) const;

  const GTable<GQXCLogMessage>& GetEvents() const { return mHistory; }
  const GPathName& GetFolder() const { return mFolder; }
  bool IsReady() const { return mFolderInit && mMaxDaysInit; }
  // Events whose records wait for room on the disk.
  int GetUnwrittenCount() const { return mUnwritten.Count(); }
  // Appends the records not written yet, oldest first, up to the first that fails: called by the
  // logger's timer as well as by each new event, so that room coming back is used at once.
  void WriteUnwritten();

  static bool IsSameEvent(const GQXCLogMessage& a, const GQXCLogMessage& b);
  // One record of the file: date, stored message, tab, byte length, tab, English text, CR.
  static GBuffer FormatRecord(const GQXCLogMessage& event);

 private:
  bool IsKnown(const GQXCLogMessage& event) const;
  bool IsTooOld(const GQXCLogMessage& event, const GDateTime& now) const;
  void LogWaitingEvents();
  void SaveValue(const char* key, const GString& value);

  bool mFolderInit;
  bool mMaxDaysInit;
  GPathName mFolder;
  int mMaxDaysHistory;
  int64_t mMaxSize;
  GDateTime mLastFullWrite;
  GTable<GQXCLogMessage> mHistory;
  GTable<GQXCLogMessage> mWaiting;
  // Events kept in memory whose records could not be written yet (a full disk).
  GTable<GQXCLogMessage> mUnwritten;
};
