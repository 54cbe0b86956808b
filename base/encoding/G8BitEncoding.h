#pragma once

#include "base/container/GHashTable.h"
#include "base/encoding/GEncoding.h"
#include "base/string/GBuffer.h"

// An encoding of one byte per character, defined by a 256-entry table from byte to code point
// (0 = no character). Holds the inverse table for code points up to 255 and the glyph names of
// its codes.
class G8BitEncoding : public GEncoding {
 public:
  int ToUnicode(const GBuffer& source, GEncoding* target, GBuffer& out) override;
  void GetGlyphName(const GCharCode& code, GBuffer& name) const override;
  void GetGlyphCode(const GBuffer& name, GCharCode& code) const override;
  const GBuffer& GetName() const override { return mName; }

  // UTF-16LE text to this encoding; unmappable units become '@' and set the replaced bit.
  int FromUnicode(const GBuffer& source, GBuffer& out) const;
  // Hash of the text's UTF-16LE form, computed without converting it.
  uint32_t HashAsUnicode(const GBuffer& text) const;
  char16_t CodePointOf(unsigned char byte) const { return mTable[byte]; }

 protected:
  G8BitEncoding(const char* name, const char16_t* baseTable);
  // Bytes whose code point a caller sets apart from the base table.
  void SetEntry(unsigned char byte, char16_t code) { mTable[byte] = code; }
  void Unmap(unsigned char byte) { mTable[byte] = 0; }
  void UnmapRange(int first, int last) {
    for (int b = first; b <= last; ++b) mTable[b] = 0;
  }
  // Builds the inverse table and the glyph names once the byte table is final. Glyph names come
  // from the glyph list's name of each code point from U+0020 up; bytes listed in "fillers" keep
  // the filler name without being entered in the name map.
  void Finish(const char* fillerName, const unsigned char* fillers, int fillerCount);
  virtual unsigned char MapUnit(char16_t unit) const;

  GBuffer mName;
  char16_t mTable[256];
  unsigned char mInverse[256];
  const char* mGlyphNames[256];
  GHashTable<GBuffer, int> mCodeOfName;
};
