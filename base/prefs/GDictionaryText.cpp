#include "base/prefs/GDictionaryText.h"

#include "base/stream/GTextWriter.h"
#include "base/string/GString.h"
#include "base/text/GTextReader.h"

namespace {
bool StartsWithHash(GString& token) {
  token.MakeUnicode();
  return token.UnitLength() > 0 && token.UnitAt(0) == u'#';
}
}  // namespace

void GWriteDictionaryBegin(GTextWriter& writer) {
  writer.Write("#BEGINDICT");
  writer.WriteLineEnd();
}

void GWriteDictionaryEntry(GTextWriter& writer, const GString& key, const GString& value) {
  writer.WriteQuoted(key);
  writer.Write(" ");
  writer.WriteQuoted(value);
  writer.WriteLineEnd();
}

void GWriteDictionaryEnd(GTextWriter& writer) {
  writer.Write("#ENDDICT");
  writer.WriteLineEnd();
}

bool GReadDictionaryBlock(GTextReader& reader, GDictionaryStoreFn store, void* target) {
  GString token;
  if (!reader.ReadWord(token) || token != GString("#BEGINDICT")) return false;
  reader.SkipBlanks(true);
  GString rest;
  for (;;) {
    reader.SkipBlanks(false);
    GString key;
    if (reader.ReadQuotedToken(key)) {
      reader.SkipBlanks(false);
      GString value;
      if (!reader.ReadQuotedToken(value)) return false;
      reader.ReadLine(rest);
      store(target, key, value);
      continue;
    }
    // Not a quote, or a quoted key that never closed (then the input is used up and the word
    // read fails). A blank line lands here too: the quote behind it is not a "#" word.
    if (!reader.ReadWord(token) || !StartsWithHash(token)) return false;
    reader.ReadLine(rest);
    return true;
  }
}
