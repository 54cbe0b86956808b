/*
 * Converts between one-byte text and UTF-16LE by table lookup, and between codes and glyph names.
 * A derived constructor fills the byte table and then calls Finish, which derives the inverse
 * table, the glyph names and the name map from it; a later change to the byte table would leave
 * those three stale. Zero means "no character" in both tables, and the conversions turn it into
 * '@' and the result kReplaced.
 */
#include "base/encoding/G8BitEncoding.h"

#include <algorithm>
#include <cstring>

#include "base/encoding/GCharCode.h"
#include "base/encoding/GEncodingData.h"

// Without a base table, every byte starts unmapped and the derived class sets its own entries.
G8BitEncoding::G8BitEncoding(const char* name, const char16_t* baseTable) : mName(name, static_cast<int>(std::strlen(name))) {
  if (baseTable != nullptr) {
    std::memcpy(mTable, baseTable, sizeof mTable);
  } else {
    std::memset(mTable, 0, sizeof mTable);
  }
  std::memset(mInverse, 0, sizeof mInverse);
  std::fill(mGlyphNames, mGlyphNames + 256, nullptr);
}

void G8BitEncoding::Finish(const char* fillerName, const unsigned char* fillers, int fillerCount) {
  // Byte 0 stays unmapped so that a 0 from the inverse lookup can mean "not found".
  mTable[0] = 0;
  // The lowest byte wins, except that a byte standing for its own code point always does: a text
  // with U+00F7 must encode to 0xF7 even when a lower byte was given the same character.
  for (int b = 0; b < 256; ++b) {
    char16_t t = mTable[b];
    if (t >= 1 && t <= 255 && (mInverse[t] == 0 || t == b)) mInverse[t] = static_cast<unsigned char>(b);
  }
  bool isFiller[256] = {};
  for (int i = 0; i < fillerCount; ++i) {
    isFiller[fillers[i]] = true;
    mGlyphNames[fillers[i]] = fillerName;
  }
  for (int b = 0; b < 256; ++b) {
    // Skips control codes and also unmapped bytes, whose entry is 0.
    if (isFiller[b] || mTable[b] < 0x20) continue;
    const char* glyph = GPreferredGlyphName(mTable[b]);
    if (glyph == nullptr) continue;
    mGlyphNames[b] = glyph;
    GBuffer key;
    key.AttachCString(glyph);
    // The same preference as in the inverse table: the lowest byte keeps a shared glyph name
    // unless a later byte stands for its own code point.
    if (!mCodeOfName.Contains(key) || mTable[b] == b) mCodeOfName.Insert(key, b);
  }
}

int G8BitEncoding::ToUnicode(const GBuffer& source, GEncoding*, GBuffer& out) {
  int n = source.Length();
  if (n == 0) {
    out.SetBytes(nullptr, 0);
    return kExact;
  }
  // The output is written while the source is still being read, two bytes for one, so the two must
  // be different buffers.
  unsigned char* to = reinterpret_cast<unsigned char*>(out.Prepare(2 * n));
  out.SetLength(2 * n);
  const unsigned char* from = reinterpret_cast<const unsigned char*>(source.Data());
  int result = kExact;
  for (int i = 0; i < n; ++i) {
    char16_t u = mTable[from[i]];
    if (u == 0) {
      u = kReplacementByte;
      result = kReplaced;
    }
    // Low byte first: U+20AC is written as AC 20.
    to[2 * i] = static_cast<unsigned char>(u & 0xFF);
    to[2 * i + 1] = static_cast<unsigned char>(u >> 8);
  }
  return result;
}

unsigned char G8BitEncoding::MapUnit(char16_t unit) const {
  // Up to 255 the inverse table answers directly. Higher units need a scan of the byte table,
  // where the lowest matching byte wins.
  if (unit <= 255) return mInverse[unit];
  for (int b = 0; b < 256; ++b) {
    if (mTable[b] == unit) return static_cast<unsigned char>(b);
  }
  return 0;
}

int G8BitEncoding::FromUnicode(const GBuffer& source, GBuffer& out) const {
  int units = source.WideLength();
  if (units == 0) {
    out.SetBytes(nullptr, 0);
    return kExact;
  }
  out.Prepare(units);
  out.SetLength(units);
  int result = kExact;
  for (int i = 0; i < units; ++i) {
    // Units are mapped one at a time, so a surrogate pair whose halves are not in the table
    // becomes two '@'. U+0000 is replaced too, as byte 0 is unmapped.
    unsigned char b = MapUnit(source.WideAt(i));
    if (b == 0) {
      b = kReplacementByte;
      result = kReplaced;
    }
    out.Data()[i] = static_cast<char>(b);
  }
  return result;
}

uint32_t G8BitEncoding::HashAsUnicode(const GBuffer& text) const {
  // Starts from the byte length of the UTF-16 form, then rotates left by 4 bits and mixes in one
  // byte at a time, low byte first. For "A" mapped to U+0041: 2, then 0x20 ^ 0x41 = 0x61, then
  // 0x610.
  uint32_t h = static_cast<uint32_t>(text.Length()) * 2;
  for (int i = 0; i < text.Length(); ++i) {
    char16_t u = mTable[text.ByteAt(i)];
    // Must use the same substitute as ToUnicode, or the hash would differ from that of the
    // converted text.
    if (u == 0) u = kReplacementByte;
    h = (h >> 28) ^ (h << 4) ^ (u & 0xFF);
    h = (h >> 28) ^ (h << 4) ^ (u >> 8);
  }
  return h;
}

void G8BitEncoding::GetGlyphName(const GCharCode& code, GBuffer& name) const {
  // Filler bytes do report a name here, but GetGlyphCode does not lead back to them.
  const char* glyph = code.Length() == 1 ? mGlyphNames[code.Bytes()[0]] : nullptr;
  if (glyph != nullptr) {
    name.SetBytes(glyph, static_cast<int>(std::strlen(glyph)));
  } else {
    name.SetBytes(nullptr, 0);
  }
}

void G8BitEncoding::GetGlyphCode(const GBuffer& name, GCharCode& code) const {
  const int* found = mCodeOfName.Find(name);
  code = found != nullptr ? GCharCode::OneByte(static_cast<unsigned>(*found)) : GCharCode();
}
