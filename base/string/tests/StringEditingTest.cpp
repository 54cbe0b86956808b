/*
 * Checks the character-level operations of GString: placeholder formatting, parts, replacing,
 * searching, inserting and case mapping. The strings mostly start as ASCII literals, so the
 * conversion to Unicode inside each operation is exercised as well. Results are compared as UTF-8
 * text, and positions are 16-bit units.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/encoding/GEncoding.h"
#include "base/string/GString.h"
#include "testing/Utf8Text.h"


TEST(StringFormatTest, Placeholders) {
  struct Case {
    const char* text;
    int argc;
    // Both arguments exist in every case, but argc decides how many Format may use.
    const char* expected;
  } cases[] = {
      {"A%1B%2C", 2, "AxByC"}, {"A%sB%sC", 2, "AxByC"}, {"A%3", 2, "A%3"},   {"end%", 2, "end%"},
      {"%%1", 1, "%x"},        {"%2%s%s", 2, "yxy"},     {"%0%1", 1, "%0x"}, {"%s%s%s", 2, "xy%s"},
  };
  GString x("x"), y("y");
  const GString* args[] = {&x, &y};
  for (const Case& c : cases) {
    GString s(c.text);
    s.Format(args, c.argc);
    EXPECT_EQ(c.expected, Utf8(s)) << c.text;
    EXPECT_TRUE(s.IsUnicode());
  }
}

TEST(StringFormatTest, InsertedTextIsNotExpanded) {
  GString s("[%1][%2]");
  // The first argument looks like a placeholder itself and must come out unchanged.
  s.Format(GString("%2"), GString::FromUTF8("\xE2\x82\xAC"));
  EXPECT_EQ("[%2][\xE2\x82\xAC]", Utf8(s));
}

TEST(StringEditingTest, MidByUnits) {
  GString s("abcde");
  EXPECT_EQ("cde", Utf8(s.Mid(2, -1)));
  EXPECT_EQ("", Utf8(s.Mid(2, 0)));
  EXPECT_EQ("", Utf8(s.Mid(7, 1)));
  EXPECT_EQ("bc", Utf8(s.Mid(1, 2)));
  EXPECT_TRUE(s.IsUnicode());
}

TEST(StringEditingTest, ReplaceAllNeverRescansReplacements) {
  GString s("aaa");
  GString find("a"), replacement("aa");
  EXPECT_TRUE(s.ReplaceAll(0, find, replacement));
  EXPECT_EQ(6, s.UnitLength());
  GString t("x.y.z");
  GString dot("."), slash("/");
  // Starting at unit 2 leaves the dot at unit 1 alone.
  EXPECT_TRUE(t.ReplaceAll(2, dot, slash));
  EXPECT_EQ("x.y/z", Utf8(t));
  GString empty;
  EXPECT_FALSE(t.ReplaceAll(0, empty, slash));
  // ReplaceAll converts the caller's pattern in place, not a copy of it.
  EXPECT_TRUE(find.IsUnicode());
}

TEST(StringEditingTest, ReplaceCharAndFinds) {
  GString s("a/b/c");
  // Equal units still count as replaced, and the loop has to end.
  EXPECT_TRUE(s.ReplaceChar(0, u'/', u'/'));
  EXPECT_TRUE(s.ReplaceChar(2, u'/', u'\\'));
  EXPECT_EQ("a/b\\c", Utf8(s));
  EXPECT_FALSE(s.ReplaceChar(0, u'x', u'y'));
  EXPECT_EQ(1, s.FindChar(u'/'));
  EXPECT_EQ(-1, s.FindChar(u'/', 5));
  EXPECT_EQ(-1, s.FindLastChar(u'/', 0));
  EXPECT_EQ(1, s.FindLastChar(u'/', 10));
  EXPECT_EQ(2, s.Find("b\\"));
  EXPECT_EQ(0, s.Find(GString()));
}

TEST(StringEditingTest, InsertAndErase) {
  GString s("ac");
  s.InsertChar(1, u'b');
  s.InsertChar(3, u'd');
  // Unit 9 lies behind the end of "abcd", so nothing is inserted.
  s.InsertChar(9, u'z');
  EXPECT_EQ("abcd", Utf8(s));
  s.InsertAt(0, GString::FromUTF8("\xC3\xA9"));
  s.EraseChars(1, 2);
  EXPECT_EQ("\xC3\xA9" "cd", Utf8(s));
}

TEST(StringEditingTest, CaseMappingInTheDefaultLocale) {
  GString s("Hot Folder 1");
  s.ToUpper();
  EXPECT_EQ("HOT FOLDER 1", Utf8(s));
  s.ToLower();
  EXPECT_EQ("hot folder 1", Utf8(s));
  GString none;
  none.ToLower();
  // Case mapping leaves a string without encoding as it was, whereas MakeUnicode gives it one, as
  // the next test shows.
  EXPECT_EQ(nullptr, none.GetEncoding());
}

TEST(StringEditingTest, MakeUnicodeOfAStringWithoutEncoding) {
  GString s;
  s.MakeUnicode();
  EXPECT_TRUE(s.IsUnicode());
  EXPECT_TRUE(s.IsEmpty());
}
