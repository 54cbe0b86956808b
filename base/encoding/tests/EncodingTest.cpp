/*
 * Checks the conversions of the shared encodings with tables of input, expected output and result
 * code. Two helpers hide the direction: decoding calls ToUnicode on the encoding under test, while
 * encoding calls Convert on it with the Unicode encoding as the source. Result codes matter as
 * much as text here, since a replacement or a malformed sequence still produces output. The
 * encodings come from the static getters, so the tests share these objects.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/encoding/GEncoding.h"
#include "base/string/GString.h"

namespace {
// Compares code units rather than characters, so lone surrogates can be checked too.
std::u16string Units(const GBuffer& wide) {
  std::u16string s;
  for (int i = 0; i < wide.WideLength(); ++i) s.push_back(wide.WideAt(i));
  return s;
}
GBuffer Wide(const std::u16string& units) {
  GBuffer b;
  for (char16_t u : units) b.AppendWideChar(u);
  return b;
}
// Takes the length from the buffer, so embedded zero bytes survive, and stands in an empty string
// when Data is null.
std::string Bytes(const GBuffer& b) { return std::string(b.Data() ? b.Data() : "", b.Length()); }

int ToUnicode(GEncoding* e, const std::string& bytes, std::u16string& units) {
  GBuffer out;
  int r = e->ToUnicode(GBuffer(bytes.data(), static_cast<int>(bytes.size())), GEncoding::GetUnicode(), out);
  units = Units(out);
  return r;
}
// Convert belongs to the target encoding, so e is the encoding being written and the Unicode
// encoding is the source.
int FromUnicode(GEncoding* e, const std::u16string& units, std::string& bytes) {
  GBuffer out;
  int r = e->Convert(Wide(units), GEncoding::GetUnicode(), out);
  bytes = Bytes(out);
  return r;
}
}  // namespace

// The last case expects the system encoding to be code page 65001, so it depends on the system
// code page being left at its default.
TEST(EncodingTest, NamesOfTheEncodings) {
  struct Case {
    GEncoding* encoding;
    const char* name;
  } cases[] = {{GEncoding::GetUnicode(), "UnicodeEncoding"}, {GEncoding::GetASCII(), "ASCIIEncoding"},
               {GEncoding::GetUTF8(), "UTF-8Encoding"},     {GEncoding::GetWinAnsi(), "WinAnsiEncoding"},
               {GEncoding::GetMacRoman(), "MacRomanEncoding"}, {GEncoding::GetPDFDoc(), "PDFDocEncoding"},
               {GEncoding::GetSystem(), "WinPlatformEncoding_CodePage65001"}};
  for (const Case& c : cases) EXPECT_STREQ(c.name, c.encoding->GetName().CStr());
}

// Bytes without a character decode to '@' with result 2, while 0x81 and 0x7F in WinAnsi are exact
// because they are mapped to bullets. A mixed text takes the worse result: 8E F0 in MacRoman gives
// one real character and one '@', and the result is 2.
TEST(EncodingTest, EightBitToUnicode) {
  struct Case {
    GEncoding* encoding;
    std::string bytes;
    std::u16string units;
    int result;
  } cases[] = {
      {GEncoding::GetWinAnsi(), "\x80", u"\u20AC", 1},
      {GEncoding::GetWinAnsi(), "\x81\x7F", u"\u2022\u2022", 1},
      {GEncoding::GetWinAnsi(), "\x05", u"@", 2},
      {GEncoding::GetWinAnsi(), std::string(1, '\0'), u"@", 2},
      {GEncoding::GetMacRoman(), "\xDB", u"\u00A4", 1},
      {GEncoding::GetMacRoman(), "\x8E\xF0", u"\u00E9@", 2},
      {GEncoding::GetASCII(), "\x05", u"@", 2},
      {GEncoding::GetASCII(), "\x07~", u"\u0007~", 1},
      {GEncoding::GetASCII(), "\xE9", u"@", 2},
      {GEncoding::GetPDFDoc(), "\x18\x80\xA0\x93", u"\u02D8\u2022\u20AC\uFB01", 1},
      {GEncoding::GetPDFDoc(), "\xAD", u"@", 2},
      {GEncoding::GetWinAnsi(), "", u"", 1},
  };
  for (const Case& c : cases) {
    std::u16string units;
    EXPECT_EQ(c.result, ToUnicode(c.encoding, c.bytes, units)) << c.encoding->GetName().CStr() << " " << c.bytes;
    EXPECT_EQ(c.units, units) << c.encoding->GetName().CStr();
  }
}

// Replacement works per UTF-16 unit, so U+1F600, a surrogate pair, becomes two '@' in WinAnsi. The
// literal for E9 followed by A is split because A is a hex digit and would otherwise be read as
// part of the escape.
TEST(EncodingTest, UnicodeToEightBit) {
  struct Case {
    GEncoding* encoding;
    std::u16string units;
    std::string bytes;
    int result;
  } cases[] = {
      {GEncoding::GetWinAnsi(), u"\u20AC", "\x80", 1},
      {GEncoding::GetWinAnsi(), u"\u2022", "\x95", 1},
      {GEncoding::GetWinAnsi(), u"\u00E9A", "\xE9" "A", 1},
      {GEncoding::GetMacRoman(), u"\u20AC", "@", 2},
      {GEncoding::GetMacRoman(), u"\u00E9", "\x8E", 1},
      {GEncoding::GetASCII(), u"a\u00E9", "a@", 2},
      {GEncoding::GetASCII(), std::u16string(1, u'\0'), "@", 2},
      {GEncoding::GetPDFDoc(), u"\u02D8\u00F7-", "\x18\xF7-", 1},
      {GEncoding::GetWinAnsi(), u"\U0001F600", "@@", 2},
      {GEncoding::GetPDFDoc(), u"", "", 1},
  };
  for (const Case& c : cases) {
    std::string bytes;
    EXPECT_EQ(c.result, FromUnicode(c.encoding, c.units, bytes)) << c.encoding->GetName().CStr();
    EXPECT_EQ(c.bytes, bytes) << c.encoding->GetName().CStr();
  }
}

TEST(EncodingTest, EightBitToEightBitGoesThroughUnicode) {
  // The two steps' results are or'ed: exact (1) to UTF-16, then replaced (2).
  GBuffer out;
  // WinAnsi 0x80 is the euro sign, which this MacRoman encoding lacks, so the second step replaces
  // it and 1 | 2 gives 3.
  EXPECT_EQ(3, GEncoding::GetMacRoman()->Convert(GBuffer("\x80", 1), GEncoding::GetWinAnsi(), out));
  EXPECT_EQ("@", Bytes(out));
  // The same euro sign exists in PDFDoc at 0xA0, so both steps are exact and 1 | 1 stays 1.
  EXPECT_EQ(1, GEncoding::GetPDFDoc()->Convert(GBuffer("\x80", 1), GEncoding::GetWinAnsi(), out));
  EXPECT_EQ("\xA0", Bytes(out));
  EXPECT_EQ(3, GEncoding::GetASCII()->Convert(GBuffer("\xE9", 1), GEncoding::GetWinAnsi(), out));
  EXPECT_EQ("@", Bytes(out));
  // Here the loss happens in the first step, as ASCII has no character for 0x05; the mask checks
  // just the replaced bit.
  EXPECT_EQ(2, GEncoding::GetWinAnsi()->Convert(GBuffer("\x05", 1), GEncoding::GetASCII(), out) & 2);
}

// A failing sequence ends the text but keeps what came before it, so "x", a stray 0x80 and "y"
// yield "x". F4 90 80 80 has a valid form but decodes to 0x110000, one past the last code point.
TEST(EncodingTest, UTF8Decoding) {
  struct Case {
    std::string bytes;
    std::u16string units;
    int result;
  } cases[] = {
      {"\xC3\xA9", u"\u00E9", 1},
      {"a\xC3", u"a", 4},                            // lone lead byte at the end
      {"\xE2\x82\xAC", u"\u20AC", 1},
      {"\xE2\x82", u"", 4},
      {"\xF0\x9F\x98\x80", u"\U0001F600", 1},       // 4 bytes give a surrogate pair
      {"\xED\xA0\xBD", u"\xD83D", 1},               // a lone surrogate half round-trips
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3), 2},
      {"x\x80y", u"x", 4},                           // stray continuation byte
      {"\xC3(", u"", 4},                             // continuation byte of the wrong form
      {"\xF8\x88\x80\x80\x80", u"", 4},
      {"\xF4\x90\x80\x80", u"", 4},                  // beyond U+10FFFF
      {"", u"", 1},
  };
  for (const Case& c : cases) {
    std::u16string units;
    EXPECT_EQ(c.result, ToUnicode(GEncoding::GetUTF8(), c.bytes, units)) << c.bytes;
    EXPECT_EQ(c.units, units) << c.bytes;
  }
}

// In the reversed pair, DE00 is no high half and D83D has nothing after it, so both take the
// three-byte form.
TEST(EncodingTest, UTF8Encoding) {
  struct Case {
    std::u16string units;
    std::string bytes;
  } cases[] = {
      {u"A", "A"},
      {u"\u00E9", "\xC3\xA9"},
      {u"\u20AC", "\xE2\x82\xAC"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {u"\xD83D", "\xED\xA0\xBD"},
      {u"\xDE00\xD83D", "\xED\xB8\x80\xED\xA0\xBD"},  // halves in the wrong order stay halves
  };
  for (const Case& c : cases) {
    std::string bytes;
    EXPECT_EQ(1, FromUnicode(GEncoding::GetUTF8(), c.units, bytes));
    EXPECT_EQ(c.bytes, bytes);
  }
}

TEST(EncodingTest, CharactersBeyondTheBMPSurviveUTF8RoundTrip) {
  const std::string text = "file \xF0\x9F\x98\x80 \xF0\x90\x8D\x88.pdf";
  GString s = GString::FromUTF8(text.c_str());
  // Five units for "file ", two for each of the two characters beyond U+FFFF, one for the space
  // between them and four for ".pdf" make 14.
  EXPECT_EQ(14, s.UnitLength());
  GBuffer back = s.ToUTF8();
  EXPECT_EQ(text, Bytes(back));
  GBuffer viaConvert;
  EXPECT_EQ(1, GEncoding::GetUTF8()->Convert(s.GetText(), GEncoding::GetUnicode(), viaConvert));
  EXPECT_EQ(text, Bytes(viaConvert));
}

TEST(EncodingTest, CodePagesGoThroughIconv) {
  GEncoding* cp1252 = GEncoding::GetCodePage(1252);
  // Asking again for the same number must return the same object.
  EXPECT_EQ(cp1252, GEncoding::GetCodePage(1252));
  EXPECT_STREQ("WinPlatformEncoding_CodePage1252", cp1252->GetName().CStr());
  std::u16string units;
  EXPECT_EQ(1, ToUnicode(cp1252, "\x80\xE9", units));
  EXPECT_EQ(u"\u20AC\u00E9", units);
  std::string bytes;
  // U+4E2D takes one '@' here, and so does U+1F600, although it is two units long; the text would
  // otherwise not fit "a@@b".
  EXPECT_EQ(2, FromUnicode(cp1252, u"a\u4E2D\U0001F600b", bytes));
  EXPECT_EQ("a@@b", bytes);

  GEncoding* utf8 = GEncoding::GetSystem();
  // Two units, four bytes of UTF-16, grow to six bytes of UTF-8, so an output buffer sized by the
  // input would be too small.
  EXPECT_EQ(1, FromUnicode(utf8, u"\u4E2D\u20AC", bytes));  // longer than the UTF-16 input
  EXPECT_EQ("\xE4\xB8\xAD\xE2\x82\xAC", bytes);
  // The system code page goes on after a malformed byte, putting U+FFFD in its place and reporting
  // 4, whereas the UTF-8 encoding tested above stops there.
  EXPECT_EQ(4, ToUnicode(utf8, "a\xFF" "b", units));
  EXPECT_EQ(u"a\uFFFDb", units);

  GEncoding* sjis = GEncoding::GetCodePage(932);
  EXPECT_EQ(1, FromUnicode(sjis, u"\u65E5\u672C", bytes));
  // Feeds the bytes from the line before back in, so the test needs no literal Shift-JIS bytes.
  EXPECT_EQ(1, ToUnicode(sjis, bytes, units));
  EXPECT_EQ(u"\u65E5\u672C", units);

  GEncoding* unknown = GEncoding::GetCodePage(4242);
  // A code page number that cannot be converted reports 4 and leaves the output empty, replacing
  // the bytes of the earlier case.
  EXPECT_EQ(4, FromUnicode(unknown, u"abc", bytes));
  EXPECT_EQ("", bytes);
}

// Runs the seven encodings against one another, 49 pairs including each with itself. The output
// starts as "stale" to prove that an empty source clears it instead of leaving old text behind.
TEST(EncodingTest, EmptyInputConvertsExactly) {
  GEncoding* all[] = {GEncoding::GetUnicode(), GEncoding::GetASCII(), GEncoding::GetUTF8(), GEncoding::GetWinAnsi(),
                      GEncoding::GetMacRoman(), GEncoding::GetPDFDoc(), GEncoding::GetSystem()};
  for (GEncoding* to : all) {
    for (GEncoding* from : all) {
      GBuffer out("stale");
      EXPECT_EQ(1, to->Convert(GBuffer(), from, out));
      EXPECT_EQ(0, out.Length());
    }
  }
}
