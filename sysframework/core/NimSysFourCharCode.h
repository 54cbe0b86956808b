#pragma once

#include <cstdint>

namespace NimSys {
// A four-character code: the first character in the most significant byte ("QquC" is
// 0x51717543). Codes name messages, selectors and type codes and compare as numbers.
constexpr uint32_t FourCharCode(const char (&text)[5]) {
  return (static_cast<uint32_t>(static_cast<unsigned char>(text[0])) << 24) |
         (static_cast<uint32_t>(static_cast<unsigned char>(text[1])) << 16) |
         (static_cast<uint32_t>(static_cast<unsigned char>(text[2])) << 8) |
         static_cast<uint32_t>(static_cast<unsigned char>(text[3]));
}
}  // namespace NimSys
