#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "base/signal/GReceiver.h"
#include "base/string/GBuffer.h"
#include "base/time/GDateTime.h"
#include "logger/GQXLogDatabase.h"

class GQXCLogHistory;
class GQXCDumpStream;
namespace GQXLogLegacyCode {
class HistoryLog;
}

// The history sink: stores every finished job in the history database of the history folder,
// sends each subscribed monitor the stored history page by page and every new entry, tells the
// subscribers of removals, removes entries older than the maximum age every hour, and moves the
// history when its folder changes. Main thread only; the import of the earlier format hands its
// entries over under the process lock.
class GQXLogToHistory : public GReceiver<GEmptyMessage> {
 public:
  static constexpr int kPageSize = 200;
  static constexpr int kMaxPage = 100000;
  static constexpr double kCleanUpSeconds = 3600.0;

  GQXLogToHistory();
  ~GQXLogToHistory() override;

  // False when the entry equals a stored one or was not stored.
  bool Log(const GQXCLogHistory& entry);
  // Log in two halves, so that a caller may answer between them: Store keeps the entry in the
  // database unless an identical one is there (the id of the new row; 0 when it was there
  // already, which a sender that did not learn of the first store takes as stored; -1 when it
  // could not be stored), Push sends a stored row to the subscribers.
  int64_t Store(const GQXCLogHistory& entry);
  void Push(int64_t id);
  void Subscribe(const GBuffer& instanceID);
  void Unsubscribe(const GBuffer& instanceID);
  // Deletes the entries, then tells every subscriber which ones went.
  void RemoveLogs(const GTable<int64_t>& ids);
  void ChangeMaxDays(int days);
  void ChangeFolder(const GPathName& folder);
  int CountEntries();

  // Signal 101: one history page per waiting subscriber, and the hourly clean-up.
  void Receive(int number, GEmptyMessage& message) override;
  void PrintStatus(GQXCDumpStream& out) const;

  // The end date up to which the subscriber's history is still to be sent; the sentinel
  // 1 January 1900 when the history is complete.
  // A page inside a run of equal end times grows by doubling up to maxPage entries.
  GDateTime SendHistoryPage(const GBuffer& instanceID, const GDateTime& date, int pageSize, int maxPage = kMaxPage);

  const GPathName& GetFolder() const { return mFolder; }
  int GetMaxDays() const { return mMaxDaysHistory; }
  const GTable<GBuffer>& GetSubscribers() const { return mInstanceIDs; }
  int GetPendingHistoryCount() const { return static_cast<int>(mHistoryToSend.size()); }
  GQXLogDatabase& GetDatabase() { return mDatabase; }
  GQXLogLegacyCode::HistoryLog* GetImport() const { return mImport.get(); }

  static GDateTime FinishedDate();

 private:
  void SendRemovals(const GTable<int64_t>& ids);
  void RemoveOlderThan(int days);
  static void MoveDatabase(const GPathName& from, const GPathName& to);
  void SavePreferences(const char* key);
  void OpenAgainIfDue();

  GPathName mFolder;
  int mMaxDaysHistory;
  GDateTime mLastCleanUp;
  GQXLogDatabase mDatabase;
  GTable<GBuffer> mInstanceIDs;
  GDateTime mLastFullWrite;
  std::vector<std::pair<GBuffer, GDateTime>> mHistoryToSend;
  std::unique_ptr<GQXLogLegacyCode::HistoryLog> mImport;
  std::chrono::steady_clock::time_point mLastOpen;
};
