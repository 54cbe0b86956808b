/*
 * Swaps each control unit for one '?', so positions and length stay as they were.
 */
#include "base/debug/GQXCTraceText.h"

#include <string>

#include "base/string/GString.h"

namespace {
bool IsControl(char16_t unit) {
  return (unit < 0x20 && unit != u'\t') || (unit >= 0x7f && unit <= 0x9f) || unit == 0x2028 || unit == 0x2029;
}
}  // namespace

GString GQXCTraceText(const GString& text) {
  GString unicode = text;
  unicode.MakeUnicode();
  const int n = unicode.UnitLength();
  std::u16string units;
  units.reserve(static_cast<size_t>(n));
  bool changed = false;
  for (int i = 0; i < n; ++i) {
    char16_t unit = unicode.UnitAt(i);
    if (IsControl(unit)) {
      unit = u'?';
      changed = true;
    }
    units += unit;
  }
  // With no unit replaced, the caller's own text goes back, not the Unicode copy made for the
  // scan.
  return changed ? GString::FromUnits(units.data(), static_cast<int>(units.size())) : text;
}
