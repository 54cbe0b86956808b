#pragma once

#include <memory>

#include "base/stream/GOutputStream.h"

// Scrambles every byte written, (b xor K1) + K2, before passing it on. This only hides a text
// from a casual look; it is reversible by anyone who knows the two constants.
class GScrambleOutputStream : public GOutputStream {
 public:
  explicit GScrambleOutputStream(GOutputStream* target) : mTarget(target), mOwns(false) {}
  explicit GScrambleOutputStream(std::unique_ptr<GOutputStream> target)
      : mTarget(target.release()), mOwns(true) {}
  ~GScrambleOutputStream() override;

  int Write(const GBuffer& bytes) override;

  // Values stored earlier match only while these stay as they are.
  static unsigned char Scramble(unsigned char b);
  // The reverse of Scramble, for the readers of stored values.
  static unsigned char Unscramble(unsigned char b);

 private:
  GOutputStream* mTarget;
  bool mOwns;
};
