#pragma once

#include "base/stream/GPushbackInputStream.h"
#include "base/string/GBuffer.h"

// Reads the bytes of a buffer. The constructor borrows the buffer (it must outlive the stream and
// keep its bytes); a clone owns a copy, so it survives the original's buffer.
class GStringInputStream : public GPushbackInputStream {
 public:
  explicit GStringInputStream(const GBuffer& buffer);
  ~GStringInputStream() override;

  std::unique_ptr<GInputStream> Clone() override;
  int Read(GBuffer& buffer, int n) override;
  int64_t Skip(int64_t n) override;
  void Rewind() override;
  int Unread(int n) override;
  void Mark() override;
  int ResetToMark() override;

 private:
  struct OwnCopy {};
  GStringInputStream(const GBuffer& source, OwnCopy);
  int Left() const { return mBuffer->Length() - mPosition; }

  const GBuffer* mBuffer;
  GBuffer mCopy;  // a clone's own bytes, which mBuffer then points to
  int mPosition;
  int mMark;  // -1 when none
};
