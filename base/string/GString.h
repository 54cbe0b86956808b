#pragma once

#include <cstdint>

#include "base/encoding/GEncodingRef.h"
#include "base/string/GBuffer.h"

class GEncoding;

// The system's text: bytes in some encoding plus a counted reference to that encoding. 8-bit
// literals are ASCII; Unicode strings hold UTF-16LE. Character operations convert the string to
// Unicode first, so their indexes count 16-bit units. A string without encoding holds no text.
class GString {
 public:
  GString() = default;
  GString(const char* ascii);  // NOLINT: literals convert implicitly, as everywhere in the system
  GString(const void* zeroTerminated, GEncoding* encoding);
  GString(const void* data, int n, GEncoding* encoding);
  GString(const GBuffer& bytes, GEncoding* encoding);
  explicit GString(int value);
  explicit GString(unsigned value);
  explicit GString(long long value);
  GString(double value, const GBuffer& format);
  GString(double value, int precision);
  GString(const GString& other) = default;
  GString(GString&& other) noexcept;
  GString& operator=(const GString& other);
  GString& operator=(GString&& other) noexcept;
  ~GString() = default;

  // UTF-8 is the form of file names, XML and the command line on this platform.
  static GString FromUTF8(const char* text, int n = -1);
  GBuffer ToUTF8() const;
  // A Unicode string from UTF-16 units.
  static GString FromUnits(const char16_t* units, int count);

  void Set(const void* zeroTerminated, GEncoding* encoding);
  void Set(const void* data, int n, GEncoding* encoding);
  void Set(const GBuffer& bytes, GEncoding* encoding);
  void SetInt(int value);
  void SetUInt(unsigned value);
  void Clear();
  bool IsEmpty() const { return mText.Length() == 0; }

  const GBuffer& GetText() const { return mText; }
  GEncoding* GetEncoding() const { return mEncoding.Get(); }
  bool IsUnicode() const;
  // Length in units of the Unicode form (converts when the string is not Unicode).
  int UnitLength() const;

  // Result codes: 1 exact, bit 2 set when characters were replaced, 4 when the conversion failed.
  int ConvertTo(GBuffer& out, GEncoding* target) const;

  GString& operator+=(const GString& other);

  int ToInt() const;
  uint32_t ToUInt32() const;
  double ToDouble() const;
  uint32_t Hash() const;

  // Character operations; each leaves the string in the Unicode encoding.
  void MakeUnicode();
  void EraseChars(int pos, int count);
  void InsertAt(int pos, const GString& other);
  void InsertChar(int pos, char16_t unit);
  int Find(const GString& other, int from = 0);
  int FindChar(char16_t unit, int from = 0);
  int FindLastChar(char16_t unit, int limit);
  GString Mid(int pos, int count = -1);
  void MidInto(GString& out, int pos, int count = -1);
  bool ReplaceAll(int from, GString& find, GString& replacement);
  bool ReplaceChar(int from, char16_t oldUnit, char16_t newUnit);
  void ToLower();
  void ToUpper();
  // The unit at that index of the Unicode form, as UnitLength counts them (a string in another
  // encoding is converted first; reading its bytes as units ran past its end).
  char16_t UnitAt(int index) const { return IsUnicode() ? mText.WideAt(index) : UnitOfUnicodeForm(index); }

  // Fills "%1" to "%9" and "%s" with the arguments; inserted text is never scanned again, and a
  // placeholder without argument stays as it is. The result is Unicode.
  void Format(const GString* const* args, int count);
  void Format(const GString& a1);
  void Format(const GString& a1, const GString& a2);
  void Format(const GString& a1, const GString& a2, const GString& a3);

 private:
  char16_t UnitOfUnicodeForm(int index) const;
  void StoreText(const void* data, int n, GEncoding* encoding);
  void NormalizeIfUnicode();

  GBuffer mText;
  GEncodingRef mEncoding;
};

bool GStringEqual(const GString& a, const GString& b);
bool GStringNotEqual(const GString& a, const GString& b);
// Unsigned byte order of the UTF-16LE forms (low byte of each unit first).
bool GStringLess(const GString& a, const GString& b);
GString GStringConcat(const GString& a, const GString& b);
bool IsLosslessToUnicode(const GBuffer& text, GEncoding* encoding);

inline bool operator==(const GString& a, const GString& b) { return GStringEqual(a, b); }
inline bool operator!=(const GString& a, const GString& b) { return GStringNotEqual(a, b); }
inline bool operator<(const GString& a, const GString& b) { return GStringLess(a, b); }
inline uint32_t GHashValue(const GString& key) { return key.Hash(); }
