/*
 * String helpers that mostly work on a UTF-16 copy of their input, so one loop serves every
 * encoding. Positions count 16-bit units and are doubled when they become byte offsets. Results of
 * trimming and splitting are therefore Unicode, whatever encoding came in.
 */
#include "base/text/GStringUtilities.h"

#include "base/encoding/GEncoding.h"

namespace {
// Unicode form of s without changing s.
GBuffer UnitsOf(const GString& s) {
  GBuffer units;
  // A string without an encoding is not converted and counts as empty.
  if (s.GetEncoding() != nullptr) s.ConvertTo(units, GEncoding::GetUnicode());
  return units;
}

void SetTrimmed(GString& s, const GBuffer& units, int from, int to) {
  if (from >= to) {
    s.Clear();
    return;
  }
  s.Set(units.Data() + 2 * from, 2 * (to - from), GEncoding::GetUnicode());
}
}  // namespace

void GTrimLeft(GString& s) {
  GBuffer units = UnitsOf(s);
  int n = units.WideLength();
  int from = 0;
  while (from < n && IsSpace(units.WideAt(from))) ++from;
  SetTrimmed(s, units, from, n);
}

void GTrimRight(GString& s) {
  GBuffer units = UnitsOf(s);
  int to = units.WideLength();
  while (to > 0 && IsSpace(units.WideAt(to - 1))) --to;
  SetTrimmed(s, units, 0, to);
}

bool GStringEqualIgnoreCase(const GString& a, const GString& b) {
  GString lowerA(a);
  GString lowerB(b);
  lowerA.ToLower();
  lowerB.ToLower();
  return GStringEqual(lowerA, lowerB);
}

bool GIsMailAddress(const GString& s) {
  GBuffer units = UnitsOf(s);
  int n = units.WideLength();
  int at = units.FindWideChar(u'@', 0);
  // Not found (-1) and a leading at sign (0) fail the same test.
  if (at <= 0 || at == n - 1) return false;
  return units.FindWideChar(u' ', 0) < 0;
}

void GJoinStrings(const GTable<GString>& items, const GString& separator, GString& out) {
  // Out is cleared before the inputs are read, so it must not be the separator or one of the
  // items.
  out.Clear();
  if (items.IsEmpty()) return;
  out = items[0];
  for (int i = 1; i < items.Count(); ++i) {
    out += separator;
    out += items[i];
  }
}

void GSplitString(const GString& s, const GString& separator, GTable<GString>& out, bool keepEmpty) {
  out.RemoveAll();
  GBuffer units = UnitsOf(s);
  GBuffer sep = UnitsOf(separator);
  GEncoding* unicode = GEncoding::GetUnicode();
  int n = units.WideLength();
  int sepUnits = sep.WideLength();
  int start = 0;
  for (;;) {
    int hit = sepUnits > 0 ? units.Find(sep, start, true) : -1;
    int end = hit < 0 ? n : hit;
    // "a,,b" split at "," gives the ranges 0-1, 2-2 and 3-4; the middle one is stored only with
    // keepEmpty.
    if (end > start || keepEmpty) out.Append(GString(units.Data() + 2 * start, 2 * (end - start), unicode));
    if (hit < 0) break;
    start = hit + sepUnits;
  }
}

void GSubstituteAll(GString& s, const GTable<GStringPair>& pairs) {
  s.MakeUnicode();
  // Later pairs do search what earlier pairs inserted: with a to b and then b to c, "a" ends as
  // "c".
  for (const GStringPair& pair : pairs) {
    GString find(pair.first);
    GString replacement(pair.second);
    s.ReplaceAll(0, find, replacement);
  }
}
