/*
 * Scrambles a copy of the bytes, so the caller's buffer stays unchanged, and returns the target's
 * own result.
 */
#include "base/text/GScrambleOutputStream.h"

#include "base/string/GBuffer.h"

namespace {
constexpr unsigned char kXor = 0xA7;
constexpr unsigned char kAdd = 0x3D;
}  // namespace

GScrambleOutputStream::~GScrambleOutputStream() {
  if (mOwns) delete mTarget;
}

unsigned char GScrambleOutputStream::Scramble(unsigned char b) {
  return static_cast<unsigned char>((b ^ kXor) + kAdd);
}

// Undoes the two steps in reverse order, modulo 256: 0x41 is stored as 0x23, and 0x23 - 0x3D wraps
// to 0xE6, which xor 0xA7 gives 0x41.
unsigned char GScrambleOutputStream::Unscramble(unsigned char b) {
  return static_cast<unsigned char>(static_cast<unsigned char>(b - kAdd) ^ kXor);
}

int GScrambleOutputStream::Write(const GBuffer& bytes) {
  GBuffer scrambled(bytes.Data(), bytes.Length());
  for (int i = 0; i < scrambled.Length(); ++i) {
    scrambled.Data()[i] = static_cast<char>(Scramble(scrambled.ByteAt(i)));
  }
  return mTarget->Write(scrambled);
}
