#pragma once

#include "base/stream/GInputStream.h"

// An input stream that parsers can step back in: over bytes already read, or to a mark.
class GPushbackInputStream : public GInputStream {
 public:
  // Steps back over up to n bytes already read; returns how many.
  virtual int Unread(int n) = 0;
  // Remembers the present position.
  virtual void Mark() = 0;
  // Steps back to the mark and forgets it; returns the distance moved, -1 without a mark.
  virtual int ResetToMark() = 0;
};
