/*
 * Reads by moving mPosition over a buffer it never changes, so stepping back and returning to a
 * mark are plain arithmetic. The position stays between 0 and the buffer's length.
 */
#include "base/stream/GStringInputStream.h"

#include <algorithm>

GStringInputStream::GStringInputStream(const GBuffer& buffer)
    : mBuffer(&buffer), mPosition(0), mMark(-1) {}

// SetBytes, not a copy: a copy of a borrowed block would share it.
GStringInputStream::GStringInputStream(const GBuffer& source, OwnCopy)
    : mBuffer(&mCopy), mPosition(0), mMark(-1) {
  mCopy.SetBytes(source.Data(), source.Length());
}

GStringInputStream::~GStringInputStream() = default;

std::unique_ptr<GInputStream> GStringInputStream::Clone() {
  // Copying from *mBuffer works for a borrowed buffer and for a clone's own copy alike.
  std::unique_ptr<GStringInputStream> clone(new GStringInputStream(*mBuffer, OwnCopy()));
  clone->mPosition = mPosition;
  clone->mMark = mMark;
  return clone;
}

int GStringInputStream::Read(GBuffer& buffer, int n) {
  int count = std::min(n, Left());
  if (count <= 0) {
    buffer.SetBytes(nullptr, 0);
    return -1;
  }
  buffer.SetBytes(mBuffer->Data() + mPosition, count);
  mPosition += count;
  return count;
}

int64_t GStringInputStream::Skip(int64_t n) {
  if (n <= 0) return 0;
  // The minimum is taken in 64 bits first; Left() is an int, so the result fits the cast.
  int count = static_cast<int>(std::min<int64_t>(n, Left()));
  mPosition += count;
  return count;
}

void GStringInputStream::Rewind() {
  mPosition = 0;
  // A mark does not outlive a rewind.
  mMark = -1;
}

int GStringInputStream::Unread(int n) {
  if (n <= 0) return 0;
  int back = std::min(n, mPosition);
  mPosition -= back;
  return back;
}

void GStringInputStream::Mark() { mMark = mPosition; }

int GStringInputStream::ResetToMark() {
  if (mMark < 0) return -1;
  int moved = mPosition - mMark;
  mPosition = mMark;
  mMark = -1;
  return moved;
}
