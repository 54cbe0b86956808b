// Character-level editing, searching and formatting of GString. Everything works on the UTF-16
// form, so after any of these the string is Unicode and indexes count 16-bit units.
#include <cwctype>

#include "base/container/GTable.h"
#include "base/encoding/GEncoding.h"
#include "base/encoding/GUnicodeEncoding.h"
#include "base/string/GString.h"

namespace {
GUnicodeEncoding* Unicode() { return static_cast<GUnicodeEncoding*>(GEncoding::GetUnicode()); }
}  // namespace

// Unit positions are doubled into byte offsets because the buffer counts bytes: EraseChars(1, 2)
// removes the four bytes at offsets 2 to 5.
void GString::EraseChars(int pos, int count) {
  MakeUnicode();
  mText.Erase(2 * pos, 2 * count);
}

void GString::InsertAt(int pos, const GString& other) {
  GBuffer wide;
  // The other text is converted into its own buffer before this string changes, so a string can be
  // inserted into itself.
  other.ConvertTo(wide, GEncoding::GetUnicode());
  MakeUnicode();
  mText.Replace(2 * pos, 0, wide);
}

void GString::InsertChar(int pos, char16_t unit) {
  MakeUnicode();
  // A position equal to the length appends. One outside the text inserts nothing, though the
  // string has become Unicode by then.
  if (pos < 0 || pos > mText.WideLength()) return;
  // Low byte first, as UTF-16LE requires whatever the machine's byte order: U+20AC is stored as AC
  // 20.
  unsigned char bytes[2] = {static_cast<unsigned char>(unit & 0xFF), static_cast<unsigned char>(unit >> 8)};
  mText.Replace(2 * pos, 0, bytes, 2);
}

int GString::Find(const GString& other, int from) {
  MakeUnicode();
  GBuffer wide;
  other.ConvertTo(wide, GEncoding::GetUnicode());
  // The last argument makes the buffer compare whole units, so the result is a unit index and a
  // match cannot begin in the middle of a unit.
  return mText.Find(wide, from, true);
}

int GString::FindChar(char16_t unit, int from) {
  MakeUnicode();
  if (from >= mText.WideLength()) return -1;
  return mText.FindWideChar(unit, from);
}

int GString::FindLastChar(char16_t unit, int limit) {
  MakeUnicode();
  return mText.FindLastWideChar(unit, limit);
}

GString GString::Mid(int pos, int count) {
  GString out;
  MidInto(out, pos, count);
  return out;
}

void GString::MidInto(GString& out, int pos, int count) {
  MakeUnicode();
  GBuffer part;
  int units = mText.WideLength();
  // A position outside the text, a count of 0 or a count below -1 leaves the part empty.
  if (pos >= 0 && pos < units && count != 0 && count >= -1) {
    int rest = units - pos;
    // For "abcde" with position 2 and count 100, rest is 3, so n is 3 and six bytes are copied
    // from offset 4.
    int n = (count == -1 || count > rest) ? rest : count;
    part.SetBytes(mText.Data() + 2 * pos, 2 * n);
  }
  // The part is complete before out is touched, so out may be this string. An empty result is
  // given the Unicode encoding too.
  out.mText.Swap(part);
  out.mEncoding.Set(Unicode());
}

bool GString::ReplaceAll(int from, GString& find, GString& replacement) {
  // The buffer search reports an empty pattern as found, so without this test the loop below would
  // not end.
  if (find.IsEmpty()) return false;
  MakeUnicode();
  find.MakeUnicode();
  replacement.MakeUnicode();
  // Copies: find or replacement may be this string itself.
  GBuffer findBytes(find.mText.Data(), find.mText.Length());
  GBuffer replacementBytes(replacement.mText.Data(), replacement.mText.Length());
  int findUnits = findBytes.WideLength();
  int replacementUnits = replacementBytes.WideLength();
  bool replaced = false;
  int c = mText.Find(findBytes, from, true);
  while (c >= 0) {
    mText.Replace(2 * c, 2 * findUnits, replacementBytes);
    replaced = true;
    // The search resumes behind the inserted text. Replacing "a" by "aa" in "aaa" hits units 0, 2
    // and 4 and ends with six units.
    c = mText.Find(findBytes, c + replacementUnits, true);
  }
  return replaced;
}

bool GString::ReplaceChar(int from, char16_t oldUnit, char16_t newUnit) {
  MakeUnicode();
  bool replaced = false;
  int c = mText.FindWideChar(oldUnit, from);
  while (c >= 0) {
    mText.Data()[2 * c] = static_cast<char>(newUnit & 0xFF);
    mText.Data()[2 * c + 1] = static_cast<char>(newUnit >> 8);
    replaced = true;
    // Going on one unit further ends the loop even when the old and new units are equal.
    c = mText.FindWideChar(oldUnit, c + 1);
  }
  return replaced;
}

namespace {
// Maps each unit by itself and writes it back in place, so the length stays the same and one
// letter cannot become two.
template <class Map>
void MapUnits(GBuffer& text, Map map) {
  for (int i = 0; i < text.WideLength(); ++i) {
    char16_t u = static_cast<char16_t>(map(static_cast<wint_t>(text.WideAt(i))));
    text.Data()[2 * i] = static_cast<char>(u & 0xFF);
    text.Data()[2 * i + 1] = static_cast<char>(u >> 8);
  }
}
}  // namespace

void GString::ToLower() {
  // A string that is empty or has no encoding keeps its state here instead of becoming Unicode.
  if (mEncoding.Get() == nullptr || IsEmpty()) return;
  MakeUnicode();
  MapUnits(mText, [](wint_t c) { return std::towlower(c); });
}

void GString::ToUpper() {
  if (mEncoding.Get() == nullptr || IsEmpty()) return;
  MakeUnicode();
  MapUnits(mText, [](wint_t c) { return std::towupper(c); });
}

void GString::Format(const GString* const* args, int count) {
  GUnicodeEncoding* unicode = Unicode();
  GBuffer work;
  ConvertTo(work, unicode);
  GTable<GBuffer> values;
  for (int i = 0; i < count; ++i) {
    GBuffer wide;
    // A null argument keeps its slot as empty text, so the later arguments keep their numbers.
    if (args[i] != nullptr) args[i]->ConvertTo(wide, unicode);
    values.Append(wide);
  }
  int n = work.WideLength();
  int next = 0;
  int b = 0;
  while (b < n) {
    if (work.WideAt(b) != u'%' || b + 1 >= work.WideLength()) {
      ++b;
      continue;
    }
    char16_t c = work.WideAt(b + 1);
    int index;
    bool sequential = false;
    if (c >= u'1' && c <= u'9') {
      index = c - u'1';
    } else if (c == u's') {
      // "%s" takes the arguments in turn, and numbered placeholders do not advance that turn:
      // "%2%s%s" with x and y gives "yxy".
      index = next;
      sequential = true;
    } else {
      ++b;
      continue;
    }
    if (index >= values.Count()) {
      // Steps over the percent sign alone, so the character after it is examined next. That is how
      // "%%1" becomes "%x".
      ++b;
      continue;
    }
    const GBuffer& value = values[index];
    int units = value.WideLength();
    work.Replace(2 * b, 4, value);
    // The placeholder's two units (four bytes) gave way to the value's units: "A%1B" with "x" goes
    // from 4 units to 3.
    n += units - 2;
    if (sequential) ++next;
    b += units;
  }
  unicode->Normalize(work);
  // This string changes only here, after the arguments were converted, so it may be one of them.
  mText.Swap(work);
  mEncoding.Set(unicode);
}

void GString::Format(const GString& a1) {
  const GString* args[] = {&a1};
  Format(args, 1);
}

void GString::Format(const GString& a1, const GString& a2) {
  const GString* args[] = {&a1, &a2};
  Format(args, 2);
}

void GString::Format(const GString& a1, const GString& a2, const GString& a3) {
  const GString* args[] = {&a1, &a2, &a3};
  Format(args, 3);
}
