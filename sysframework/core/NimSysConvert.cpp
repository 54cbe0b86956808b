/*
 * Converts text between UTF-16, UTF-8, code pages and URL escapes on top of the base library's
 * encodings. The private helpers convert whole strings in memory; the public functions add the
 * capacity checks and the closing zero. Failure differs by family: the UTF-8 and URL functions
 * with a buffer return -1, while the code page ones return 0, which is also their answer for an
 * empty text.
 */
#include "sysframework/core/NimSysConvert.h"

#include <cstring>

#include "base/encoding/GCodePageRegistry.h"
#include "base/encoding/GEncoding.h"
#include "base/encoding/GUTF8Encoding.h"
#include "base/error/GException.h"
#include "base/string/GBuffer.h"
#include "sysframework/core/NimSysText.h"

namespace NimSys {
namespace {
bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The base library's decoder reads over-long forms as the characters they spell; they are
// refused here first. Encoded surrogates stay acceptable, as the encoder writes a lone one so.
bool IsWellFormedUtf8(const unsigned char* s, size_t n) {
  size_t i = 0;
  while (i < n) {
    // The lead byte fixes how many bytes follow and the range of the first of them. C0 and C1 end
    // in the refusal below, as they could start nothing but over-long forms of ASCII.
    unsigned char b = s[i];
    size_t follow;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (b < 0x80) {
      ++i;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      follow = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      follow = 2;
      // E0 80 to E0 9F would spell characters below U+0800, which fit in two bytes.
      if (b == 0xE0) low = 0xA0;
    } else if (b >= 0xF0 && b <= 0xF4) {
      follow = 3;
      // F0 with a second byte below 90 would be over-long, and F4 with one above 8F would lie
      // beyond U+10FFFF.
      if (b == 0xF0) low = 0x90;
      if (b == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    // The lead byte and its followers must all be there: E2 82 at the end leaves 2 bytes with
    // follow at 2 and is refused before a read past the end.
    if (n - i <= follow) return false;
    if (s[i + 1] < low || s[i + 1] > high) return false;
    for (size_t k = 2; k <= follow; ++k) {
      if (!IsContinuation(s[i + k])) return false;
    }
    i += follow + 1;
  }
  return true;
}

GBuffer WideBuffer(const char16_t* text, size_t n) {
  GBuffer wide;
  wide.Reserve(static_cast<int>(2 * n));
  for (size_t i = 0; i < n; ++i) wide.AppendWideChar(text[i]);
  return wide;
}

void AssignWide(const GBuffer& wide, std::u16string& out) {
  int n = wide.WideLength();
  out.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out[static_cast<size_t>(i)] = wide.WideAt(i);
}

bool DecodeUtf8(const char* text, size_t n, std::u16string& out) {
  out.clear();
  if (n == 0) return true;
  if (!IsWellFormedUtf8(reinterpret_cast<const unsigned char*>(text), n)) return false;
  GBuffer wide;
  if (GUTF8Encoding::DecodeToUnicode(GBuffer(text, static_cast<int>(n)), wide) == GEncoding::kFailed) return false;
  AssignWide(wide, out);
  return true;
}

std::string EncodeUtf8(const char16_t* text, size_t n) {
  if (n == 0) return std::string();
  GBuffer bytes;
  GUTF8Encoding::EncodeFromUnicode(WideBuffer(text, n), bytes);
  return std::string(bytes.Data(), static_cast<size_t>(bytes.Length()));
}

uint32_t ResolveCodePage(uint32_t codePage) {
  return codePage == kSystemCodePage ? static_cast<uint32_t>(GCodePageRegistry::Get().GetSystemCodePage()) : codePage;
}

GEncoding* CodePageEncoding(uint32_t codePage) {
  // A GException from the lookup becomes null, which the callers turn into false.
  try {
    return GEncoding::GetCodePage(static_cast<int>(codePage));
  } catch (const GException&) {
    return nullptr;
  }
}

bool DecodeCodePage(const char* text, size_t n, uint32_t codePage, std::u16string& out) {
  out.clear();
  // Resolved before the comparison, so that a system code page of UTF-8 also takes the strict
  // UTF-8 branch.
  codePage = ResolveCodePage(codePage);
  if (codePage == kUtf8CodePage) return DecodeUtf8(text, n, out);
  if (n == 0) return true;
  GEncoding* encoding = CodePageEncoding(codePage);
  if (encoding == nullptr) return false;
  GBuffer wide;
  try {
    if (encoding->ToUnicode(GBuffer(text, static_cast<int>(n)), GEncoding::GetUnicode(), wide) == GEncoding::kFailed) return false;
  } catch (const GException&) {
    return false;
  }
  AssignWide(wide, out);
  return true;
}

bool EncodeCodePage(const char16_t* text, size_t n, uint32_t codePage, std::string& out) {
  out.clear();
  codePage = ResolveCodePage(codePage);
  if (codePage == kUtf8CodePage) {
    out = EncodeUtf8(text, n);
    return true;
  }
  if (n == 0) return true;
  GEncoding* encoding = CodePageEncoding(codePage);
  if (encoding == nullptr) return false;
  GBuffer bytes;
  try {
    if (encoding->Convert(WideBuffer(text, n), GEncoding::GetUnicode(), bytes) == GEncoding::kFailed) return false;
  } catch (const GException&) {
    return false;
  }
  // Data() may be null for an empty result, and assign must not be given a null pointer.
  out.assign(bytes.Data() != nullptr ? bytes.Data() : "", static_cast<size_t>(bytes.Length()));
  return true;
}

size_t NarrowLength(const char* text) { return text != nullptr ? std::strlen(text) : 0; }
size_t WideLength(const char16_t* text) { return static_cast<size_t>(Core::Uni16Length(text)); }

int32_t HexNibble(char c) {
  int32_t value;
  if (c >= 'a') {
    value = c - 'a' + 10;
  } else if (c >= 'A') {
    value = c - 'A' + 10;
  } else {
    value = c - '0';
  }
  return value & 0x0F;
}
}  // namespace

int32_t Uni16ToUtf8(const char16_t* text, char* buffer, int32_t capacity) {
  if (capacity <= 0) return -1;
  std::string bytes = EncodeUtf8(text, WideLength(text));
  // Strictly less, as the closing zero needs a byte too.
  if (bytes.size() < static_cast<size_t>(capacity)) {
    std::memcpy(buffer, bytes.data(), bytes.size());
    buffer[bytes.size()] = 0;
    return static_cast<int32_t>(bytes.size());
  }
  // Only whole characters go into the prefix: the cut moves back to a lead byte.
  size_t cut = static_cast<size_t>(capacity - 1);
  while (cut > 0 && IsContinuation(static_cast<unsigned char>(bytes[cut]))) --cut;
  // With capacity 5, the bytes 61 C3 A9 E2 82 AC are first cut at 4. Byte 82 continues a
  // character, so the cut moves back to 3, and the buffer gets 61 C3 A9 and the zero.
  std::memcpy(buffer, bytes.data(), cut);
  buffer[cut] = 0;
  return -1;
}

int32_t Utf8ToUni16(const char* text, char16_t* buffer, int32_t capacity) {
  if (capacity <= 0) return -1;
  // Emptied first, so that the failures below leave an empty string.
  buffer[0] = 0;
  std::u16string wide;
  if (!DecodeUtf8(text, NarrowLength(text), wide)) return -1;
  if (wide.size() >= static_cast<size_t>(capacity)) return -1;
  std::memcpy(buffer, wide.data(), wide.size() * sizeof(char16_t));
  buffer[wide.size()] = 0;
  return static_cast<int32_t>(wide.size());
}

int32_t UrlEscape(const char* text, char* buffer, int32_t capacity) {
  static const char kDigits[] = "0123456789abcdef";
  if (capacity <= 0) return -1;
  int32_t n = 0;
  for (const char* p = text != nullptr ? text : ""; *p != 0; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.';
    int32_t needed = plain ? 1 : 3;
    // The extra 1 keeps room for the zero, and an escape goes in whole or not at all. "a b" with
    // capacity 5 writes "a%20", then stops at b because 4 + 1 + 1 exceeds 5.
    if (n + needed + 1 > capacity) {
      buffer[n] = 0;
      return -1;
    }
    if (plain) {
      buffer[n++] = static_cast<char>(c);
    } else {
      buffer[n++] = '%';
      buffer[n++] = kDigits[c >> 4];
      buffer[n++] = kDigits[c & 0x0F];
    }
  }
  buffer[n] = 0;
  return n;
}

// The capacity does not count the closing zero: the buffer needs capacity + 1 bytes, since the
// zero can land at buffer[capacity]. UrlToUni16 allocates its scratch that way.
int32_t UrlUnescape(const char* text, char* buffer, int32_t capacity) {
  if (capacity < 0) return -1;
  int32_t n = 0;
  const char* p = text != nullptr ? text : "";
  while (*p != 0) {
    if (n == capacity) {
      buffer[n] = 0;
      return -1;
    }
    // Tested before the hex form, which would otherwise take the second "%" for a digit: "%%41"
    // gives "%41", not one character.
    if (p[0] == '%' && p[1] == '%') {
      buffer[n++] = '%';
      p += 2;
    } else if (p[0] == '%' && p[1] != 0 && p[2] != 0) {
      buffer[n++] = static_cast<char>((HexNibble(p[1]) << 4) | HexNibble(p[2]));
      p += 3;
    } else {
      // A "%" too close to the end to start an escape stands for itself.
      buffer[n++] = *p++;
    }
  }
  buffer[n] = 0;
  return n;
}

int32_t Uni16ToUrl(const char16_t* text, char* buffer, int32_t capacity) {
  size_t units = WideLength(text);
  if (units == 0) {
    if (capacity <= 0) return -1;
    buffer[0] = 0;
    return 0;
  }
  // A UTF-16 unit takes at most 3 bytes in UTF-8, and a surrogate pair 4 for its 2 units, so the
  // scratch holds the longest result and the zero.
  std::string scratch(3 * units + 1, '\0');
  if (Uni16ToUtf8(text, &scratch[0], static_cast<int32_t>(scratch.size())) < 0) return -1;
  return UrlEscape(scratch.c_str(), buffer, capacity);
}

int32_t UrlToUni16(const char* text, char16_t* buffer, int32_t capacity) {
  size_t n = NarrowLength(text);
  if (capacity > 0) buffer[0] = 0;
  if (n == 0) return -1;
  // Unescaping does not lengthen a text, so n bytes and the zero are enough.
  std::string scratch(n + 1, '\0');
  if (UrlUnescape(text, &scratch[0], static_cast<int32_t>(n)) < 0) return -1;
  return Utf8ToUni16(scratch.c_str(), buffer, capacity);
}

int32_t MultiByteToUni16(const char* text, uint32_t codePage, char16_t* buffer, int32_t capacity) {
  std::u16string wide;
  bool converted = DecodeCodePage(text != nullptr ? text : "", NarrowLength(text), codePage, wide);
  // A negative capacity counts as 0, because the cast to size_t would turn it into a huge one.
  if (converted && wide.size() + 1 > static_cast<size_t>(capacity < 0 ? 0 : capacity)) return 0;
  if (!converted) {
    if (capacity > 0) buffer[0] = 0;
    return 0;
  }
  std::memcpy(buffer, wide.data(), wide.size() * sizeof(char16_t));
  buffer[wide.size()] = 0;
  return static_cast<int32_t>(wide.size());
}

int32_t Uni16ToMultiByte(const char16_t* text, char* buffer, uint32_t codePage, int32_t capacity) {
  size_t units = WideLength(text);
  // Refused before any conversion, with the buffer untouched. The later check counts bytes, as one
  // unit can need several.
  if (capacity <= 0 || units > static_cast<size_t>(capacity)) return 0;
  std::string bytes;
  if (!EncodeCodePage(text, units, codePage, bytes) || bytes.size() + 1 > static_cast<size_t>(capacity)) {
    buffer[0] = 0;
    return 0;
  }
  std::memcpy(buffer, bytes.data(), bytes.size());
  buffer[bytes.size()] = 0;
  return static_cast<int32_t>(bytes.size());
}

int32_t AnsiToUni16(const char* text, char16_t* buffer, int32_t capacity) {
  return MultiByteToUni16(text, kSystemCodePage, buffer, capacity);
}

int32_t Uni16ToAnsi(const char16_t* text, char* buffer, int32_t capacity) {
  return Uni16ToMultiByte(text, buffer, kSystemCodePage, capacity);
}

std::u16string MakeWString(const char* text) {
  std::u16string wide;
  // The result can be ignored: the string is emptied first and filled once the conversion has
  // succeeded, so a failure gives an empty string.
  DecodeCodePage(text != nullptr ? text : "", NarrowLength(text), kSystemCodePage, wide);
  return wide;
}

std::u16string WStringFromString(const std::string& text) { return NarrowToWString(text); }

std::u16string NarrowToWString(const std::string& text) {
  std::u16string wide;
  DecodeCodePage(text.data(), text.size(), kSystemCodePage, wide);
  return wide;
}

std::string WideToNarrowString(const std::u16string& text) {
  std::string narrow;
  EncodeCodePage(text.data(), text.size(), kSystemCodePage, narrow);
  return narrow;
}

bool Utf8ToWide(const std::string& text, std::u16string& out) {
  // A zero byte is valid UTF-8 but is refused here, so callers do not get a text that would end
  // early when read up to its zero.
  if (text.find('\0') != std::string::npos) {
    out.clear();
    return false;
  }
  if (DecodeUtf8(text.data(), text.size(), out)) return true;
  out.clear();
  return false;
}

std::string WideToUtf8(const std::u16string& text) { return EncodeUtf8(text.data(), text.size()); }
}  // namespace NimSys
