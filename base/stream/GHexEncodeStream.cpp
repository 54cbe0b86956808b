/*
 * Turns each source byte into two digits while letting the caller read odd counts. A digit that
 * does not fit waits in mPendingDigit and opens the next delivery.
 */
#include "base/stream/GHexEncodeStream.h"

#include "base/string/GBuffer.h"

namespace {
const char kDigits[] = "0123456789abcdef";
}

GHexEncodeStream::GHexEncodeStream(GInputStream* source, bool terminator)
    : mSource(source), mOwns(false), mPendingDigit(0), mFinished(false), mTerminator(terminator) {}

GHexEncodeStream::GHexEncodeStream(std::unique_ptr<GInputStream> source, bool terminator)
    : GHexEncodeStream(source.release(), terminator) {
  // The delegated constructor has set mOwns to false, so ownership is recorded here.
  mOwns = true;
}

GHexEncodeStream::~GHexEncodeStream() {
  if (mOwns) delete mSource;
}

std::unique_ptr<GInputStream> GHexEncodeStream::Clone() {
  std::unique_ptr<GInputStream> source = mSource->Clone();
  if (!source) return nullptr;
  std::unique_ptr<GHexEncodeStream> clone(new GHexEncodeStream(std::move(source), mTerminator));
  clone->mFinished = mFinished;
  return clone;
}

int GHexEncodeStream::Read(GBuffer& buffer, int n) {
  buffer.SetBytes(nullptr, 0);
  if (mFinished) return -1;
  if (n <= 0) return 0;
  // Digit characters are never 0, so 0 can mean none. With n = 1 and a digit pending, wanted is 0
  // and the source is left alone.
  int pending = mPendingDigit != 0 ? 1 : 0;
  // Every byte read is delivered now or kept as the pending digit.
  int wanted = (n - pending + 1) / 2;
  GBuffer bytes;
  int got = 0;
  if (wanted > 0) {
    got = mSource->Read(bytes, wanted);
    if (got < 0) got = 0;
  }
  char* out = buffer.Prepare(n + 1);
  int count = 0;
  if (pending) {
    out[count++] = mPendingDigit;
    mPendingDigit = 0;
  }
  for (int i = 0; i < got; ++i) {
    unsigned char b = bytes.ByteAt(i);
    out[count++] = kDigits[b >> 4];
    if (count < n) {
      out[count++] = kDigits[b & 0x0F];
    } else {
      mPendingDigit = kDigits[b & 0x0F];
    }
  }
  // A short source read counts as the end, so the source must fill its reads until then. With
  // wanted at 0 this cannot happen.
  if (got < wanted) {
    mFinished = true;
    if (mTerminator) out[count++] = '>';
  }
  buffer.SetLength(count);
  if (count == 0 && mFinished) return -1;
  return count;
}

void GHexEncodeStream::Rewind() {
  mSource->Rewind();
  mFinished = false;
  mPendingDigit = 0;
}
