#pragma once

// Tables generated at build time from glibc's iconv (CP1252, MACINTOSH), the Adobe Glyph List
// of Debian's aglfn package and glibc's transliteration sources.

struct GGlyphNamePair {
  const char* name;
  char16_t code;
};

// Byte to code point of Windows-1252 and Mac OS Roman as glibc knows them; 0 = undefined.
extern const char16_t kGWindows1252Table[256];
extern const char16_t kGMacOSRomanTable[256];

// The glyph list: every name that stands for one BMP code point, in the list's order (by name).
extern const GGlyphNamePair kGAdobeGlyphList[];
extern const int kGAdobeGlyphListCount;

// One name per code point, ordered by code point: the name that new fonts use when there is one,
// else the first name of the glyph list.
extern const GGlyphNamePair kGPreferredGlyphNames[];
extern const int kGPreferredGlyphNameCount;

// Substitute code points (compatibility and presentation forms to their plain character), pairs
// of code points that both have glyph names, ordered by the first.
extern const char16_t kGGlyphSubstitutes[][2];
extern const int kGGlyphSubstituteCount;

// Preferred glyph name of a code point, or null.
const char* GPreferredGlyphName(char16_t code);
