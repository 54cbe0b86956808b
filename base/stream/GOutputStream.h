#pragma once

#include <cstdint>

class GBuffer;

// A target of bytes. Filters borrow their target unless it was handed over as a unique_ptr.
class GOutputStream {
 public:
  GOutputStream() = default;
  GOutputStream(const GOutputStream&) = delete;
  GOutputStream& operator=(const GOutputStream&) = delete;
  virtual ~GOutputStream();

  // Writes all bytes of the buffer; returns their count.
  virtual int Write(const GBuffer& buffer) = 0;
  // Moves the write position forward; returns the distance (0 where the kind cannot move).
  virtual int64_t Skip(int64_t n);
  virtual void Rewind();
  virtual void Flush();
};
