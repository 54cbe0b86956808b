#pragma once

#include "base/container/GHashTable.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"

class GTextReader;
class GTextWriter;

// Settings as text: ASCII byte-string keys to values in any encoding. Written and read as one
// "#BEGINDICT" block in slot order; a copy keeps the slots of its source, so it writes the same
// text.
class GDictionary : public GHashTable<GBuffer, GString> {
 public:
  GDictionary() = default;
  GDictionary(const GDictionary& other) = default;
  GDictionary& operator=(const GDictionary& other) = default;

  void Set(const GBuffer& key, const GString& value) { Insert(key, value); }
  // Sets every entry of other, in its slot order; entries that other lacks stay.
  void CopyFrom(const GDictionary& other);
  // The table's Clear forgets entries without destroying them; a dictionary owns its texts.
  void Clear() { RemoveAll(); }

  void WriteText(GTextWriter& writer) const;
  // Empties the dictionary, then reads one block; true when it was read up to its end marker.
  // Keys become ASCII (characters ASCII lacks turn into its replacement byte).
  bool ReadText(GTextReader& reader);
  // The block in Unicode, deflated at level 9, as lower-case hexadecimal digits (the update
  // check's query parameter). False, with out empty, when a step fails.
  bool ToHexString(GBuffer& out) const;
};
