#pragma once

#include "base/stream/GInputStream.h"

// Delivers the bytes of its source as lower-case hexadecimal digits, high nibble first, and
// optionally ">" behind the last digit (the end marker of hexadecimal strings).
class GHexEncodeStream : public GInputStream {
 public:
  GHexEncodeStream(GInputStream* source, bool terminator);
  GHexEncodeStream(std::unique_ptr<GInputStream> source, bool terminator);
  ~GHexEncodeStream() override;

  std::unique_ptr<GInputStream> Clone() override;
  // The terminator may make the last delivery one byte longer than n.
  int Read(GBuffer& buffer, int n) override;
  void Rewind() override;

 private:
  GInputStream* mSource;
  bool mOwns;
  char mPendingDigit;  // 0 when none: the low digit of a byte whose high digit went out
  bool mFinished;
  bool mTerminator;
};
