/*
 * Tests the byte-level helpers: swapping byte pairs, trimming zeros, stripping language tags,
 * converting to UTF-16 bytes, building number formats and comparing with a tolerance. The swap
 * tests also cover buffers that only borrow their bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/encoding/GEncoding.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/text/GByteUtilities.h"
#include "base/text/GNearlyEqual.h"
#include "testing/Utf8Text.h"

namespace {
// The explicit length keeps zero bytes in the string, and the fallback avoids building a string
// from a null pointer.
std::string Text(const GBuffer& b) { return std::string(b.Data() ? b.Data() : "", b.Length()); }
GBuffer Bytes(const std::string& text) { return GBuffer(text.data(), static_cast<int>(text.size())); }
}  // namespace

TEST(ByteOrderTest, SwapBytePairs) {
  GBuffer even = Bytes("abcd");
  GSwapBytePairs(even);
  EXPECT_EQ("badc", Text(even));
  // An odd last byte changes places with the terminator behind it.
  GBuffer odd = Bytes("abc");
  GSwapBytePairs(odd);
  EXPECT_EQ(3, odd.Length());
  EXPECT_EQ(std::string("ba\0", 3), Text(odd));
  // The 'c' now lies just past the length, where the terminator was, so the block no longer ends
  // in a zero there.
  EXPECT_EQ('c', odd.Data()[3]);
  // A borrowed block is copied, never written.
  static const char literal[] = "wxyz";
  GBuffer borrowed;
  borrowed.AttachCString(literal);
  GSwapBytePairs(borrowed);
  EXPECT_EQ("xwzy", Text(borrowed));
  EXPECT_STREQ("wxyz", literal);
}

// Unlike GSwapBytePairs, this leaves an odd last byte in place: the 'e' of "abcde" does not move.
TEST(ByteOrderTest, SwapUnitsLeavesAnOddByte) {
  GBuffer b = Bytes("abcde");
  GSwapUnits(b);
  EXPECT_EQ("badce", Text(b));
  static const char literal[] = "12";
  GBuffer borrowed;
  borrowed.AttachCString(literal);
  GSwapUnits(borrowed);
  EXPECT_EQ("21", Text(borrowed));
  EXPECT_STREQ("12", literal);
}

TEST(ByteOrderTest, TrimTrailingZeros) {
  struct Case {
    std::string bytes;
    bool wide;
    std::string trimmed;
  } cases[] = {
      {std::string("ab\0\0\0", 5), false, "ab"},
      {std::string("a\0b\0\0\0", 6), true, std::string("a\0b\0", 4)},
      {std::string("a\0\0", 3), true, std::string("a\0", 2)},  // a stray zero byte, then nothing
      {std::string("\0\0", 2), true, ""},
      {std::string("a\0", 2), false, "a"},
      {"", true, ""},
  };
  // Wide trimming removes whole zero units only. In the second case the last two bytes go, but the
  // zero after 'b' stays because it is half of a unit that is not zero.
  for (const Case& c : cases) {
    GBuffer b = Bytes(c.bytes);
    GTrimTrailingZeros(b, c.wide);
    EXPECT_EQ(c.trimmed, Text(b)) << c.bytes.size() << (c.wide ? " wide" : "");
  }
}

TEST(ByteOrderTest, StripLanguageTag) {
  GBuffer tagged;
  // The literal is split after \x1B because the hexadecimal escape would otherwise take in the 'e'
  // as another digit.
  GString::FromUnits(u"\x1B" "en\x1BHello", 9).ConvertTo(tagged, GEncoding::GetUnicode());
  GStripLanguageTag(tagged);
  EXPECT_EQ("Hello", Utf8(GString(tagged, GEncoding::GetUnicode())));
  GBuffer single;
  GString::FromUnits(u"a\x1B" "b", 3).ConvertTo(single, GEncoding::GetUnicode());
  GStripLanguageTag(single);
  // A lone escape character opens no complete tag, so all three units remain.
  EXPECT_EQ(6, single.Length());
}

TEST(ByteOrderTest, UnicodeBytesOfATextInAnEncoding) {
  GBuffer out;
  GToUnicodeBytes(out, "\x80", GEncoding::GetWinAnsi());  // the euro sign in WinAnsi
  ASSERT_EQ(2, out.Length());
  EXPECT_EQ(0x20AC, out.WideAt(0));
  GToUnicodeBytes(out, "\"", GEncoding::GetASCII());
  EXPECT_EQ(u'"', out.WideAt(0));
}

TEST(DoubleFormatTest, FormatOfAPrecision) {
  GBuffer format;
  GMakeDoubleFormat(3, format);
  EXPECT_EQ("%1.3f", Text(format));
  // The precision is clamped to 0 through 9: 12 becomes 9 and -1 becomes 0.
  GMakeDoubleFormat(12, format);
  EXPECT_EQ("%1.9f", Text(format));
  GMakeDoubleFormat(-1, format);
  EXPECT_EQ("%1.0f", Text(format));
  EXPECT_EQ("2.50", Utf8(GString(2.5, 2)));
  EXPECT_EQ("3", Utf8(GString(2.5001, 0)));
}

TEST(NearlyEqualTest, WithinTheTolerance) {
  EXPECT_TRUE(GNearlyEqual(1.0, 1.0 + 1e-10, 1e-9));
  // 0.5 is exact in binary, so this shows that a difference equal to the tolerance still passes.
  EXPECT_TRUE(GNearlyEqual(1.0, 1.5, 0.5));
  EXPECT_FALSE(GNearlyEqual(1.0, 1.6, 0.5));
  EXPECT_TRUE(GNearlyEqual3(0.1, 0.2, 0.3, 0.1, 0.2, 0.3000001, 1e-6));
  EXPECT_FALSE(GNearlyEqual3(0.1, 0.2, 0.3, 0.1, 0.2001, 0.3, 1e-6));
}
