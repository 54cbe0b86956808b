#pragma once

#include <cstdint>

// A character code as the glyph lookups pass it: 1, 2 or 4 bytes, most significant byte first.
// Length 0 means "not found".
class GCharCode {
 public:
  static constexpr int kMaxBytes = 8;

  GCharCode() : mLength(0) {}
  GCharCode(const void* bytes, int n);
  static GCharCode OneByte(unsigned value);
  static GCharCode TwoBytes(unsigned value);

  int Length() const { return mLength; }
  bool IsEmpty() const { return mLength == 0; }
  const unsigned char* Bytes() const { return mBytes; }
  // The value of a 1-byte code, or of a 2- or 4-byte code read big-endian; 0 for other lengths.
  uint32_t Value() const;
  void Clear() { mLength = 0; }

 private:
  unsigned char mBytes[kMaxBytes];
  int mLength;
};

inline bool operator==(const GCharCode& a, const GCharCode& b) {
  if (a.Length() != b.Length()) return false;
  for (int i = 0; i < a.Length(); ++i) {
    if (a.Bytes()[i] != b.Bytes()[i]) return false;
  }
  return true;
}
