#include <gtest/gtest.h>

#include <string>

#include "base/encoding/GEncoding.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/text/GEncodingCandidates.h"
#include "testing/Utf8Text.h"

namespace {
GBuffer Bytes(const std::string& text) { return GBuffer(text.data(), static_cast<int>(text.size())); }
std::string Text(const GBuffer& b) { return std::string(b.Data() ? b.Data() : "", b.Length()); }
const GTable<GEncoding*> kDefaults;
}  // namespace

TEST(DecodeWithEncodingsTest, ByteOrderMarksGiveUnicode) {
  GString out;
  // "Hi" little-endian, with two trailing zero units.
  ASSERT_TRUE(GDecodeWithEncodings(Bytes(std::string("\xFF\xFEH\0i\0\0\0", 8)), out, kDefaults));
  EXPECT_TRUE(out.IsUnicode());
  EXPECT_EQ("Hi", Utf8(out));
  // Big-endian with a language tag (ESC "en" ESC) in front of the text.
  std::string be("\xFE\xFF\0\x1B\0e\0n\0\x1B\0O\0K", 14);
  ASSERT_TRUE(GDecodeWithEncodings(Bytes(be), out, kDefaults));
  EXPECT_EQ("OK", Utf8(out));
  ASSERT_TRUE(GDecodeWithEncodings(Bytes("\xFE\xFF"), out, kDefaults));
  EXPECT_TRUE(out.IsEmpty());
}

TEST(DecodeWithEncodingsTest, DefaultCandidatesInOrder) {
  GString out;
  ASSERT_TRUE(GDecodeWithEncodings(Bytes(std::string("plain\0", 6)), out, kDefaults));
  // The zero byte rules out every 8-bit candidate: "plain\0" is three odd UTF-16 units.
  EXPECT_EQ(GEncoding::GetUnicode(), out.GetEncoding());
  ASSERT_TRUE(GDecodeWithEncodings(Bytes("plain"), out, kDefaults));
  EXPECT_EQ(GEncoding::GetASCII(), out.GetEncoding());
  EXPECT_EQ("plain", Utf8(out));
  ASSERT_TRUE(GDecodeWithEncodings(Bytes("caf\xE9"), out, kDefaults));
  EXPECT_EQ(GEncoding::GetWinAnsi(), out.GetEncoding());
  EXPECT_EQ("caf\xC3\xA9", Utf8(out));
}

TEST(DecodeWithEncodingsTest, GivenCandidatesOnly) {
  GTable<GEncoding*> candidates;
  candidates.Append(GEncoding::GetASCII());
  GString out("stale");
  EXPECT_FALSE(GDecodeWithEncodings(Bytes("caf\xE9"), out, candidates));
  EXPECT_EQ(nullptr, out.GetEncoding());
  candidates.Append(GEncoding::GetMacRoman());
  candidates.Append(GEncoding::GetWinAnsi());
  ASSERT_TRUE(GDecodeWithEncodings(Bytes("caf\xE9"), out, candidates));
  EXPECT_EQ(GEncoding::GetMacRoman(), out.GetEncoding());
  EXPECT_EQ("caf\xC3\x88", Utf8(out));  // 0xE9 is E with grave accent in MacRoman
  candidates.RemoveAll();
  candidates.Append(GEncoding::GetUTF8());
  ASSERT_TRUE(GDecodeWithEncodings(Bytes(std::string("caf\xC3\xA9\0", 6)), out, candidates));
  EXPECT_EQ(GEncoding::GetUTF8(), out.GetEncoding());
  EXPECT_EQ("caf\xC3\xA9", Utf8(out));
}

TEST(EncodeWithEncodingsTest, FirstExactCandidateWins) {
  GBuffer out;
  ASSERT_TRUE(GEncodeWithEncodings(GString::FromUTF8("plain"), out, kDefaults));
  EXPECT_EQ("plain", Text(out));
  ASSERT_TRUE(GEncodeWithEncodings(GString::FromUTF8("caf\xC3\xA9"), out, kDefaults));
  EXPECT_EQ("caf\xE9", Text(out));  // WinAnsi comes before the system code page
  // A Japanese character: none of the western sets has it; the system code page (UTF-8 here)
  // does.
  GString japanese = GString::FromUTF8("\xE6\x97\xA5");  // U+65E5
  ASSERT_TRUE(GEncodeWithEncodings(japanese, out, kDefaults));
  GBuffer expected;
  japanese.ConvertTo(expected, GEncoding::GetSystem());
  EXPECT_EQ(Text(expected), Text(out));

  GTable<GEncoding*> western;
  western.Append(GEncoding::GetWinAnsi());
  western.Append(GEncoding::GetMacRoman());
  EXPECT_FALSE(GEncodeWithEncodings(japanese, out, western));
  EXPECT_EQ(0, out.Length());
  GEncoding* shiftJIS = GEncoding::GetCodePage(932);
  if (shiftJIS != nullptr) {
    western.Append(shiftJIS);
    ASSERT_TRUE(GEncodeWithEncodings(japanese, out, western));
    EXPECT_EQ("\x93\xFA", Text(out));
  }
  western.Append(GEncoding::GetUnicode());
  ASSERT_TRUE(GEncodeWithEncodings(GString::FromUTF8("\xF0\x9F\x98\x80"), out, western));  // beyond every 8-bit set
  EXPECT_EQ(4, out.Length());
}
