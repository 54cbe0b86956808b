/*
 * Tests the scrambled hexadecimal form of a text: its length and digits, and that it depends on
 * the characters, not on the encoding they came in.
 */
#include <gtest/gtest.h>

#include <set>

#include "base/encoding/GEncoding.h"
#include "base/string/GString.h"
#include "base/text/GScrambleOutputStream.h"
#include "base/text/GScrambleToHex.h"
#include "testing/Utf8Text.h"

TEST(ScrambleTest, TwoDigitsPerUTF8ByteAndTheTerminator) {
  GString one = GScrambleToHex("a");
  EXPECT_EQ(GEncoding::GetASCII(), one.GetEncoding());
  // One UTF-8 byte gives two digits, and '>' ends the text: 3 characters for "a", 5 for a two-byte
  // character.
  ASSERT_EQ(3u, Utf8(one).size());
  EXPECT_EQ('>', Utf8(one)[2]);
  EXPECT_EQ(std::string::npos, Utf8(one).find_first_not_of("0123456789abcdef>"));
  EXPECT_EQ(">", Utf8(GScrambleToHex("")));
  EXPECT_EQ(5u, Utf8(GScrambleToHex(GString::FromUTF8("\xC3\xA9"))).size());
}

TEST(ScrambleTest, SameTextSameFormAndNoTwoBytesAlike) {
  EXPECT_EQ(Utf8(GScrambleToHex("secret")), Utf8(GScrambleToHex(GString::FromUTF8("secret"))));
  EXPECT_NE(Utf8(GScrambleToHex("secret")), Utf8(GScrambleToHex("secreu")));
  std::set<unsigned char> images;
  for (int b = 0; b < 256; ++b) images.insert(GScrambleOutputStream::Scramble(static_cast<unsigned char>(b)));
  // 256 different images of 256 bytes mean that no two bytes share one.
  EXPECT_EQ(256u, images.size());  // invertible
  EXPECT_NE(Utf8(GScrambleToHex("a")), "61>");  // not the plain hexadecimal form
}
