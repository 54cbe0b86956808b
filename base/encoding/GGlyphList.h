#pragma once

#include "base/container/GHashTable.h"
#include "base/container/GTable.h"
#include "base/string/GBuffer.h"

// The glyph names of the Adobe Glyph List as maps: name to code point, code point to its names
// (the shortest name known when it arrived first), and code point to substitute code point.
class GGlyphList {
 public:
  GGlyphList();
  ~GGlyphList();
  GGlyphList(const GGlyphList&) = delete;
  GGlyphList& operator=(const GGlyphList&) = delete;

  // 0 when the name is unknown.
  char16_t CodeOf(const GBuffer& name) const;
  // The first name of a code point, or empty.
  void FirstNameOf(char16_t code, GBuffer& name) const;
  void AppendNamesOf(char16_t code, GTable<GBuffer>& names) const;
  bool SubstituteOf(char16_t code, char16_t& substitute) const;

 private:
  void AddName(char16_t code, const GBuffer& name);

  GHashTable<GBuffer, int> mCodeOfName;
  GHashTable<int, GBuffer> mNameOfCode;
  GHashTable<int, GTable<GBuffer>*> mNamesOfCode;
  GHashTable<int, int> mSubstitutes;
};
