/*
 * Keeps texts by id so that many threads can read while one writes. Writers build a complete entry
 * under the exclusive lock and then publish its pointer; readers hold the shared lock just long
 * enough to fetch that pointer. A published entry is not altered again, and Set moves a replaced
 * one to mRetired, which is emptied by the destructor.
 */
#include "base/locale/GStringTable.h"

#include <mutex>

namespace {
GStringTable::Entry* NewEntry(const GString& text, GEncoding* sourceEncoding) {
  GStringTable::Entry* entry = new GStringTable::Entry;
  entry->text = text;
  entry->sourceEncoding.Set(sourceEncoding);
  return entry;
}
}  // namespace

GStringTable::~GStringTable() {
  GHashTableIterator<int, Entry*> it(mEntries);
  while (it.Next()) delete it.Value();
  mRetired.DeleteAll();
}

const GStringTable::Entry* GStringTable::Find(int id) const {
  std::shared_lock<std::shared_mutex> lock(mLock);
  Entry* const* found = mEntries.Find(id);
  return found == nullptr ? nullptr : *found;
}

bool GStringTable::Lookup(int id, GString& text) const {
  const Entry* entry = Find(id);
  if (entry == nullptr) {
    text.Clear();
    return false;
  }
  // This copy runs after Find has released the lock; it relies on entries staying unaltered and
  // undeleted while the table lives.
  text = entry->text;
  return true;
}

bool GStringTable::AddIfAbsent(int id, const GString& text, GEncoding* sourceEncoding) {
  std::unique_lock<std::shared_mutex> lock(mLock);
  if (mEntries.Contains(id)) return false;
  Entry* entry = NewEntry(text, sourceEncoding);
  try {
    mEntries.Insert(id, entry);
  } catch (...) {
    delete entry;
    throw;
  }
  return true;
}

void GStringTable::Set(int id, const GString& text, GEncoding* sourceEncoding) {
  std::unique_lock<std::shared_mutex> lock(mLock);
  Entry* entry = NewEntry(text, sourceEncoding);
  Entry** old = mEntries.Find(id);
  try {
    // Retiring comes before the swap because Append may throw: a failure here leaves the id with
    // its old text and only the new entry to free.
    if (old != nullptr) mRetired.Append(*old);
  } catch (...) {
    delete entry;
    throw;
  }
  if (old != nullptr) {
    *old = entry;
    return;
  }
  try {
    mEntries.Insert(id, entry);
  } catch (...) {
    delete entry;
    throw;
  }
}

int GStringTable::Count() const {
  std::shared_lock<std::shared_mutex> lock(mLock);
  return mEntries.Count();
}

void GStringTable::GetIds(GTable<int>& ids) const {
  std::shared_lock<std::shared_mutex> lock(mLock);
  ids.RemoveAll();
  GHashTableIterator<int, Entry*> it(mEntries);
  while (it.Next()) ids.Append(it.Key());
}
