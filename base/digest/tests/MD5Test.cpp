/*
 * Checks the MD5 code against known digests along two paths: the one-call hexadecimal function and
 * the stream function over an in-memory stream. Small helpers turn the raw bytes of the stream's
 * digest into lower-case text, so both results compare with the same expected string. Further
 * tests cover split updates, the chunk sizes asked of the stream and a start in mid-stream.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/digest/GMD5.h"
#include "base/digest/GStreamDigest.h"
#include "base/stream/GStringInputStream.h"
#include "base/string/GBuffer.h"

namespace {
std::string Hex(const GBuffer& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < bytes.Length(); ++i) {
    // High nibble first: 0xD4 gives "d4".
    out += kDigits[bytes.ByteAt(i) >> 4];
    out += kDigits[bytes.ByteAt(i) & 15];
  }
  return out;
}

std::string StreamDigest(const std::string& text) {
  GBuffer data(text.data(), static_cast<int>(text.size()));
  GStringInputStream in(data);
  GBuffer digest;
  GComputeStreamDigest(in, digest);
  return Hex(digest);
}

// Records the size of every read, to show how the digest pulls its chunks.
class RecordingStream : public GStringInputStream {
 public:
  explicit RecordingStream(const GBuffer& data) : GStringInputStream(data) {}
  int Read(GBuffer& buffer, int n) override {
    // Recorded before the read, so the last request, which only finds the end, is listed here but
    // not in sizes.
    requests.push_back(n);
    int got = GStringInputStream::Read(buffer, n);
    if (got >= 0) sizes.push_back(got);
    return got;
  }
  std::vector<int> requests;
  std::vector<int> sizes;
};
}  // namespace

TEST(MD5Test, RfcTestSuite) {
  struct Case {
    const char* text;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.digest, StreamDigest(c.text)) << '"' << c.text << '"';
    EXPECT_EQ(c.digest, GMD5HexDigest(c.text, std::strlen(c.text))) << '"' << c.text << '"';
  }
}

TEST(MD5Test, PiecewiseUpdatesMatchOneUpdateAndFinalClearsTheContext) {
  std::string text(1000, '\0');
  // Seven is odd, so the pattern repeats after 256 bytes, not after 64, and neighbouring blocks
  // differ. A block skipped or taken twice would show in the digest.
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i * 7 + 3);
  GMD5Context whole;
  GMD5Init(whole);
  GMD5Update(whole, text.data(), static_cast<uint32_t>(text.size()));
  unsigned char expected[kGMD5DigestSize];
  GMD5Final(expected, whole);
  for (unsigned char b : whole.block) EXPECT_EQ(0, b);
  EXPECT_EQ(0u, whole.state[0] | whole.count[0]);

  // Pieces that straddle the 64-byte block edge in every way: 1, 63, 64, 65 bytes and odd sizes.
  const size_t pieces[] = {1, 63, 64, 65, 7, 120, 300, 0, 380};
  GMD5Context context;
  GMD5Init(context);
  size_t at = 0;
  // 1 and 63 fill a block exactly, 64 is a whole block by itself, and 65 leaves one byte waiting
  // for the next piece. The zero checks that an empty update changes nothing.
  for (size_t n : pieces) {
    GMD5Update(context, text.data() + at, static_cast<uint32_t>(n));
    at += n;
  }
  // The pieces must add up to the 1000 bytes, or the two digests would cover different texts.
  ASSERT_EQ(text.size(), at);
  unsigned char digest[kGMD5DigestSize];
  GMD5Final(digest, context);
  EXPECT_EQ(GBuffer(expected, 16), GBuffer(digest, 16));
}

TEST(MD5Test, StreamIsReadInChunksOfAtMost1024Bytes) {
  std::string text(1025, 'x');
  GBuffer data(text.data(), 1025);
  RecordingStream in(data);
  GBuffer digest;
  GComputeStreamDigest(in, digest);
  // One full chunk and the one byte left over. The end has to come as a negative count, since a
  // zero would appear here as a third entry.
  EXPECT_EQ((std::vector<int>{1024, 1}), in.sizes);
  for (int n : in.requests) EXPECT_EQ(kGStreamDigestChunk, n);
  EXPECT_EQ(16, digest.Length());
  EXPECT_EQ(StreamDigest(text), Hex(digest));
}

TEST(MD5Test, DigestStartsAtTheStreamsPosition) {
  GBuffer data("xyzabc", 6);
  GStringInputStream in(data);
  GBuffer skipped;
  // Moves past "xyz", so the expected digest is the one of "abc" from the RFC cases.
  in.Read(skipped, 3);
  GBuffer digest;
  GComputeStreamDigest(in, digest);
  EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", Hex(digest));
}
