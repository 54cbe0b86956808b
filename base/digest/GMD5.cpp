/*
 * Computes MD5 digests, either in steps through Init, Update and Final or in one call as
 * lower-case hex text. The context carries the four state words, the message length in bits and
 * the bytes of an unfinished block from one Update to the next. Final pads the message, writes the
 * digest and clears the context, so a new message needs Init again.
 */
#include "base/digest/GMD5.h"

#include <cstring>

namespace {
// Message words are read little-endian byte by byte, so the digest is the same on a machine of
// either word order and no block needs swapping.
uint32_t LoadLE(const unsigned char* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void StoreLE(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v >> 16);
  p[3] = static_cast<unsigned char>(v >> 24);
}

// n must lie between 1 and 31, since a shift by 32 is undefined; kShift holds 4 to 23.
inline uint32_t Rotate(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// The 64 steps of the transform: shift amounts per round and the sine-derived constants.
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

void Transform(uint32_t state[4], const unsigned char block[64]) {
  uint32_t x[16];
  for (int i = 0; i < 16; ++i) x[i] = LoadLE(block + 4 * i);
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (int i = 0; i < 64; ++i) {
    // Each round visits all 16 words in an order of its own: in round 1, step 16 takes word 81 %
    // 16 = 1 and step 17 word 86 % 16 = 6.
    int round = i / 16;
    uint32_t f;
    int k;
    switch (round) {
      case 0: f = (b & c) | (~b & d); k = i; break;
      case 1: f = (b & d) | (c & ~d); k = (5 * i + 1) % 16; break;
      case 2: f = b ^ c ^ d; k = (3 * i + 5) % 16; break;
      default: f = c ^ (b | ~d); k = (7 * i) % 16; break;
    }
    uint32_t next = b + Rotate(a + f + kSine[i] + x[k], kShift[round][i % 4]);
    a = d;
    d = c;
    c = b;
    b = next;
  }
  // Adding to the old state chains this block to those before it.
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}
}  // namespace

void GMD5Init(GMD5Context& context) {
  context.state[0] = 0x67452301;
  context.state[1] = 0xefcdab89;
  context.state[2] = 0x98badcfe;
  context.state[3] = 0x10325476;
  context.count[0] = 0;
  context.count[1] = 0;
  std::memset(context.block, 0, sizeof context.block);
}

void GMD5Update(GMD5Context& context, const void* bytes, uint32_t count) {
  const unsigned char* input = static_cast<const unsigned char*>(bytes);
  // The count is in bits: after 70 bytes it is 560, and 560 >> 3 is 70, which leaves 6 bytes
  // waiting in the block.
  uint32_t used = (context.count[0] >> 3) & 63;
  uint32_t low = context.count[0] + (count << 3);
  // A sum below the old value has wrapped, so one is carried. The three top bits that count << 3
  // loses are added by count >> 29.
  if (low < context.count[0]) ++context.count[1];
  context.count[0] = low;
  context.count[1] += count >> 29;

  uint32_t room = 64 - used;
  uint32_t i = 0;
  if (count >= room) {
    std::memcpy(context.block + used, input, room);
    Transform(context.state, context.block);
    // Full blocks are transformed straight from the input; at most 63 bytes are left to store.
    for (i = room; i + 63 < count; i += 64) Transform(context.state, input + i);
    used = 0;
  }
  std::memcpy(context.block + used, input + i, count - i);
}

void GMD5Final(unsigned char digest[kGMD5DigestSize], GMD5Context& context) {
  unsigned char bits[8];
  // The length must be saved before the padding, because Update counts the padding bytes too.
  StoreLE(bits, context.count[0]);
  StoreLE(bits + 4, context.count[1]);
  uint32_t used = (context.count[0] >> 3) & 63;
  // Fills up to byte 56 of a block, leaving 8 for the length, with at least one byte: 3 used gives
  // 53, and 56 used gives 64.
  uint32_t padding = used < 56 ? 56 - used : 120 - used;
  static const unsigned char kPadding[64] = {0x80};
  GMD5Update(context, kPadding, padding);
  GMD5Update(context, bits, 8);
  for (int i = 0; i < 4; ++i) StoreLE(digest + 4 * i, context.state[i]);
  std::memset(&context, 0, sizeof context);
}

std::string GMD5HexDigest(const void* bytes, size_t count) {
  GMD5Context context;
  GMD5Init(context);
  const unsigned char* next = static_cast<const unsigned char*>(bytes);
  // The context counts in 32-bit steps.
  while (count > 0) {
    const uint32_t step = count > 0x40000000u ? 0x40000000u : static_cast<uint32_t>(count);
    GMD5Update(context, next, step);
    next += step;
    count -= step;
  }
  unsigned char digest[kGMD5DigestSize];
  GMD5Final(digest, context);
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char byte : digest) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}
