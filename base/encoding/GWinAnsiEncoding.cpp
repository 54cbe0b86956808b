/*
 * Adapts the Windows-1252 table to PDF: control bytes other than tab, line feed and carriage
 * return are unmapped, and six bytes decode to bullets.
 */
#include "base/encoding/GWinAnsiEncoding.h"

#include "base/encoding/GEncodingData.h"

namespace {
const unsigned char kBulletBytes[] = {0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D};
const char16_t kBullet = 0x2022;
}  // namespace

GWinAnsiEncoding::GWinAnsiEncoding() : G8BitEncoding("WinAnsiEncoding", kGWindows1252Table) {
  UnmapRange(0x01, 0x08);
  UnmapRange(0x0B, 0x0C);
  UnmapRange(0x0E, 0x1F);
  for (unsigned char b : kBulletBytes) SetEntry(b, kBullet);
  // Codes 33 to 255 without a character of their own are named "bullet", as they show one.
  unsigned char fillers[256];
  int fillerCount = 0;
  for (unsigned char b : kBulletBytes) fillers[fillerCount++] = b;
  // The six bullet bytes now have a code point, so this loop does not add them twice.
  for (int b = 33; b < 256; ++b) {
    if (CodePointOf(static_cast<unsigned char>(b)) == 0) fillers[fillerCount++] = static_cast<unsigned char>(b);
  }
  Finish("bullet", fillers, fillerCount);
}

unsigned char GWinAnsiEncoding::MapUnit(char16_t unit) const {
  // Several bytes decode to U+2022, so encoding is pinned to 0x95.
  if (unit == kBullet) return 0x95;
  return G8BitEncoding::MapUnit(unit);
}
