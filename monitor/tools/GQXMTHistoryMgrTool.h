#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/container/GHashTable.h"
#include "base/container/GTable.h"
#include "base/signal/GObserver.h"
#include "base/signal/GReceiver.h"
#include "base/string/GString.h"
#include "base/time/GDateTime.h"
#include "monitor/tools/GQXMTHistoryFilter.h"
#include "monitor/tools/GQXMTToolBase.h"

class GPathName;
class GQXCLogHistory;
class GQXCLogMessage;
class GQXMTHistoryStore;

// The monitor's model of the job history and the special events: the entries the logger pushes,
// kept in the store with the filter the user chose; the load state; removals, which the logger
// confirms; the export of what is shown; and the special events' "new" flag and their log, which
// opens in the user's text viewer. Events: 10 the filter was applied anew, 11 the load state
// changed, 12 entries were added to or dropped from the view.
class GQXMTHistoryMgrTool : public GQXMTToolBase, public GReceiver<GEmptyMessage>, public GObserver {
 public:
  enum Event : int { eFilterApplied = 10, eLoadStateChanged = 11, eViewChanged = 12 };
  enum LoadState : int { eRetrieving = 0, eFiltering = 1, eReady = 2 };
  // Opens the special-event log for the user; tests put their own in.
  using Viewer = void (*)(const GPathName& logFile);

  GQXMTHistoryMgrTool();
  ~GQXMTHistoryMgrTool() override;

  // The first start registers the history with the logger, the last stop removes it.
  void StartUse() override;
  void StopUse() override;
  int GetUseCount() const { return mUseCount; }

  void SetExpectedCount(int count);
  void AddLogs(const std::vector<GQXCLogHistory>& entries);
  void RemoveLogs(const GTable<int64_t>& uniqueIDs);

  const HistoryFilterNode& GetFilterTree() const { return mTree; }
  void GetFilter(std::vector<int>& path, GString& value) const;
  void SelectFilter(const std::vector<int>& path, const GString& value);
  void SelectFilterPath(const std::vector<int>& path);
  GString GetFilterValue(const std::vector<int>& path) const;
  int GetFilterKind() const;
  void GetFilterDescription(GString& text) const;
  void GetLoadState(int& state, double& fraction) const;
  int GetDisplayedCount() const;
  void GetColumnTitles(GHashTable<int, GString>& titles) const;
  // The figures of the statistics window over the displayed entries, by key: 0 today's date, 1 the
  // filter description, 2 the entry count, 3 to 8 entries per hot folder (count, minimum, average,
  // maximum, the names at the minimum and the maximum), 9 to 11 processing time and 12 to 14 pages
  // per job (minimum, average, maximum), 15 to 18 the failed, successful, non-PDF and quarantined
  // jobs.
  void ComputeStatistics(GHashTable<int, GString>& table) const;
  // Asks the logger to remove the entries of the selected rows; they leave when it confirms.
  void RemoveFromHistory(const GTable<int>& selectedRows);
  // 0 XML, 1 text, 2 text with a line per preflight message; other kinds write nothing.
  void Export(const GPathName& path, int kind);
  GQXMTHistoryStore& GetStore() { return *mStore; }

  void AskSpecialEvents(bool complete);
  void SetNewEventsAvailable() { mNewEvents = true; }
  void ReceiveLastSpecialEventsDate(const GDateTime& date);
  bool GetNewEventsAvailable() const { return mNewEvents; }
  const GDateTime& GetLastViewedDate() const { return mLastViewed; }
  // Writes the events into the special-event log in the user's private folder and opens it.
  void ReceiveSpecialEventsLog(const std::vector<GQXCLogMessage>& events);
  // The folder of the special-event log: the user's own, closed to everyone else.
  static GPathName GetSpecialEventsFolder();
  static Viewer SetViewer(Viewer viewer);

  void Receive(int number, GEmptyMessage& message) override;
  void Update(GSubject* subject, int event) override;

 private:
  enum Busy : int { eTimeWindow = 1, eArriving = 2, eStoreFiltering = 4 };

  void ApplyFilter();
  void UpdateLoadState(bool notify);
  void SetTicking(bool on);
  void DropOutsideTimeWindow();
  void SavePreferences();

  int mUseCount;
  int mExpectedCount;
  std::unique_ptr<GQXMTHistoryStore> mStore;
  HistoryFilterNode mTree;
  std::vector<int> mPath;
  GHashTable<GString, GString> mValues;
  bool mNewEvents;
  GDateTime mLastViewed;
  int mLoadState;
  int mBusy;
  GDateTime mLastWindowCheck;
  bool mTicking;
};
