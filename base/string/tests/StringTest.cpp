/*
 * Checks GString as a value: its encoding, equality, order, concatenation, conversion, number
 * parsing and hash, and at the end GIdentifierString, which restricts its characters. The
 * recurring rule is that strings in different encodings count as the same text when their Unicode
 * forms agree. Many tests therefore pair an 8-bit string with one made from UTF-8.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/encoding/GEncoding.h"
#include "base/error/GException.h"
#include "base/string/GIdentifierString.h"
#include "base/string/GString.h"
#include "testing/Utf8Text.h"


TEST(StringTest, LiteralsAreASCII) {
  GString s("abc");
  EXPECT_EQ(GEncoding::GetASCII(), s.GetEncoding());
  EXPECT_EQ(3, s.GetText().Length());
  GString none;
  EXPECT_EQ(nullptr, none.GetEncoding());
  EXPECT_TRUE(none.IsEmpty());
}

TEST(StringTest, UnitsAreThoseOfTheUnicodeFormInEveryEncoding) {
  // A string kept in a one-byte encoding: its units were read as pairs of its bytes, past its end.
  const GString ascii("ab/");
  ASSERT_EQ(3, ascii.UnitLength());
  EXPECT_EQ(u'a', ascii.UnitAt(0));
  EXPECT_EQ(u'/', ascii.UnitAt(ascii.UnitLength() - 1));
  const GString latin("\xE9t\xE9", GEncoding::GetWinAnsi());
  ASSERT_EQ(3, latin.UnitLength());
  EXPECT_EQ(u'\u00E9', latin.UnitAt(2));
  EXPECT_EQ(u'\u00E9', GString::FromUTF8("\xC3\xA9").UnitAt(0));
}

TEST(StringTest, EqualityComparesText) {
  EXPECT_TRUE(GStringEqual("abc", GString::FromUTF8("abc")));
  EXPECT_FALSE(GStringEqual("abc", GString::FromUTF8("abd")));
  GString a, b;
  EXPECT_TRUE(GStringEqual(a, b));
  // Without an encoding there is no text to convert, yet equal bytes still compare equal.
  EXPECT_TRUE(GStringEqual(GString("x", 1, nullptr), GString("x", 1, nullptr)));
  // Byte 80 is the euro sign in the Windows encoding, the same character as U+20AC.
  EXPECT_TRUE(GStringEqual(GString("\x80", 1, GEncoding::GetWinAnsi()), GString::FromUTF8("\xE2\x82\xAC")));
}

TEST(StringTest, OrderIsThatOfTheUTF16LEBytes) {
  // U+0100 is stored as 00 01 and sorts before U+00FF (FF 00).
  EXPECT_TRUE(GStringLess(GString::FromUTF8("\xC4\x80"), GString::FromUTF8("\xC3\xBF")));
  EXPECT_TRUE(GStringLess("ab", "abc"));
  EXPECT_FALSE(GStringLess("b", GString::FromUTF8("abc")));
}

TEST(StringTest, ConcatenationOfMixedEncodingsIsUnicode) {
  GString s("abc");
  s += GString::FromUTF8("\xC3\xA9");
  EXPECT_TRUE(s.IsUnicode());
  EXPECT_EQ("abc\xC3\xA9", Utf8(s));

  GString empty = GString::FromUTF8("");
  empty += GString("xyz");
  // An empty string takes over the encoding of what is appended instead of forcing a conversion to
  // Unicode.
  EXPECT_EQ(GEncoding::GetASCII(), empty.GetEncoding());

  GString same("ab");
  // The source is also the target, so its bytes must survive the growth of the buffer.
  same += same;
  EXPECT_EQ("abab", Utf8(same));
  EXPECT_EQ("abcd", Utf8(GStringConcat("ab", "cd")));
}

TEST(StringTest, ConvertToReportsReplacements) {
  GBuffer out;
  EXPECT_EQ(1, GString("plain").ConvertTo(out, GEncoding::GetWinAnsi()));
  // The euro sign is replaced by "@" in this conversion, which the result 2 reports.
  EXPECT_EQ(2, GString::FromUTF8("\xE2\x82\xAC").ConvertTo(out, GEncoding::GetMacRoman()));
  EXPECT_EQ("@", std::string(out.Data(), out.Length()));
  // A string without encoding converts exactly, to nothing.
  EXPECT_EQ(1, GString().ConvertTo(out, GEncoding::GetUnicode()));
  EXPECT_EQ(0, out.Length());
}

TEST(StringTest, Numbers) {
  // The text is 2^32 + 1, of which the low 32 bits are 1.
  EXPECT_EQ(1u, GString("4294967297").ToUInt32());
  EXPECT_EQ(-12, GString::FromUTF8("-12").ToInt());
  EXPECT_DOUBLE_EQ(0.5, GString("0.5").ToDouble());
  EXPECT_EQ("3.14", Utf8(GString(3.14159, 2)));
  EXPECT_EQ("-7", Utf8(GString(-7)));
  EXPECT_EQ("123456789012", Utf8(GString(123456789012LL)));
}

TEST(StringTest, HashIsThatOfTheUnicodeForm) {
  GString ascii("Hot folder");
  GString wide = GString::FromUTF8("Hot folder");
  // Strings that compare equal must hash equally, or a hash lookup would miss a key held in
  // another encoding.
  EXPECT_EQ(wide.GetText().Hash(), ascii.Hash());
  GString euro("\x80", 1, GEncoding::GetWinAnsi());
  EXPECT_EQ(GString::FromUTF8("\xE2\x82\xAC").Hash(), euro.Hash());
  GString replaced("\x05", 1, GEncoding::GetASCII());
  // Byte 05 has no exact conversion from this ASCII encoding and becomes "@", so both strings have
  // the same Unicode form.
  EXPECT_EQ(GString("@").Hash(), replaced.Hash());
}

TEST(StringTest, LosslessToUnicode) {
  EXPECT_TRUE(IsLosslessToUnicode(GBuffer("abc", 3), GEncoding::GetASCII()));
  EXPECT_FALSE(IsLosslessToUnicode(GBuffer("\x05", 1), GEncoding::GetASCII()));
  // C3 opens a two-byte UTF-8 sequence whose second byte is absent.
  EXPECT_FALSE(IsLosslessToUnicode(GBuffer("\xC3", 1), GEncoding::GetUTF8()));
  EXPECT_TRUE(IsLosslessToUnicode(GBuffer("\xFF", 1), GEncoding::GetCodePage(1252)));
}

TEST(IdentifierStringTest, OnlyIdentifierCharactersAreAccepted) {
  GIdentifierString id;
  id.Set("IPCTest");
  EXPECT_STREQ("IPCTest", id.CStr());
  id.Set("");
  // Setting an empty text keeps the previous identifier and throws nothing.
  EXPECT_STREQ("IPCTest", id.CStr());
  id.Set("P");
  EXPECT_STREQ("P", id.CStr());
  for (const char* bad : {"a b", "a-b", "\xC3\xA9"}) {
    try {
      id.Set(bad);
      // Reached when Set accepts the text. FAIL records the failure and leaves the test.
      FAIL() << bad;
    } catch (const GException& e) {
      EXPECT_EQ(40162, e.GetCode());
    }
  }
  // The constructor applies the same character check as Set.
  EXPECT_THROW(GIdentifierString(GString::FromUTF8("Caf\xC3\xA9")), GException);
  EXPECT_STREQ("Cvn_Def1", GIdentifierJoin(GIdentifierString(GString("Cvn_")), GIdentifierString(GBuffer("Def1"))).CStr());
}
