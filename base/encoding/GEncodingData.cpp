/*
 * Finds a code point's preferred glyph name by binary search, which works because the table is
 * ordered by code point.
 */
#include "base/encoding/GEncodingData.h"

#include <algorithm>

const char* GPreferredGlyphName(char16_t code) {
  const GGlyphNamePair* end = kGPreferredGlyphNames + kGPreferredGlyphNameCount;
  const GGlyphNamePair* found =
      std::lower_bound(kGPreferredGlyphNames, end, code, [](const GGlyphNamePair& p, char16_t c) { return p.code < c; });
  return found != end && found->code == code ? found->name : nullptr;
}
