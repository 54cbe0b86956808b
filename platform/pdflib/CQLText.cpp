/*
 * Converts text at the library's edge: callers' encodings to UTF-8 on the way in, UTF-8 to theirs
 * on the way out, and to WinAnsi for the standard PDF fonts. NextUtf8 does the checking of UTF-8;
 * on failure it leaves the index where it was, so a caller that goes on must step one byte itself.
 * DecodeText and LegacyToUtf8 refuse malformed input, while ToValidUtf8, Utf8ToWinAnsi and the
 * ASCII and UTF-16 branches of EncodeText put in a replacement and carry on. The functions share
 * no state.
 */
#include "platform/pdflib/CQLText.h"

#include "platform/pdflib/CQLibrary.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace cql {
namespace {

// Does not check the value, so callers must pass a code point that is neither a surrogate nor
// above U+10FFFF. U+20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Reads one code point at i; false for a malformed, overlong or surrogate sequence.
bool NextUtf8(const std::string& s, size_t& i, char32_t& c) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  int extra;
  char32_t min;
  if (b0 < 0x80) {
    c = b0;
    ++i;
    return true;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1, c = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, c = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, c = b0 & 0x07, min = 0x10000;
  } else {
    return false;
  }
  // i + extra is the index of the last byte needed, so a sequence cut off by the end of the text
  // is refused before it is read.
  if (i + extra >= s.size()) return false;
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return false;
    c = (c << 6) | (b & 0x3F);
  }
  // The minimum for each length catches overlong forms: C0 80 decodes to 0, which is below 0x80.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  i += extra + 1;
  return true;
}

}  // namespace

bool IsValidUtf8(const std::string& text) {
  char32_t c;
  for (size_t i = 0; i < text.size();)
    if (!NextUtf8(text, i, c)) return false;
  return true;
}

// A sequence cut short costs one replacement per byte: a trailing E2 82 becomes two U+FFFD.
std::string ToValidUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  char32_t c;
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    if (NextUtf8(text, i, c)) {
      out.append(text, start, i - start);
    } else {
      ++i;
      AppendUtf8(out, 0xFFFD);
    }
  }
  return out;
}

bool LegacyToUtf8(const std::string& bytes, const char* charset, std::string& utf8) {
  utf8.clear();
  iconv_t cd = iconv_open("UTF-8", charset);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string in = bytes;
  char* inPtr = &in[0];
  size_t inLeft = in.size();
  bool ok = true;
  char buffer[256];
  while (ok && inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    // E2BIG only means that the buffer is full, so the loop empties it and goes on. Another error,
    // such as a character cut off at the end of the input, stops it, and utf8 then holds just the
    // part converted so far.
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) && errno != E2BIG) ok = false;
    utf8.append(buffer, sizeof buffer - outLeft);
  }
  iconv_close(cd);
  return ok && IsValidUtf8(utf8);
}

bool DecodeText(const void* text, int32_t encoding, std::string& utf8) {
  utf8.clear();
  if (text == nullptr) return false;
  switch (encoding) {
    case CQL_ENC_ASCII: {
      const auto* p = static_cast<const unsigned char*>(text);
      for (; *p; ++p) {
        if (*p >= 0x80) return false;
        utf8 += static_cast<char>(*p);
      }
      return true;
    }
    case CQL_ENC_SYSTEM:
    case CQL_ENC_UTF8:
      utf8 = static_cast<const char*>(text);
      return IsValidUtf8(utf8);
    case CQL_ENC_UTF16: {
      const auto* p = static_cast<const char16_t*>(text);
      for (; *p; ++p) {
        char32_t c = *p;
        if (c >= 0xD800 && c <= 0xDBFF) {
          // p[1] can be read because *p is not the terminator; a high surrogate at the end meets
          // the zero there and is refused. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
          const char32_t low = p[1];
          if (low < 0xDC00 || low > 0xDFFF) return false;
          c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
          ++p;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
          return false;
        }
        AppendUtf8(utf8, c);
      }
      return true;
    }
    default:
      return false;
  }
}

bool EncodeText(const std::string& utf8, int32_t encoding, std::string& bytes) {
  bytes.clear();
  switch (encoding) {
    case CQL_ENC_ASCII: {
      char32_t c;
      for (size_t i = 0; i < utf8.size();) {
        if (!NextUtf8(utf8, i, c)) {
          ++i;
          c = '?';
        }
        bytes += c < 0x80 ? static_cast<char>(c) : '?';
      }
      return true;
    }
    case CQL_ENC_SYSTEM:
    case CQL_ENC_UTF8:
      bytes = utf8;
      return true;
    case CQL_ENC_UTF16: {
      std::u16string units;
      char32_t c;
      for (size_t i = 0; i < utf8.size();) {
        if (!NextUtf8(utf8, i, c)) {
          ++i;
          c = 0xFFFD;
        }
        if (c >= 0x10000) {
          c -= 0x10000;
          units += static_cast<char16_t>(0xD800 + (c >> 10));
          units += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
          units += static_cast<char16_t>(c);
        }
      }
      // The units keep the machine's byte order and get no byte order mark.
      bytes.assign(reinterpret_cast<const char*>(units.data()), units.size() * 2);
      return true;
    }
    default:
      return false;
  }
}

size_t TerminatorBytes(int32_t encoding) { return encoding == CQL_ENC_UTF16 ? 2 : 1; }

std::string Utf8ToWinAnsi(const std::string& utf8) {
  // The code points WinAnsiEncoding places in 0x80..0x9F; the rest of 0xA0..0xFF is Latin-1.
  static const char32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                     0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  std::string out;
  out.reserve(utf8.size());
  char32_t c;
  for (size_t i = 0; i < utf8.size();) {
    if (!NextUtf8(utf8, i, c)) {
      ++i;
      out += '?';
      continue;
    }
    if (c == '\t') c = ' ';
    if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF)) {
      out += static_cast<char>(c);
      continue;
    }
    char mapped = '?';
    // The slot is the offset from 0x80: U+2019 is in slot 18 and becomes 0x92. The zero slots are
    // unassigned, and skipping them keeps a NUL character from matching one.
    for (int k = 0; k < 32; ++k)
      if (kHigh[k] != 0 && kHigh[k] == c) mapped = static_cast<char>(0x80 + k);
    out += mapped;
  }
  return out;
}

// Bytes from 0x80 up are left alone, so UTF-8 sequences stay whole and the result does not depend
// on the locale.
std::string AsciiLower(std::string text) {
  for (char& ch : text)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return text;
}

}  // namespace cql
