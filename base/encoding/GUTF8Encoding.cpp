/*
 * Converts between UTF-8 and UTF-16LE, with UTF-16 as the middle step for any other source
 * encoding. Decoding walks the lead bytes, writes units into a buffer sized for the worst case and
 * trims it at the end; encoding works the same way in the other direction. Convert lets the source
 * encoding produce UTF-16 first and then encodes that, handing on the first step's result code.
 */
#include "base/encoding/GUTF8Encoding.h"

namespace {
// Writes the low byte first: 0x20AC becomes AC 20.
void PutUnit(unsigned char*& to, uint32_t unit) {
  *to++ = static_cast<unsigned char>(unit & 0xFF);
  *to++ = static_cast<unsigned char>(unit >> 8);
}

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }
}  // namespace

GUTF8Encoding::GUTF8Encoding() : mName("UTF-8Encoding", 13) {}

int GUTF8Encoding::ToUnicode(const GBuffer& source, GEncoding*, GBuffer& out) { return DecodeToUnicode(source, out); }

int GUTF8Encoding::DecodeToUnicode(const GBuffer& source, GBuffer& out) {
  int n = source.Length();
  if (n == 0) {
    out.SetBytes(nullptr, 0);
    return kExact;
  }
  const unsigned char* from = reinterpret_cast<const unsigned char*>(source.Data());
  // Two bytes of output per input byte are enough: a one-byte sequence gives one unit, and a
  // four-byte sequence gives two units.
  unsigned char* start = reinterpret_cast<unsigned char*>(out.Prepare(2 * n));
  unsigned char* to = start;
  int result = kExact;
  int i = 0;
  while (i < n) {
    unsigned char b1 = from[i];
    if (b1 == 0) {
      PutUnit(to, 0);
      // The zero is kept as a unit, yet the text no longer counts as exact.
      result = kReplaced;
      ++i;
    } else if (b1 < 0x80) {
      PutUnit(to, b1);
      ++i;
    } else if ((b1 & 0xE0) == 0xC0) {
      if (i + 1 >= n || !IsContinuation(from[i + 1])) {
        result = kFailed;
        break;
      }
      // The mask drops the lead byte's marker bits: C3 A9 gives 0x0C0 | 0x29 = 0xE9.
      PutUnit(to, ((b1 << 6) & 0x7FF) | (from[i + 1] & 0x3F));
      i += 2;
    } else if ((b1 & 0xF0) == 0xE0) {
      if (i + 2 >= n || !IsContinuation(from[i + 1]) || !IsContinuation(from[i + 2])) {
        result = kFailed;
        break;
      }
      PutUnit(to, ((b1 << 12) | ((from[i + 1] << 6) & 0xFFF) | (from[i + 2] & 0x3F)) & 0xFFFF);
      i += 3;
    } else if ((b1 & 0xF8) == 0xF0) {
      if (i + 3 >= n || !IsContinuation(from[i + 1]) || !IsContinuation(from[i + 2]) || !IsContinuation(from[i + 3])) {
        result = kFailed;
        break;
      }
      uint32_t c = ((b1 & 0x07u) << 18) | ((from[i + 1] & 0x3Fu) << 12) | ((from[i + 2] & 0x3Fu) << 6) | (from[i + 3] & 0x3Fu);
      // Four bytes can also spell values below U+10000 or above U+10FFFF, which have no surrogate
      // pair.
      if (c < 0x10000 || c > 0x10FFFF) {
        result = kFailed;
        break;
      }
      c -= 0x10000;
      // For U+1F600 the remainder is 0xF600, whose upper bits give 0xD83D and whose lower ten bits
      // give 0xDE00.
      PutUnit(to, 0xD800 | (c >> 10));
      PutUnit(to, 0xDC00 | (c & 0x3FF));
      i += 4;
    } else {
      result = kFailed;  // a stray continuation byte or a lead byte that UTF-8 does not have
      break;
    }
  }
  out.SetLength(static_cast<int>(to - start));
  return result;
}

void GUTF8Encoding::EncodeFromUnicode(const GBuffer& source, GBuffer& out) {
  int units = source.WideLength();
  if (units == 0) {
    out.SetBytes(nullptr, 0);
    return;
  }
  // One unit needs at most three bytes; a surrogate pair needs four, less than the six reserved
  // for its two units.
  unsigned char* start = reinterpret_cast<unsigned char*>(out.Prepare(3 * units));
  unsigned char* to = start;
  for (int i = 0; i < units; ++i) {
    uint32_t u = source.WideAt(i);
    if (u < 0x80) {
      *to++ = static_cast<unsigned char>(u);
    } else if (u <= 0x7FF) {
      *to++ = static_cast<unsigned char>(0xC0 | (u >> 6));
      *to++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
    } else if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units && source.WideAt(i + 1) >= 0xDC00 && source.WideAt(i + 1) <= 0xDFFF) {
      uint32_t c = 0x10000 + ((u - 0xD800) << 10) + (source.WideAt(i + 1) - 0xDC00);
      *to++ = static_cast<unsigned char>(0xF0 | (c >> 18));
      *to++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
      *to++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
      *to++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
      // The low half has been consumed together with the high half.
      ++i;
    } else {
      *to++ = static_cast<unsigned char>(0xE0 | (u >> 12));
      *to++ = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
      *to++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
    }
  }
  out.SetLength(static_cast<int>(to - start));
}

int GUTF8Encoding::Convert(const GBuffer& source, GEncoding* sourceEncoding, GBuffer& out) {
  GBuffer wide;
  int result = sourceEncoding->ToUnicode(source, GEncoding::GetUnicode(), wide);
  // Unlike DecodeToUnicode, a failed conversion leaves no partial text in out.
  if (result == kFailed) {
    out.SetLength(0);
    return result;
  }
  EncodeFromUnicode(wide, out);
  return result;
}
