/*
 * Compresses generated data through the stream and lets zlib itself inflate the result, so the
 * output is judged as a zlib stream and not against stored bytes. Deflate and ReadAll vary the
 * level and the read size. The clone and rewind test compares against a whole compression of the
 * same data.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "base/stream/GBufferWriter.h"
#include "base/stream/GCopyStream.h"
#include "base/stream/GDeflateStream.h"
#include "base/stream/GStringInputStream.h"
#include "testing/StreamTestBytes.h"

namespace {
// Any count below 1 ends the loop, so the single 0 that the stream may return at its end is taken
// like -1.
std::string ReadAll(GInputStream& in, int n) {
  std::string all;
  GBuffer out;
  while (in.Read(out, n) > 0) all += Bytes(out);
  return all;
}

// Standard zlib inflation of a complete zlib stream.
std::string Inflate(const std::string& compressed) {
  // Zeroed allocator fields make zlib use its own memory functions.
  z_stream z{};
  EXPECT_EQ(Z_OK, inflateInit(&z));
  // next_in is not const by default in zlib, though inflate only reads from it.
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  z.avail_in = static_cast<uInt>(compressed.size());
  std::string out;
  char chunk[65536];
  int result;
  // Truncated input ends the loop with an error code instead of Z_STREAM_END, which the check
  // below then reports.
  do {
    z.next_out = reinterpret_cast<Bytef*>(chunk);
    z.avail_out = sizeof chunk;
    result = inflate(&z, Z_NO_FLUSH);
    out.append(chunk, sizeof chunk - z.avail_out);
  } while (result == Z_OK);
  EXPECT_EQ(Z_STREAM_END, result);
  // Nothing may follow the end of the zlib stream.
  EXPECT_EQ(0u, z.avail_in);
  inflateEnd(&z);
  return out;
}

std::string Deflate(const std::string& data, int level, int readSize) {
  GBuffer buffer = ToBuffer(data);
  GStringInputStream in(buffer);
  GDeflateStream deflate(&in, level);
  return ReadAll(deflate, readSize);
}
}  // namespace

TEST(DeflateStreamTest, EmptySourceDeliversNothing) {
  GBuffer empty;
  GStringInputStream in(empty);
  GDeflateStream deflate(&in, 6);
  GBuffer out;
  // Not even the header and checksum that zlib itself writes for empty data may appear.
  EXPECT_EQ(-1, deflate.Read(out, 100));
}

TEST(DeflateStreamTest, OutputInflatesBackToTheInput) {
  // 3 * 102400 + 17 leaves a fourth input block of only 17 bytes, and level 0 stores the data
  // uncompressed. Reads of 7 bytes spread the output over many calls.
  struct Case {
    int size;
    int level;
    int readSize;
  } cases[] = {
      {1, 6, 100},
      {1000, 9, 7},
      {GDeflateStream::kInputBlock, 1, 4096},  // exactly one block: the end shows on the next read
      {3 * GDeflateStream::kInputBlock + 17, 9, 65536},
      {250000, 0, 1000},
  };
  for (const Case& c : cases) {
    std::string data = MixedBytes(c.size);
    std::string compressed = Deflate(data, c.level, c.readSize);
    EXPECT_EQ(data, Inflate(compressed)) << "size " << c.size << " level " << c.level;
  }
}

TEST(DeflateStreamTest, LevelsAreClamped) {
  std::string data = MixedBytes(50000);
  EXPECT_EQ(Deflate(data, 0, 4096), Deflate(data, -5, 4096));
  EXPECT_EQ(Deflate(data, 9, 4096), Deflate(data, 12, 4096));
  // The two ends of the range must differ, or the equalities above would prove nothing about the
  // level.
  EXPECT_NE(Deflate(data, 0, 4096), Deflate(data, 9, 4096));
  GBuffer buffer = ToBuffer(data);
  GStringInputStream in(buffer);
  EXPECT_EQ(9, GDeflateStream(&in, 12).GetLevel());
}

TEST(DeflateStreamTest, CloneAndRewindReplayTheSameBytes) {
  // Two full input blocks and a partial one.
  std::string data = MixedBytes(2 * GDeflateStream::kInputBlock + 500);
  std::string whole = Deflate(data, 9, 65536);
  GBuffer buffer = ToBuffer(data);
  GStringInputStream in(buffer);
  GDeflateStream deflate(&in, 9);
  GBuffer out;
  ASSERT_EQ(10000, deflate.Read(out, 10000));
  std::unique_ptr<GInputStream> clone = deflate.Clone();
  ASSERT_NE(nullptr, clone);
  // The clone is read to its end before the original goes on, so a clone that moved the original's
  // source would spoil the next comparison.
  EXPECT_EQ(whole.substr(10000), ReadAll(*clone, 3000));
  EXPECT_EQ(whole.substr(10000), ReadAll(deflate, 5000));
  deflate.Rewind();
  EXPECT_EQ(whole, ReadAll(deflate, 8192));
}

TEST(DeflateStreamTest, ReadOfZeroBytesDeliversNothing) {
  GBuffer buffer = ToBuffer("abc");
  GStringInputStream in(buffer);
  GDeflateStream deflate(&in, 6);
  GBuffer out;
  // A read of 0 bytes must not be taken for the end: the whole stream still follows, here one byte
  // at a time.
  EXPECT_EQ(0, deflate.Read(out, 0));
  EXPECT_EQ("abc", Inflate(ReadAll(deflate, 1)));
}

// The update check's chain: deflated text as hexadecimal digits, copied into a buffer.
TEST(CopyStreamTest, CopiesEverythingAndReturnsTheTotal) {
  std::string data = MixedBytes(300000);
  GBuffer buffer = ToBuffer(data);
  GStringInputStream in(buffer);
  GDeflateStream deflate(&in, 9);
  GBuffer target;
  GBufferWriter writer(target);
  int64_t total = GCopyStream(deflate, writer);
  // The total counts the compressed bytes delivered, not the 300000 bytes read from the source.
  EXPECT_EQ(target.Length(), total);
  EXPECT_EQ(data, Inflate(Bytes(target)));

  GBuffer empty;
  GStringInputStream none(empty);
  EXPECT_EQ(0, GCopyStream(none, writer));
}
