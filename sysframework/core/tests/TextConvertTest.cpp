/*
 * Checks the text converters and the 16-bit helpers against exact results. Besides the returned
 * count, the tests look at the buffer afterwards, because the converters differ there: some leave
 * a prefix, some an empty text and some the old content. Buffers are often filled beforehand so
 * that these outcomes can be told apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sysframework/core/NimSysConvert.h"
#include "sysframework/core/NimSysText.h"

using namespace NimSys;

namespace {
// A negative count means overflow; the text is then taken up to its terminator, since -1 as a size
// would be enormous.
std::string Bytes(const char* text, int32_t n) { return n < 0 ? std::string(text) : std::string(text, static_cast<size_t>(n)); }

struct ToUtf8Case {
  std::u16string text;
  std::string bytes;
};

// The capacity counts 16-bit units including the terminator, and the text is what the buffer must
// hold afterwards, also on failure.
struct FromUtf8Case {
  const char* name;
  std::string bytes;
  int32_t capacity;
  int32_t result;
  std::u16string text;
};
}  // namespace

TEST(Utf8ConvertTest, EncodesOneToFourBytes) {
  // The first three texts sit on the length limits: U+007F is the last one-byte character, U+07FF
  // the last with two bytes, U+0800 the first with three.
  const ToUtf8Case cases[] = {
      {u"\u007F", "\x7F"},
      {u"\u07FF", "\xDF\xBF"},
      {u"\u0800", "\xE0\xA0\x80"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},  // one 4-byte sequence, not two 3-byte halves
      {u"a\u00E9/", "a\xC3\xA9/"},
  };
  for (const auto& c : cases) {
    char buffer[16];
    int32_t n = Uni16ToUtf8(c.text.c_str(), buffer, sizeof buffer);
    EXPECT_EQ(c.bytes, Bytes(buffer, n)) << c.bytes;
    char16_t back[8];
    // Decoding the bytes again must give the same units, so the pair counts as two here.
    EXPECT_EQ(static_cast<int32_t>(c.text.size()), Utf8ToUni16(buffer, back, 8));
    EXPECT_EQ(c.text, std::u16string(back));
  }
}

TEST(Utf8ConvertTest, OverflowKeepsWholeCharactersOfThePrefix) {
  char buffer[8] = "xxxxxxx";
  // "a" takes one byte, the accented letter two and the terminator one: four in all, so the letter
  // is dropped whole instead of being cut.
  EXPECT_EQ(-1, Uni16ToUtf8(u"a\u00E9", buffer, 3));
  EXPECT_STREQ("a", buffer);
  // The four bytes alone would fill the buffer and leave no room for the terminator.
  EXPECT_EQ(-1, Uni16ToUtf8(u"\U0001F600", buffer, 4));
  EXPECT_STREQ("", buffer);
  EXPECT_EQ(2, Uni16ToUtf8(u"ab", buffer, 3));
  EXPECT_EQ(-1, Uni16ToUtf8(u"ab", buffer, 0));
}

TEST(Utf8ConvertTest, DecodingRefusesMalformedAndOverLongInput) {
  // The over-long rows spell short characters with too many bytes: C0 AF carries the bits of 0x2F,
  // "/". F4 90 80 80 would be 0x110000, one past the limit.
  const FromUtf8Case cases[] = {
      {"empty", "", 4, 0, u""},
      {"fits", "abc", 4, 3, u"abc"},
      {"no room for terminator", "abc", 3, -1, u""},
      {"cut lead byte", "a\xC3", 8, -1, u""},
      {"lone continuation", "\x80", 8, -1, u""},
      {"over-long slash", "\xC0\xAF", 8, -1, u""},
      {"over-long DEL", "\xC1\xBF", 8, -1, u""},
      {"over-long dot in three bytes", "\xE0\x80\xAE", 8, -1, u""},
      {"over-long in four bytes", "\xF0\x80\x80\xAF", 8, -1, u""},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", 8, -1, u""},
      {"four bytes", "\xF0\x9F\x98\x80", 8, 2, u"\U0001F600"},
      {"pair needs two units and terminator", "\xF0\x9F\x98\x80", 2, -1, u""},
  };
  for (const auto& c : cases) {
    // The filler shows that a refused input really empties the buffer.
    char16_t buffer[8] = u"zzzzzzz";
    EXPECT_EQ(c.result, Utf8ToUni16(c.bytes.c_str(), buffer, c.capacity)) << c.name;
    EXPECT_EQ(c.text, std::u16string(buffer)) << c.name;
  }
}

TEST(UrlConvertTest, EscapeAndUnescape) {
  char buffer[32];
  EXPECT_EQ(7, UrlEscape("a b.c", buffer, sizeof buffer));
  EXPECT_STREQ("a%20b.c", buffer);
  EXPECT_EQ(5, UrlEscape("a-b", buffer, sizeof buffer));
  EXPECT_STREQ("a%2db", buffer);
  EXPECT_EQ(3, UrlEscape("\xE9", buffer, sizeof buffer));
  EXPECT_STREQ("%e9", buffer);
  EXPECT_EQ(0, UrlEscape("", buffer, sizeof buffer));
  EXPECT_EQ(-1, UrlEscape("ab-", buffer, 5));  // the escape would not fit behind "ab"
  EXPECT_STREQ("ab", buffer);

  // "%41" gives "A", "%%" gives "%" and "x" stays, hence three bytes.
  EXPECT_EQ(3, UrlUnescape("%41%%x", buffer, 31));
  EXPECT_STREQ("A%x", buffer);
  // A "%" with nothing behind it is kept as it stands.
  EXPECT_EQ(2, UrlUnescape("a%", buffer, 31));
  EXPECT_STREQ("a%", buffer);
  // Unlike in UrlEscape, the terminator is not counted, so three characters need a capacity of 3
  // and a buffer of four bytes.
  EXPECT_EQ(-1, UrlUnescape("abc", buffer, 2));
  EXPECT_EQ(3, UrlUnescape("abc", buffer, 3));
}

TEST(UrlConvertTest, WideTextThroughUrls) {
  char url[64];
  // The UTF-8 form has 2 + 1 + 4 = 7 bytes; each is escaped to three characters, which makes 21.
  EXPECT_EQ(21, Uni16ToUrl(u"\u00E9 \U0001F600", url, sizeof url));
  EXPECT_STREQ("%c3%a9%20%f0%9f%98%80", url);
  char16_t wide[16];
  EXPECT_EQ(4, UrlToUni16(url, wide, 16));
  EXPECT_EQ(u"\u00E9 \U0001F600", std::u16string(wide));
  EXPECT_EQ(-1, UrlToUni16("%c0%af", wide, 16));  // an over-long "/" stays refused
  EXPECT_EQ(-1, UrlToUni16("", wide, 16));
  EXPECT_EQ(u"", std::u16string(wide));
  EXPECT_EQ(0, Uni16ToUrl(u"", url, sizeof url));
}

TEST(CodePageConvertTest, SystemAndNamedCodePages) {
  char16_t wide[8] = u"keep";
  EXPECT_EQ(0, MultiByteToUni16("abcdefgh", kSystemCodePage, wide, 8));  // needs 9 units
  EXPECT_EQ(u"keep", std::u16string(wide));
  EXPECT_EQ(2, AnsiToUni16("\xC3\xA9x", wide, 8));
  EXPECT_EQ(u"\u00E9x", std::u16string(wide));
  // Text that fits but does not convert empties the buffer, whereas text that is too long leaves
  // it alone.
  EXPECT_EQ(0, AnsiToUni16("\xC0\xAF", wide, 8));
  EXPECT_EQ(u"", std::u16string(wide));
  // The byte E9 is a whole character in code page 1252, though not in UTF-8.
  EXPECT_EQ(1, MultiByteToUni16("\xE9", 1252, wide, 8));
  EXPECT_EQ(u"\u00E9", std::u16string(wide));

  char narrow[8] = "keep";
  // Nine units exceed the capacity of 8, so the call gives up before it writes.
  EXPECT_EQ(0, Uni16ToMultiByte(u"abcdefghi", narrow, 1252, 8));
  EXPECT_STREQ("keep", narrow);
  EXPECT_EQ(1, Uni16ToMultiByte(u"\u00E9", narrow, 1252, 8));
  EXPECT_STREQ("\xE9", narrow);
  EXPECT_EQ(2, Uni16ToAnsi(u"\u00E9", narrow, 8));
  EXPECT_STREQ("\xC3\xA9", narrow);
  // Four units pass that first check; the failure comes only in the conversion, so the old text is
  // lost.
  EXPECT_EQ(0, Uni16ToAnsi(u"\u00E9\u00E9\u00E9\u00E9", narrow, 8));  // 8 bytes and no room to end them
  EXPECT_STREQ("", narrow);
}

TEST(Uni16TextTest, HelpersAndComparisons) {
  char16_t buffer[16];
  EXPECT_EQ(1, Uni16FromUnsigned(0, buffer));
  EXPECT_EQ(u"0", std::u16string(buffer));
  EXPECT_EQ(10, Uni16FromUnsigned(4294967295u, buffer));
  EXPECT_EQ(u"4294967295", std::u16string(buffer));

  EXPECT_EQ(2, Core::Uni16CopyN(buffer, u"abc", 3));
  EXPECT_EQ(u"ab", std::u16string(buffer));
  EXPECT_EQ(5, Uni16Concat(buffer, u"cde"));
  // The buffer now holds "abcde" with "d" at index 3, so a search of three units just misses it.
  EXPECT_EQ(buffer + 3, Uni16FindChar(buffer, u'd', 5));
  EXPECT_EQ(nullptr, Uni16FindChar(buffer, u'd', 3));

  EXPECT_LT(Uni16Compare(u"a", u"\u00E9"), 0);
  EXPECT_EQ(0, Uni16CompareN(u"abX", u"abY", 2));
  EXPECT_NE(0, Uni16CompareN(u"abX", u"abY", 3));
  EXPECT_EQ(0, Uni16CompareWithFlags(u"Report", u"report", 1));
  // "R" is 0x52 and "r" 0x72, so the capital sorts first when case counts.
  EXPECT_EQ(1, Uni16CompareWithFlags(u"R", u"r", 0));
  EXPECT_EQ(2, Uni16CompareWithFlags(u"b", u"a", 0));
  EXPECT_EQ(-1, Uni16CompareWithFlags(u"a", u"a", 2));

  std::u16string text = u"aaaa";
  // The first "aa" becomes "aaa" and the search resumes at index 3, where the remaining "aa" is
  // replaced too: six letters, and no endless growth.
  ReplaceAll(text, u"aa", u"aaa");
  EXPECT_EQ(u"aaaaaa", text);
  ReplaceAll(text, u"", u"b");
  EXPECT_EQ(u"aaaaaa", text);
}
