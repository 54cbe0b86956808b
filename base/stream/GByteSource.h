#pragma once

#include "base/stream/GPushbackInputStream.h"
#include "base/string/GBuffer.h"

// Reads another input stream in chunks and can step back over what was read from the current
// chunk plus one whole chunk before it; no more, so a mark further back than that is lost.
class GByteSource : public GPushbackInputStream {
 public:
  static constexpr int kTextChunkSize = 1024;
  static constexpr int kLargeChunkSize = 524288;

  GByteSource(GInputStream* source, int chunkSize);
  GByteSource(std::unique_ptr<GInputStream> source, int chunkSize);
  ~GByteSource() override;

  std::unique_ptr<GInputStream> Clone() override;  // null: the chunks cannot be shared
  int Read(GBuffer& buffer, int n) override;
  void Rewind() override;
  int Unread(int n) override;
  void Mark() override;
  int ResetToMark() override;

 private:
  bool FetchChunk();

  int mChunkSize;
  GInputStream* mSource;
  bool mOwns;
  GBuffer mCurrent;
  GBuffer mPrevious;
  GBuffer mSpare;
  // Set while the previous chunk has been made current again by Unread.
  bool mBackStepped;
  int mReadPos;  // index into mCurrent; the chunk starts at 0 and ends at its length
  int mCountSinceMark;  // -1 when no mark
};
