/*
 * Writes a dictionary as a text block, reads it back and packs the block into hexadecimal digits.
 * Entries are written in table order, and reading stores them one by one through StoreEntry.
 */
#include "base/prefs/GDictionary.h"

#include "base/encoding/GEncoding.h"
#include "base/error/GException.h"
#include "base/prefs/GDictionaryText.h"
#include "base/stream/GBufferWriter.h"
#include "base/stream/GCopyStream.h"
#include "base/stream/GDeflateStream.h"
#include "base/stream/GHexEncodeStream.h"
#include "base/stream/GStringInputStream.h"
#include "base/stream/GTextWriter.h"

namespace {
// The target must be the GDictionary that ReadText passes along.
void StoreEntry(void* target, const GString& key, const GString& value) {
  GBuffer asciiKey;
  key.ConvertTo(asciiKey, GEncoding::GetASCII());
  static_cast<GDictionary*>(target)->Set(asciiKey, value);
}
}  // namespace

void GDictionary::CopyFrom(const GDictionary& other) {
  // Avoids inserting into the table that is being iterated.
  if (&other == this) return;
  GHashTableIterator<GBuffer, GString> it(other);
  while (it.Next()) Set(it.Key(), it.Value());
}

void GDictionary::WriteText(GTextWriter& writer) const {
  GWriteDictionaryBegin(writer);
  GHashTableIterator<GBuffer, GString> it(*this);
  while (it.Next()) GWriteDictionaryEntry(writer, GString(it.Key(), GEncoding::GetASCII()), it.Value());
  GWriteDictionaryEnd(writer);
}

bool GDictionary::ReadText(GTextReader& reader) {
  Clear();
  // After a failure the entries already read stay.
  return GReadDictionaryBlock(reader, StoreEntry, this);
}

bool GDictionary::ToHexString(GBuffer& out) const {
  out.SetLength(0);
  try {
    GBuffer text;
    {
      // This scope ends both writers before the text is read.
      GBufferWriter textOut(text);
      GTextWriter writer(&textOut, GEncoding::GetUnicode());
      WriteText(writer);
    }
    GStringInputStream textIn(text);
    GDeflateStream deflate(&textIn, 9);
    GHexEncodeStream hex(&deflate, false);
    GBufferWriter hexOut(out);
    // Copying from the last stream pulls the text through deflate and then hex.
    GCopyStream(hex, hexOut);
    return true;
  } catch (const GException&) {
    // Drops digits written before the failure.
    out.SetLength(0);
    return false;
  }
}
