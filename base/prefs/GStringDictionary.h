#pragma once

#include "base/container/GHashTable.h"
#include "base/string/GString.h"

class GTextReader;
class GTextWriter;

// Text keys to text values, in the same block form as GDictionary (the language list, the log and
// assert settings).
class GStringDictionary : public GHashTable<GString, GString> {
 public:
  // The table starts with the first size of its list that is not below the hint.
  explicit GStringDictionary(int sizeHint) : GHashTable<GString, GString>(sizeHint) {}
  GStringDictionary(const GStringDictionary& other) = default;
  GStringDictionary& operator=(const GStringDictionary& other) = default;

  void Set(const GString& key, const GString& value) { Insert(key, value); }
  void Clear() { RemoveAll(); }

  void WriteText(GTextWriter& writer) const;
  // Keys and values keep the reader's encoding.
  bool ReadText(GTextReader& reader);
};
