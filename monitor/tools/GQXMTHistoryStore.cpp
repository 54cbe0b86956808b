/*
 * Filters the job history on a thread of its own while other threads add, remove and read entries.
 * mEntries holds the data; mPending and mView hold ids alone and are ordered by looking up the
 * entries behind them. Add and SetFilter queue ids in mPending, the thread tests them one by one,
 * and those that pass go into mView at their sorted place. An id must therefore leave both
 * containers before its entry's date changes or the entry goes.
 */
#include "monitor/tools/GQXMTHistoryStore.h"

#include <algorithm>
#include <chrono>

#include "base/error/GException.h"
#include "base/time/GDateTime.h"
#include "monitor/tools/GQXMTHistoryFilter.h"

namespace {

// An idle store looks for work this often even when no one wakes it.
constexpr int kIdleWaitMs = 1000;

}  // namespace

// The thread starts within the initialiser list, so mThread has to stay the last member:
// everything FilterThread reads is then constructed before it runs.
GQXMTHistoryStore::GQXMTHistoryStore()
    : mPending(Newer{this}), mKind(kHistoryFilterNone), mStop(false), mThread(&GQXMTHistoryStore::FilterThread, this) {}

GQXMTHistoryStore::~GQXMTHistoryStore() {
  {
    // Setting mStop under mWakeLock keeps the notification from falling between the thread's check
    // and its sleep, which would make the join wait out the idle time.
    std::lock_guard<std::mutex> hold(mWakeLock);
    mStop = true;
  }
  mWake.notify_all();
  if (mThread.joinable()) mThread.join();
}

// Both ids need a stored entry, as at() throws without one. On equal dates the ids compare as
// unsigned halves, high half first: 0x100000000 comes before 5 (1 against 0), and -1 comes before
// both. Equal ids give false, as std::set and lower_bound require.
bool GQXMTHistoryStore::Before(int64_t a, int64_t b) const {
  const GQXCLogHistory& first = mEntries.at(a);
  const GQXCLogHistory& second = mEntries.at(b);
  const int order = first.mDatetime.Compare(second.mDatetime);
  if (order != 0) return order > 0;
  const uint32_t highA = static_cast<uint32_t>(static_cast<uint64_t>(a) >> 32);
  const uint32_t highB = static_cast<uint32_t>(static_cast<uint64_t>(b) >> 32);
  if (highA != highB) return highA > highB;
  return static_cast<uint32_t>(a) > static_cast<uint32_t>(b);
}

void GQXMTHistoryStore::Add(const GQXCLogHistory& entry) {
  {
    std::lock_guard<std::recursive_mutex> hold(mLock);
    const int64_t id = entry.mUniqueID;
    // A remembered removal works once; an entry sent later under the same id is stored.
    if (mRemoved.erase(id) > 0) return;
    auto found = mEntries.find(id);
    if (found != mEntries.end()) {
      // The containers are ordered by the stored entry: take the id out while the entry changes.
      mPending.erase(id);
      // With an equal date the sort place is still right, so the id stays in the view until the
      // new test decides.
      if (found->second.mDatetime.Compare(entry.mDatetime) != 0) {
        auto place = std::lower_bound(mView.begin(), mView.end(), id, Newer{this});
        if (place != mView.end() && *place == id) mView.erase(place);
      }
      found->second = entry;
    } else {
      mEntries.emplace(id, entry);
    }
    mPending.insert(id);
  }
  mWake.notify_all();
}

void GQXMTHistoryStore::Remove(int64_t uniqueID) {
  std::lock_guard<std::recursive_mutex> hold(mLock);
  if (mEntries.count(uniqueID) == 0) {
    mRemoved.insert(uniqueID);
    return;
  }
  if (mPending.erase(uniqueID) == 0) {
    auto place = std::lower_bound(mView.begin(), mView.end(), uniqueID, Newer{this});
    if (place != mView.end() && *place == uniqueID) mView.erase(place);
  }
  // The entry goes last because the searches above compare dates through it.
  mEntries.erase(uniqueID);
}

void GQXMTHistoryStore::SetFilter(int kind, const GString& value) {
  {
    std::lock_guard<std::recursive_mutex> hold(mLock);
    mPending.clear();
    mView.clear();
    for (const auto& entry : mEntries) mPending.insert(entry.first);
    mKind = kind;
    mValue = value;
  }
  mWake.notify_all();
}

void GQXMTHistoryStore::Clear() {
  std::lock_guard<std::recursive_mutex> hold(mLock);
  mPending.clear();
  mView.clear();
  mEntries.clear();
  // With no entries left this queues nothing and just resets the filter; it locks mLock a second
  // time, which the recursive mutex permits.
  SetFilter(kHistoryFilterNone, GString());
}

int GQXMTHistoryStore::GetEntryCount() const {
  std::lock_guard<std::recursive_mutex> hold(mLock);
  return static_cast<int>(mEntries.size());
}

// The limit trims the count, not mView: with a limit of 100, 250 passing entries count as 100 and
// 40 as 40, and when a shown one leaves, the next moves up. A negative limit gives 0, an empty
// value no limit.
int GQXMTHistoryStore::ViewCountLocked() const {
  const int count = static_cast<int>(mView.size());
  if (mKind != kHistoryFilterLastFiles || mValue.IsEmpty()) return count;
  const int limit = static_cast<int>(HistoryFilterNumber(mValue));
  return std::max(0, std::min(count, limit));
}

int GQXMTHistoryStore::GetViewCount() const {
  std::lock_guard<std::recursive_mutex> hold(mLock);
  return ViewCountLocked();
}

bool GQXMTHistoryStore::IsFiltering() const {
  std::lock_guard<std::recursive_mutex> hold(mLock);
  return !mPending.empty();
}

// The id stays pending until UpdateView takes it off, so calling this twice in a row yields the
// same entry.
bool GQXMTHistoryStore::TakeNextPending(GQXCLogHistory& entry) const {
  std::lock_guard<std::recursive_mutex> hold(mLock);
  if (mPending.empty()) return false;
  entry = mEntries.at(*mPending.begin());
  return true;
}

void GQXMTHistoryStore::UpdateView(int64_t uniqueID, bool passes) {
  std::lock_guard<std::recursive_mutex> hold(mLock);
  mPending.erase(uniqueID);
  if (mEntries.count(uniqueID) == 0) return;
  // One search gives both answers: whether the id is present, and where to insert it so that the
  // view stays sorted.
  auto place = std::lower_bound(mView.begin(), mView.end(), uniqueID, Newer{this});
  const bool present = place != mView.end() && *place == uniqueID;
  if (passes && !present) mView.insert(place, uniqueID);
  if (!passes && present) mView.erase(place);
}

void GQXMTHistoryStore::FilterThread() {
  try {
    GQXCLogHistory entry;
    while (!mStop) {
      bool worked = false;
      {
        // Held from taking the entry to placing it, so neither the filter nor the entry can change
        // in between; released after each entry to let other threads in.
        std::lock_guard<std::recursive_mutex> hold(mLock);
        if (TakeNextPending(entry)) {
          UpdateView(entry.mUniqueID, MatchesHistoryFilter(mKind, mValue, entry));
          worked = true;
        }
      }
      if (worked) continue;
      std::unique_lock<std::mutex> wait(mWakeLock);
      // The check takes mLock while mWakeLock is held, so no code may take mWakeLock while holding
      // mLock, or the two threads could deadlock.
      mWake.wait_for(wait, std::chrono::milliseconds(kIdleWaitMs), [this] {
        if (mStop) return true;
        std::lock_guard<std::recursive_mutex> hold(mLock);
        return !mPending.empty();
      });
    }
  } catch (const GException&) {
    // The store stops filtering; what the view holds stays.
  }
}

GQXMTHistoryStoreReader::GQXMTHistoryStoreReader(GQXMTHistoryStore& store) : mStore(store), mPosition(0) {
  mStore.mLock.lock();
}

GQXMTHistoryStoreReader::~GQXMTHistoryStoreReader() { mStore.mLock.unlock(); }

// Move can push the position out of range either way, so both ends are checked: after Move(-1) at
// the start this returns false and leaves the entry untouched.
bool GQXMTHistoryStoreReader::Next(GQXCLogHistory& entry) {
  if (mPosition < 0 || mPosition >= mStore.ViewCountLocked()) return false;
  entry = mStore.mEntries.at(mStore.mView[static_cast<size_t>(mPosition)]);
  ++mPosition;
  return true;
}
