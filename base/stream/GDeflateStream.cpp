/*
 * Compresses a source stream on demand: Read runs zlib's deflate until the requested bytes are
 * filled or the compressed stream ends, fetching source blocks as zlib uses them up. The input
 * state moves from more input to exhausted to finished, and Read relies on the zlib state being
 * present until finished is reached.
 */
#include "base/stream/GDeflateStream.h"

#include <zlib.h>

#include <algorithm>

#include "base/error/GException.h"

namespace {
constexpr int kReplayChunk = 4096;
}

GDeflateStream::GDeflateStream(GInputStream* source, int level)
    : mOwns(false), mSource(source), mZlib(nullptr), mInputState(kFinished), mLevel(0), mDelivered(0) {
  Init(level);
}

GDeflateStream::GDeflateStream(std::unique_ptr<GInputStream> source, int level)
    : mOwns(true), mSource(source.release()), mZlib(nullptr), mInputState(kFinished), mLevel(0), mDelivered(0) {
  try {
    Init(level);
  } catch (...) {
    // The destructor does not run for a constructor that throws, so the owned source is freed
    // here.
    delete mSource;
    throw;
  }
}

GDeflateStream::~GDeflateStream() {
  EndZlib();
  if (mOwns) delete mSource;
}

void GDeflateStream::EndZlib() {
  if (mZlib == nullptr) return;
  deflateEnd(mZlib);
  delete mZlib;
  mZlib = nullptr;
}

void GDeflateStream::ReadInputBlock() {
  int got = mSource->Read(mInput, kInputBlock);
  if (got < 0) got = 0;
  // A short block counts as the end, so the source must fill each block while it still has data.
  if (got < kInputBlock) mInputState = kInputExhausted;
  if (mZlib != nullptr) {
    mZlib->next_in = reinterpret_cast<Bytef*>(mInput.Data());
    mZlib->avail_in = static_cast<uInt>(got);
  }
}

void GDeflateStream::Init(int level) {
  // Level 12 becomes 9, and zlib's default of -1 becomes 0, which means no compression.
  mLevel = std::min(std::max(level, 0), 9);
  mDelivered = 0;
  int got = mSource->Read(mInput, kInputBlock);
  // An empty source yields no bytes at all, not even a zlib header.
  if (got < 1) {
    mInputState = kFinished;
    return;
  }
  mInputState = got < kInputBlock ? kInputExhausted : kMoreInput;
  z_stream* zlib = new z_stream();
  zlib->zalloc = Z_NULL;
  zlib->zfree = Z_NULL;
  zlib->opaque = Z_NULL;
  zlib->next_in = reinterpret_cast<Bytef*>(mInput.Data());
  zlib->avail_in = static_cast<uInt>(got);
  // The installed version, so that zlib's check of its interface stays meaningful.
  if (deflateInit(zlib, mLevel) != Z_OK) {
    delete zlib;
    mInputState = kFinished;
    throw GSimpleException(kZlibError);
  }
  mZlib = zlib;
}

int GDeflateStream::Read(GBuffer& buffer, int n) {
  buffer.SetBytes(nullptr, 0);
  if (mInputState == kFinished) return -1;
  if (n < 1) return 0;
  mZlib->next_out = reinterpret_cast<Bytef*>(buffer.Prepare(n));
  mZlib->avail_out = static_cast<uInt>(n);
  while (mZlib->avail_out > 0 && mInputState != kFinished) {
    int result = deflate(mZlib, mInputState == kInputExhausted ? Z_FINISH : Z_NO_FLUSH);
    // Z_BUF_ERROR only says that no progress was possible, so the stream is still usable.
    if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
      EndZlib();
      mInputState = kFinished;
      throw GSimpleException(kZlibError);
    }
    // Refills only after the block is used up, because next_in points into the buffer that the
    // read overwrites.
    if (mZlib->avail_in == 0 && mInputState == kMoreInput) ReadInputBlock();
    if (result == Z_STREAM_END) {
      mInputState = kFinished;
      mInput.SetBytes(nullptr, 0);
    }
  }
  // Must be computed before EndZlib frees the stream: with n at 100 and 30 bytes of room left, the
  // count is 70.
  int count = n - static_cast<int>(mZlib->avail_out);
  if (mInputState == kFinished) EndZlib();
  buffer.SetLength(count);
  mDelivered += count;
  return count;
}

void GDeflateStream::Rewind() {
  mSource->Rewind();
  // Init overwrites the zlib pointer, so the old state has to be freed first.
  EndZlib();
  mDelivered = 0;
  Init(mLevel);
}

std::unique_ptr<GInputStream> GDeflateStream::Clone() {
  std::unique_ptr<GInputStream> source = mSource->Clone();
  if (!source) return nullptr;
  source->Rewind();
  std::unique_ptr<GDeflateStream> clone(new GDeflateStream(std::move(source), mLevel));
  GBuffer scratch;
  // The zlib state is not copied. The clone compresses from the start and discards what this
  // stream has delivered: 10,000 bytes go in steps of 4096, 4096 and 1808.
  int64_t left = mDelivered;
  while (left > 0) {
    int got = clone->Read(scratch, static_cast<int>(std::min<int64_t>(left, kReplayChunk)));
    if (got < 1) break;
    left -= got;
  }
  return clone;
}
