#pragma once

#include <shared_mutex>

#include "base/container/GHashTable.h"
#include "base/container/GTable.h"
#include "base/encoding/GEncodingRef.h"
#include "base/string/GString.h"

class GEncoding;

// One language's texts by string id. Texts are looked up from any thread while another thread
// may load a language on demand, so the table has its own reader-writer lock, and every text
// lives in its own entry that never moves: a reference returned by a lookup stays valid until the
// table is deleted, even when the text of its id is replaced later (the old entry is retired, not
// freed).
class GStringTable {
 public:
  struct Entry {
    GString text;
    // The encoding of the table or file the text came from, or none; groups texts in dumps.
    GEncodingRef sourceEncoding;
  };

  GStringTable() = default;
  ~GStringTable();
  GStringTable(const GStringTable&) = delete;
  GStringTable& operator=(const GStringTable&) = delete;

  // The entry of the id, or null.
  const Entry* Find(int id) const;
  bool Lookup(int id, GString& text) const;
  // Built-in tables: the first text registered for an id wins. Returns whether it was added.
  bool AddIfAbsent(int id, const GString& text, GEncoding* sourceEncoding);
  // String table files: the text replaces an existing one.
  void Set(int id, const GString& text, GEncoding* sourceEncoding);
  int Count() const;
  // The ids in slot order, for writers that walk the table.
  void GetIds(GTable<int>& ids) const;

 private:
  mutable std::shared_mutex mLock;
  GHashTable<int, Entry*> mEntries;
  GTable<Entry*> mRetired;
};
