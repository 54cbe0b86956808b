/*
 * Stores text as bytes together with the encoding they are in, and converts only when an operation
 * needs another form. Strings sharing one encoding object are compared and joined as plain bytes;
 * mixed ones meet in Unicode, and numbers are parsed from an ASCII copy. Bytes that arrive as
 * Unicode pass through Normalize, so the encoding has to be set before NormalizeIfUnicode is
 * called. A null encoding stands for a string without text.
 */
#include "base/string/GString.h"

#include <cstring>

#include "base/encoding/G8BitEncoding.h"
#include "base/encoding/GEncoding.h"
#include "base/encoding/GUTF8Encoding.h"
#include "base/encoding/GUnicodeEncoding.h"
#include "base/text/GByteUtilities.h"

namespace {
GUnicodeEncoding* Unicode() { return static_cast<GUnicodeEncoding*>(GEncoding::GetUnicode()); }

// Hash casts encodings of these kinds to G8BitEncoding, so a kind may be listed only if its class
// derives from that.
bool IsTableEncoding(GEncoding* encoding) {
  GEncoding::Kind kind = encoding->GetKind();
  return kind == GEncoding::kASCII || kind == GEncoding::kWinAnsi || kind == GEncoding::kMacRoman ||
         kind == GEncoding::kPDFDoc;
}

// The UTF-16LE form of a string: its own bytes when it is Unicode, else a converted copy.
const GBuffer& UnicodeForm(const GString& s, GBuffer& scratch) {
  // The result refers to either s or scratch; both must outlive its use.
  if (s.IsUnicode()) return s.GetText();
  s.ConvertTo(scratch, GEncoding::GetUnicode());
  return scratch;
}
}  // namespace

GString::GString(const char* ascii) : mEncoding(GEncoding::GetASCII()) {
  int n = static_cast<int>(std::strlen(ascii));
  mText.Assign(ascii, n, n + 1);
}

GString::GString(const void* zeroTerminated, GEncoding* encoding) { Set(zeroTerminated, encoding); }

GString::GString(const void* data, int n, GEncoding* encoding) { Set(data, n, encoding); }

GString::GString(const GBuffer& bytes, GEncoding* encoding) { Set(bytes, encoding); }

GString::GString(int value) : mText(value), mEncoding(GEncoding::GetASCII()) {}
GString::GString(unsigned value) : mText(value), mEncoding(GEncoding::GetASCII()) {}
GString::GString(long long value) : mText(value), mEncoding(GEncoding::GetASCII()) {}
GString::GString(double value, const GBuffer& format) : mText(value, format), mEncoding(GEncoding::GetASCII()) {}

GString::GString(double value, int precision) : mEncoding(GEncoding::GetASCII()) {
  GBuffer format;
  GMakeDoubleFormat(precision, format);
  mText.SetDouble(value, format);
}

GString::GString(GString&& other) noexcept : mText(static_cast<GBuffer&&>(other.mText)) { mEncoding.Swap(other.mEncoding); }

GString& GString::operator=(const GString& other) {
  if (this != &other) {
    mText = other.mText;
    mEncoding.Set(other.mEncoding.Get());
  }
  return *this;
}

GString& GString::operator=(GString&& other) noexcept {
  if (this != &other) {
    mText = static_cast<GBuffer&&>(other.mText);
    mEncoding.Swap(other.mEncoding);
    // The swap left this string's former encoding in other, whose text is now empty, so it is
    // dropped there.
    other.mEncoding.Release();
  }
  return *this;
}

// A negative n means that the text ends at its first zero byte. Null gives a default string.
GString GString::FromUTF8(const char* text, int n) {
  GString s;
  if (text == nullptr) return s;
  GBuffer bytes(text, n < 0 ? static_cast<int>(std::strlen(text)) : n);
  // Decodes straight into the new string's text, which is why the encoding is set only afterwards.
  GUTF8Encoding::DecodeToUnicode(bytes, s.mText);
  s.mEncoding.Set(GEncoding::GetUnicode());
  s.NormalizeIfUnicode();
  return s;
}

GBuffer GString::ToUTF8() const {
  GBuffer out;
  ConvertTo(out, GEncoding::GetUTF8());
  return out;
}

GString GString::FromUnits(const char16_t* units, int count) {
  GString s;
  // The count is in units, while Set expects bytes.
  s.Set(units, 2 * count, GEncoding::GetUnicode());
  return s;
}

void GString::StoreText(const void* data, int n, GEncoding* encoding) {
  mText.SetBytes(data, n);
  mEncoding.Set(encoding);
  NormalizeIfUnicode();
}

void GString::NormalizeIfUnicode() {
  GEncoding* encoding = mEncoding.Get();
  if (encoding != nullptr && encoding->GetKind() == GEncoding::kUnicode) static_cast<GUnicodeEncoding*>(encoding)->Normalize(mText);
}

void GString::Set(const void* zeroTerminated, GEncoding* encoding) {
  int n = 0;
  // UTF-16 text ends at two zero bytes on an even offset, since a single zero is half of most
  // Latin characters: 41 00 00 00 has a length of 2.
  if (encoding != nullptr && encoding->GetKind() == GEncoding::kUnicode) {
    const unsigned char* p = static_cast<const unsigned char*>(zeroTerminated);
    while (p[n] != 0 || p[n + 1] != 0) n += 2;
  } else {
    n = static_cast<int>(std::strlen(static_cast<const char*>(zeroTerminated)));
  }
  StoreText(zeroTerminated, n, encoding);
}

void GString::Set(const void* data, int n, GEncoding* encoding) { StoreText(data, n, encoding); }

void GString::Set(const GBuffer& bytes, GEncoding* encoding) {
  // Unlike StoreText, which copies, this assignment shares a borrowed block, so its memory has to
  // stay alive.
  mText = bytes;
  mEncoding.Set(encoding);
  NormalizeIfUnicode();
}

void GString::SetInt(int value) {
  mText.SetInt(value);
  mEncoding.Set(GEncoding::GetASCII());
}

void GString::SetUInt(unsigned value) {
  mText.SetUInt(value);
  mEncoding.Set(GEncoding::GetASCII());
}

void GString::Clear() {
  mText.SetBytes(nullptr, 0);
  mEncoding.Release();
}

bool GString::IsUnicode() const {
  GEncoding* encoding = mEncoding.Get();
  return encoding != nullptr && encoding->GetKind() == GEncoding::kUnicode;
}

// A string that is not Unicode is converted whole on each call, which is costly in a loop. The
// index is not checked.
char16_t GString::UnitOfUnicodeForm(int index) const {
  GBuffer scratch;
  return UnicodeForm(*this, scratch).WideAt(index);
}

// Counts UTF-16 units, so a character stored as a surrogate pair counts as two.
int GString::UnitLength() const {
  GBuffer scratch;
  return UnicodeForm(*this, scratch).WideLength();
}

// Returns the encoding's verdict on the conversion, kExact if nothing was lost. A string without
// encoding gives empty output and counts as exact.
int GString::ConvertTo(GBuffer& out, GEncoding* target) const {
  GEncoding* own = mEncoding.Get();
  if (own == nullptr) {
    out.SetBytes(nullptr, 0);
    return GEncoding::kExact;
  }
  // Encodings are compared by address; the same object means a plain assignment, which shares a
  // borrowed block.
  if (target == own) {
    out = mText;
    return GEncoding::kExact;
  }
  int result = target->Convert(mText, own, out);
  if (target->GetKind() == GEncoding::kUnicode) static_cast<GUnicodeEncoding*>(target)->Normalize(out);
  return result;
}

GString& GString::operator+=(const GString& other) {
  // An empty left side takes over the other string's encoding as well, so no conversion is needed.
  if (mEncoding.Get() == nullptr || IsEmpty()) {
    if (this != &other) *this = other;
    return *this;
  }
  if (other.mEncoding.Get() == nullptr || other.IsEmpty()) return *this;
  if (mEncoding.Get() == other.mEncoding.Get()) {
    if (this == &other) {
      // Appending may replace the block being read, so a self-append works from a copy.
      GBuffer copy(mText.Data(), mText.Length());
      mText += copy;
    } else {
      mText += other.mText;
    }
    return *this;
  }
  // With different encodings this string turns Unicode for good: ASCII "a" plus a WinAnsi E9
  // becomes 61 00 E9 00.
  GBuffer otherWide;
  other.ConvertTo(otherWide, GEncoding::GetUnicode());
  MakeUnicode();
  mText += otherWide;
  return *this;
}

int GString::ToInt() const {
  GBuffer ascii;
  ConvertTo(ascii, GEncoding::GetASCII());
  return ascii.ToInt();
}

uint32_t GString::ToUInt32() const {
  GBuffer ascii;
  ConvertTo(ascii, GEncoding::GetASCII());
  // Parsing in 64 bits keeps values above 2147483647 intact; the cast then takes the low 32 bits,
  // so "-1" gives 4294967295.
  return static_cast<uint32_t>(static_cast<unsigned long long>(ascii.ToInt64()));
}

double GString::ToDouble() const {
  GBuffer ascii;
  ConvertTo(ascii, GEncoding::GetASCII());
  return ascii.ToDouble();
}

// GStringEqual treats texts in different encodings as equal if their Unicode forms match, so each
// branch has to give the hash of that form. The 0 for a missing encoding agrees with the hash of
// an empty buffer.
uint32_t GString::Hash() const {
  GEncoding* encoding = mEncoding.Get();
  if (encoding == nullptr) return 0;
  if (encoding->GetKind() == GEncoding::kUnicode) return mText.Hash();
  if (IsTableEncoding(encoding)) return static_cast<G8BitEncoding*>(encoding)->HashAsUnicode(mText);
  GBuffer wide;
  ConvertTo(wide, GEncoding::GetUnicode());
  return wide.Hash();
}

void GString::MakeUnicode() {
  GEncoding* encoding = mEncoding.Get();
  if (encoding != nullptr && encoding->GetKind() == GEncoding::kUnicode) return;
  GUnicodeEncoding* unicode = Unicode();
  if (encoding == nullptr) {
    mText.SetBytes(nullptr, 0);
  } else {
    GBuffer wide;
    // Converts into a separate buffer, because mText is the source; the encoding changes only once
    // the new bytes are in place.
    encoding->ToUnicode(mText, unicode, wide);
    unicode->Normalize(wide);
    mText.Swap(wide);
  }
  mEncoding.Set(unicode);
}

bool GStringEqual(const GString& a, const GString& b) {
  if (a.GetEncoding() == b.GetEncoding()) return GBufferEqual(a.GetText(), b.GetText());
  GBuffer scratchA;
  GBuffer scratchB;
  return GBufferEqual(UnicodeForm(a, scratchA), UnicodeForm(b, scratchB));
}

bool GStringNotEqual(const GString& a, const GString& b) { return !GStringEqual(a, b); }

// Compares the little-endian bytes, which gives a consistent order but not that of the code
// points: U+0100 (00 01) comes before U+0041 (41 00).
bool GStringLess(const GString& a, const GString& b) {
  GBuffer scratchA;
  GBuffer scratchB;
  return GBufferLess(UnicodeForm(a, scratchA), UnicodeForm(b, scratchB));
}

GString GStringConcat(const GString& a, const GString& b) {
  GString result(a);
  result += b;
  return result;
}

bool IsLosslessToUnicode(const GBuffer& text, GEncoding* encoding) {
  if (encoding == nullptr) return true;
  GEncoding::Kind kind = encoding->GetKind();
  // Code pages are reported as lossless without a trial conversion.
  if (kind == GEncoding::kCodePage) return true;
  GBuffer wide;
  // Only the verdict matters here; the converted text is thrown away.
  return encoding->ToUnicode(text, GEncoding::GetUnicode(), wide) == GEncoding::kExact;
}
