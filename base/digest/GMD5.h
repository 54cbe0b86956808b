#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The MD5 message digest of RFC 1321. Colour management compares ICC profiles by the digests of
// their files, so the result must be the standard one byte for byte.
struct GMD5Context {
  uint32_t state[4];
  uint32_t count[2];  // bits processed, low word first
  unsigned char block[64];
};

constexpr int kGMD5DigestSize = 16;

void GMD5Init(GMD5Context& context);
void GMD5Update(GMD5Context& context, const void* bytes, uint32_t count);
// Pads, appends the bit count, writes the digest and clears the whole context.
void GMD5Final(unsigned char digest[kGMD5DigestSize], GMD5Context& context);
// The digest of the bytes in 32 lower-case hexadecimal digits.
std::string GMD5HexDigest(const void* bytes, size_t count);
