/*
 * Writes and reads dictionaries with text keys in the shared block form; the parser hands each
 * entry back through a plain callback, with the table as its untyped target.
 */
#include "base/prefs/GStringDictionary.h"

#include "base/prefs/GDictionaryText.h"

namespace {
void StoreEntry(void* target, const GString& key, const GString& value) {
  static_cast<GStringDictionary*>(target)->Set(key, value);
}
}  // namespace

void GStringDictionary::WriteText(GTextWriter& writer) const {
  GWriteDictionaryBegin(writer);
  GHashTableIterator<GString, GString> it(*this);
  while (it.Next()) GWriteDictionaryEntry(writer, it.Key(), it.Value());
  GWriteDictionaryEnd(writer);
}

bool GStringDictionary::ReadText(GTextReader& reader) {
  // Old entries go first, so none survives a failed read.
  Clear();
  return GReadDictionaryBlock(reader, StoreEntry, this);
}
