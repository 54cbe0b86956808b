/*
 * Checks how the hexadecimal digits are cut into deliveries, not only their sum. The same three
 * bytes are read with different sizes, since the size decides whether a digit is held over and
 * whether the terminator comes with the last digits or alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/stream/GHexEncodeStream.h"
#include "base/stream/GStringInputStream.h"
#include "testing/StreamTestBytes.h"

namespace {
// Every delivery of reads of n digits, until the end.
std::vector<std::string> ReadAll(GInputStream& in, int n) {
  std::vector<std::string> parts;
  GBuffer out;
  while (in.Read(out, n) > 0) parts.push_back(Bytes(out));
  return parts;
}

// The length is given because the first byte is 0 and would end a C string.
const std::string kThreeBytes("\x00\xAB\xFF", 3);
}  // namespace

TEST(HexEncodeStreamTest, ThreeAtATimeKeepsTheLowDigitPending) {
  GBuffer data = ToBuffer(kThreeBytes);
  GStringInputStream in(data);
  GHexEncodeStream hex(&in, true);
  GBuffer out;
  EXPECT_EQ(3, hex.Read(out, 3));
  EXPECT_EQ("00a", Bytes(out));
  // The held-over b fills one place, so a single further byte, FF, completes the three digits.
  EXPECT_EQ(3, hex.Read(out, 3));
  EXPECT_EQ("bff", Bytes(out));
  EXPECT_EQ(1, hex.Read(out, 3));
  EXPECT_EQ(">", Bytes(out));
  EXPECT_EQ(-1, hex.Read(out, 3));
}

TEST(HexEncodeStreamTest, DeliveriesForEveryReadSize) {
  // For 7 digits the stream asks for 4 bytes, gets 3 and sees the end at once. For 6 it asks for
  // exactly 3, so the end shows only on the next read and the terminator comes alone.
  struct Case {
    int n;
    bool terminator;
    std::vector<std::string> parts;
  } cases[] = {
      {7, true, {"00abff>"}},
      {6, true, {"00abff", ">"}},
      {5, true, {"00abf", "f>"}},
      {1, true, {"0", "0", "a", "b", "f", "f", ">"}},
      {2, false, {"00", "ab", "ff"}},
      {100, false, {"00abff"}},
  };
  for (const Case& c : cases) {
    GBuffer data = ToBuffer(kThreeBytes);
    GStringInputStream in(data);
    GHexEncodeStream hex(&in, c.terminator);
    EXPECT_EQ(c.parts, ReadAll(hex, c.n)) << "n=" << c.n;
  }
}

TEST(HexEncodeStreamTest, EmptySource) {
  GBuffer empty;
  GStringInputStream in(empty);
  GHexEncodeStream withEnd(&in, true);
  EXPECT_EQ(std::vector<std::string>{">"}, ReadAll(withEnd, 4));
  // Both encoders borrow the same source, so it is set back before the second one starts.
  in.Rewind();
  GHexEncodeStream plain(&in, false);
  GBuffer out;
  EXPECT_EQ(-1, plain.Read(out, 4));
}

TEST(HexEncodeStreamTest, RewindAndCloneStartFromTheirOwnPlace) {
  GBuffer data = ToBuffer(kThreeBytes);
  GStringInputStream in(data);
  GHexEncodeStream hex(&in, true);
  GBuffer out;
  // Two digits are one whole byte, so both streams go on at AB.
  hex.Read(out, 2);
  std::unique_ptr<GInputStream> clone = hex.Clone();
  ASSERT_NE(nullptr, clone);
  EXPECT_EQ((std::vector<std::string>{"abff>"}), ReadAll(*clone, 10));
  EXPECT_EQ((std::vector<std::string>{"abff>"}), ReadAll(hex, 10));
  hex.Rewind();
  // After the end has been delivered, a rewind brings back the digits and the terminator.
  EXPECT_EQ((std::vector<std::string>{"00abff>"}), ReadAll(hex, 10));
}
