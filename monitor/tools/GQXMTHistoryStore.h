#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/string/GString.h"
#include "common/job/GQXCLogHistory.h"

// Every history entry the logger pushed, and the view: the ids of those that pass the filter,
// newest first (by log date, then by the larger id). A filter thread of the store's own tests the
// pending entries one at a time and puts the passing ones in their place, so that a filter change
// over thousands of entries never holds up the main thread; the newest are tested first, so the
// view fills from the top. One lock guards it all; the main thread reads the view through a
// reader, which holds the lock while it lives.
class GQXMTHistoryStore {
 public:
  GQXMTHistoryStore();
  GQXMTHistoryStore(const GQXMTHistoryStore&) = delete;
  GQXMTHistoryStore& operator=(const GQXMTHistoryStore&) = delete;
  // Stops the filter thread and waits for it: it must not outlive the entries it reads.
  ~GQXMTHistoryStore();

  // An entry whose removal came first is dropped (and the removal forgotten); otherwise it is
  // stored, replacing one with the same id, and tested again.
  void Add(const GQXCLogHistory& entry);
  // An id not held is remembered, so that the entry is dropped when it arrives.
  void Remove(int64_t uniqueID);
  // The view restarts empty and every entry is tested against the new filter.
  void SetFilter(int kind, const GString& value);
  void Clear();

  int GetEntryCount() const;
  // The view's length; for "last n files" at most n.
  int GetViewCount() const;
  bool IsFiltering() const;

  // The filter thread's two steps, public for the tests that drive them by hand.
  bool TakeNextPending(GQXCLogHistory& entry) const;
  void UpdateView(int64_t uniqueID, bool passes);

 private:
  friend class GQXMTHistoryStoreReader;

  struct Newer {
    const GQXMTHistoryStore* store;
    bool operator()(int64_t a, int64_t b) const { return store->Before(a, b); }
  };

  // a comes before b in the view's order.
  bool Before(int64_t a, int64_t b) const;
  int ViewCountLocked() const;
  void FilterThread();

  mutable std::recursive_mutex mLock;
  std::unordered_map<int64_t, GQXCLogHistory> mEntries;
  std::set<int64_t, Newer> mPending;
  std::vector<int64_t> mView;
  std::unordered_set<int64_t> mRemoved;
  int mKind;
  GString mValue;
  std::mutex mWakeLock;
  std::condition_variable mWake;
  std::atomic<bool> mStop;
  std::thread mThread;
};

// Reads the view in order under the store's lock, which it holds from its construction to its
// destruction. Main thread only.
class GQXMTHistoryStoreReader {
 public:
  explicit GQXMTHistoryStoreReader(GQXMTHistoryStore& store);
  ~GQXMTHistoryStoreReader();
  GQXMTHistoryStoreReader(const GQXMTHistoryStoreReader&) = delete;
  GQXMTHistoryStoreReader& operator=(const GQXMTHistoryStoreReader&) = delete;

  // The entry at the position, then the next position; false once the view's count is reached.
  bool Next(GQXCLogHistory& entry);
  void Move(int offset) { mPosition += offset; }
  int Count() const { return mStore.ViewCountLocked(); }

 private:
  GQXMTHistoryStore& mStore;
  int mPosition;
};
