/*
 * Serves reads from the current chunk and keeps the chunk before it, so that Unread can cross one
 * chunk border. FetchChunk moves forward by rotating three buffers; after a step back it swaps the
 * two kept chunks again instead of reading the source. The count since the mark follows reads and
 * unreads, which makes ResetToMark a plain Unread of that many bytes.
 */
#include "base/stream/GByteSource.h"

#include <algorithm>

GByteSource::GByteSource(GInputStream* source, int chunkSize)
    : mChunkSize(chunkSize > 0 ? chunkSize : kTextChunkSize),
      mSource(source),
      mOwns(false),
      mBackStepped(false),
      mReadPos(0),
      mCountSinceMark(-1) {}

GByteSource::GByteSource(std::unique_ptr<GInputStream> source, int chunkSize)
    : GByteSource(source.release(), chunkSize) {
  // The delegated constructor leaves the source borrowed; from here on the destructor deletes it.
  mOwns = true;
}

GByteSource::~GByteSource() {
  if (mOwns) delete mSource;
}

std::unique_ptr<GInputStream> GByteSource::Clone() { return nullptr; }

bool GByteSource::FetchChunk() {
  if (mBackStepped) {
    mBackStepped = false;
    mCurrent.Swap(mPrevious);
  } else {
    // Reads into the spare buffer, so at the end of the source both kept chunks stay available to
    // Unread.
    if (mSource->Read(mSpare, mChunkSize) < 1) return false;
    mPrevious.Swap(mCurrent);
    mCurrent.Swap(mSpare);
    mSpare.SetBytes(nullptr, 0);
  }
  mReadPos = 0;
  return true;
}

int GByteSource::Read(GBuffer& buffer, int n) {
  buffer.SetBytes(nullptr, 0);
  if (n <= 0) return -1;
  int count = 0;
  for (;;) {
    int take = std::min(n - count, mCurrent.Length() - mReadPos);
    if (take > 0) {
      buffer.Append(mCurrent.Data() + mReadPos, take);
      mReadPos += take;
      count += take;
    }
    if (count >= n || !FetchChunk()) break;
  }
  if (mCountSinceMark >= 0) mCountSinceMark += count;
  return count > 0 ? count : -1;
}

void GByteSource::Rewind() {
  mSource->Rewind();
  mCurrent.SetBytes(nullptr, 0);
  mPrevious.SetBytes(nullptr, 0);
  mBackStepped = false;
  mReadPos = 0;
  mCountSinceMark = -1;
}

int GByteSource::Unread(int n) {
  if (n <= 0) return 0;
  int back = std::min(n, mReadPos);
  mReadPos -= back;
  // Example: at position 1 of a chunk, Unread(3) takes 1 byte here and 2 from the end of a
  // previous chunk of 4, leaving the position at 2.
  if (back < n && !mBackStepped && !mPrevious.IsEmpty()) {
    mCurrent.Swap(mPrevious);
    mBackStepped = true;
    int more = std::min(n - back, mCurrent.Length());
    mReadPos = mCurrent.Length() - more;
    back += more;
  }
  if (mCountSinceMark >= 0) {
    mCountSinceMark -= back;
    // Stepping back past the mark drops it.
    if (mCountSinceMark < 0) mCountSinceMark = -1;
  }
  return back;
}

void GByteSource::Mark() { mCountSinceMark = 0; }

int GByteSource::ResetToMark() {
  if (mCountSinceMark < 0) return -1;
  int moved = mCountSinceMark > 0 ? Unread(mCountSinceMark) : 0;
  mCountSinceMark = -1;
  return moved;
}
