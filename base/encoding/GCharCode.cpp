/*
 * Packs character codes into a small fixed buffer, high byte first, and reads them back as
 * numbers.
 */
#include "base/encoding/GCharCode.h"

#include <cstring>

// Null or an empty range gives the empty code; input beyond kMaxBytes is cut off.
GCharCode::GCharCode(const void* bytes, int n) : mLength(0) {
  if (bytes != nullptr && n > 0) {
    mLength = n < kMaxBytes ? n : kMaxBytes;
    std::memcpy(mBytes, bytes, mLength);
  }
}

GCharCode GCharCode::OneByte(unsigned value) {
  unsigned char b = static_cast<unsigned char>(value);
  return GCharCode(&b, 1);
}

// 0x1234 is stored as 12 34; higher bits are dropped.
GCharCode GCharCode::TwoBytes(unsigned value) {
  unsigned char b[2] = {static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
  return GCharCode(b, 2);
}

uint32_t GCharCode::Value() const {
  switch (mLength) {
    case 1: return mBytes[0];
    case 2: return (uint32_t(mBytes[0]) << 8) | mBytes[1];
    case 4: return (uint32_t(mBytes[0]) << 24) | (uint32_t(mBytes[1]) << 16) | (uint32_t(mBytes[2]) << 8) | mBytes[3];
    default: return 0;
  }
}
