/*
 * Tests escaping, unescaping and line-end normalising, for code-page bytes and for UTF-16 units,
 * and the decoding of hexadecimal text. What an escaped n or a normalised line end becomes depends
 * on the style last given to GSetLineEndStyle, so the tests that need a style set it first.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/encoding/GEncoding.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/text/GTextEscaping.h"
#include "testing/Utf8Text.h"

namespace {
GBuffer Bytes(const std::string& text) { return GBuffer(text.data(), static_cast<int>(text.size())); }
std::string Text(const GBuffer& b) { return std::string(b.Data() ? b.Data() : "", b.Length()); }

// Gives the text as UTF-16 bytes, the form the functions ending in Units work on; FromUnits turns
// it back for comparing.
GBuffer Units(const std::string& utf8) {
  GBuffer units;
  GString::FromUTF8(utf8.data(), static_cast<int>(utf8.size())).ConvertTo(units, GEncoding::GetUnicode());
  return units;
}
std::string FromUnits(const GBuffer& units) { return Utf8(GString(units, GEncoding::GetUnicode())); }

// Line-end flags are process-wide: every test states the style it needs and restores CR LF.
class LineEndTest : public ::testing::Test {
 protected:
  void TearDown() override { GSetLineEndStyle(true, true); }
};
}  // namespace

TEST(TextEscapeTest, EscapesTabsLineEndsQuotesAndBackslashes) {
  struct Case {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"a\tb", "a\\tb"},        {"\r\n", "\\n"},          {"\n\r", "\\n"},          {"\n\n", "\\n\\n"},
      {"\r\r\n", "\\n\\n"},     {"\n\r\n", "\\n\\n"},     {"say \"hi\"", "say \\\"hi\\\""},
      {"C:\\x", "C:\\\\x"},     {"'", "'"},               {"", ""},
  };
  // CR LF and LF CR each count as one line end, paired from the left. "\r\r\n" is a CR and then a
  // CR LF, and "\n\r\n" an LF CR and then an LF, so both give two.
  for (const Case& c : cases) {
    GString s(c.text);
    EscapeText(s);
    EXPECT_EQ(c.escaped, Utf8(s)) << c.text;
    EXPECT_TRUE(s.IsUnicode());
  }
  GString quoted = GString::FromUTF8("\xE2\x82\xAC \"x\"");
  GQuoteString(quoted);
  EXPECT_EQ("\"\xE2\x82\xAC \\\"x\\\"\"", Utf8(quoted));
}

TEST_F(LineEndTest, UnescapingFollowsTheLineEndStyle) {
  struct Style {
    bool cr, lf;
    const char* lineEnd;
  } styles[] = {{true, true, "\r\n"}, {false, true, "\n"}, {true, false, "\r"}, {false, false, ""}};
  // With both flags off the line end is empty, so the escaped n disappears and "ab" is left.
  for (const Style& style : styles) {
    GSetLineEndStyle(style.cr, style.lf);
    std::string end = style.lineEnd;
    GBuffer bytes = Bytes("a\\nb");
    UnescapeTextBytes(bytes);
    EXPECT_EQ("a" + end + "b", Text(bytes));
    GBuffer units = Units("a\\nb");
    UnescapeTextUnits(units);
    EXPECT_EQ("a" + end + "b", FromUnits(units));
  }
}

TEST_F(LineEndTest, UnescapeSequences) {
  GSetLineEndStyle(true, true);
  struct Case {
    std::string text;
    std::string plain;
  } cases[] = {
      {"\\\"q\\\"", "\"q\""}, {"\\'", "'"},        {"\\\\n", "\\n"},  {"\\t", "\t"},
      {"\\x", "\\x"},         {"end\\", "end\\"},  {"\x80n", "\r\n"}, {"\xA5\\", "\\"},
      {"\x80x", "\x80x"},     {"", ""},
  };
  // Bytes 80 and A5 start an escape just as the backslash does. An unknown sequence or a lone
  // backslash at the end stays as written. In "\\\\n" the two backslashes form one pair, so the n
  // after them is plain text.
  for (const Case& c : cases) {
    GBuffer bytes = Bytes(c.text);
    UnescapeTextBytes(bytes);
    EXPECT_EQ(c.plain, Text(bytes)) << c.text;
  }
  // In UTF-16 the code-page escapes are the units U+0080 and U+00A5 (the yen sign).
  GBuffer units = Units("\xC2\xA5t|\xC2\x80\"|\\q");
  UnescapeTextUnits(units);
  EXPECT_EQ("\t|\"|\\q", FromUnits(units));
}

TEST_F(LineEndTest, EscapeThenUnescapeRestoresTheText) {
  // The round trip needs this style: escaping does not record which line end it saw, so the CR LF
  // in the text comes back only if the style writes CR LF.
  GSetLineEndStyle(true, true);
  GString s = GString::FromUTF8("tab\there \"quoted\" C:\\dir\r\nnext \xE2\x82\xAC");
  GString escaped(s);
  EscapeText(escaped);
  GBuffer units = escaped.GetText();
  UnescapeTextUnits(units);
  EXPECT_EQ(Utf8(s), FromUnits(units));
}

TEST_F(LineEndTest, NormalizeLineEnds) {
  GSetLineEndStyle(true, true);
  struct Case {
    const char* text;
    const char* normalized;
  } cases[] = {{"a\nb", "a\r\nb"}, {"a\rb", "a\r\nb"}, {"a\r\nb", "a\r\nb"}, {"\n\r", "\r\n\r\n"}, {"\r\r\n", "\r\n\r\n"}, {"x", "x"}};
  // Here only CR LF is a pair. LF CR gives two line ends, whereas EscapeText takes it as one.
  for (const Case& c : cases) {
    GBuffer bytes = Bytes(c.text);
    NormalizeLineEndsBytes(bytes);
    EXPECT_EQ(c.normalized, Text(bytes)) << c.text;
    GBuffer units = Units(c.text);
    NormalizeLineEndsUnits(units);
    EXPECT_EQ(c.normalized, FromUnits(units)) << c.text;
  }
  GSetLineEndStyle(false, true);
  GBuffer bytes = Bytes("a\r\nb\rc");
  NormalizeLineEndsBytes(bytes);
  EXPECT_EQ("a\nb\nc", Text(bytes));
  EXPECT_EQ("\r\n", Utf8(GGetLineEnd()));  // files are written with CR LF whatever the style
}

TEST_F(LineEndTest, DecodeHexText) {
  GSetLineEndStyle(true, true);
  struct Case {
    const char* hex;
    bool valid;
    std::string decoded;
  } cases[] = {
      {"414243", true, "ABC"},
      {"4a6B", true, "Jk"},
      {"615c6e62", true, "a\r\nb"},  // a \ n b
      {"805c74", true, "\x80\t"},  // only the byte right before the t counts
      {"a574", true, "\t"},
      {"5c5c6e", true, "\\\r\n"},
      {"", true, ""},
      {"41zz42", false, "A"},
      {"414", false, "A"},
  };
  // Escapes are resolved while the bytes are decoded, each byte looking only at the one before it.
  // So "5c5c6e" keeps the first backslash and turns the second with the n into a line end, unlike
  // UnescapeTextBytes, which pairs the backslashes. Decoding stops at a bad or missing digit and
  // keeps what it has: "41zz42" and "414" both leave "A".
  for (const Case& c : cases) {
    GBuffer out = Bytes("stale");
    EXPECT_EQ(c.valid, GDecodeHexText(c.hex, static_cast<int>(std::string(c.hex).size()), out)) << c.hex;
    EXPECT_EQ(c.decoded, Text(out)) << c.hex;
  }
}
