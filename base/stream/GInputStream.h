#pragma once

#include <cstdint>
#include <memory>

class GBuffer;

// A source of bytes. Streams belong to their creator; a filter borrows its source unless it was
// handed over as a unique_ptr (clones always own theirs). One stream serves one thread at a time.
class GInputStream {
 public:
  // The chunk that the default Skip reads and discards at a time.
  static constexpr int kSkipChunk = 1048576;

  GInputStream() = default;
  GInputStream(const GInputStream&) = delete;
  GInputStream& operator=(const GInputStream&) = delete;
  virtual ~GInputStream();

  // A stream of the same kind that delivers the same remaining bytes; null when the kind cannot
  // be cloned.
  virtual std::unique_ptr<GInputStream> Clone();
  // Replaces the buffer's contents with up to n bytes; returns their count, -1 at the end.
  virtual int Read(GBuffer& buffer, int n) = 0;
  // Returns the count skipped; reads and discards by default.
  virtual int64_t Skip(int64_t n);
  // Starts again from the first byte.
  virtual void Rewind() = 0;
};
