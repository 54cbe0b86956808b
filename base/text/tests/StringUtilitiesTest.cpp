/*
 * Tests the string helpers: blanks, trimming, comparing without case, mail addresses, splitting,
 * joining and substituting. Many cases also check the encoding of the result, since several
 * helpers leave their text in Unicode form whatever it came in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/encoding/GEncoding.h"
#include "base/text/GStringUtilities.h"
#include "testing/Utf8Text.h"

namespace {
// Also checks that each part is in Unicode form, so every split case tests that along with the
// texts.
std::vector<std::string> Parts(const GTable<GString>& table) {
  std::vector<std::string> parts;
  for (const GString& s : table) {
    EXPECT_TRUE(s.IsUnicode());
    parts.push_back(Utf8(s));
  }
  return parts;
}
using V = std::vector<std::string>;
}  // namespace

TEST(TextBlankTest, BlankCharacters) {
  // Backspace counts as a blank, while form feed, the no-break space and other Unicode spaces do
  // not. The trim cases below rely on this: "\f x\f" stays whole and "\b\vx" loses two characters.
  for (unsigned c : {0x20u, 0x09u, 0x0Au, 0x0Bu, 0x0Du, 0x08u}) EXPECT_TRUE(IsSpace(c)) << c;
  for (unsigned c : {0x0Cu, 0x00u, 0x07u, 0x41u, 0xA0u, 0x2008u}) EXPECT_FALSE(IsSpace(c)) << c;
}

TEST(TextTrimTest, TrimsBlanksOfTheUnicodeForm) {
  struct Case {
    const char* text;
    const char* left;
    const char* right;
  } cases[] = {
      {"\tab c \r\n", "ab c \r\n", "\tab c"}, {"abc", "abc", "abc"}, {"\f x\f", "\f x\f", "\f x\f"}, {"\b\vx", "x", "\b\vx"}};
  for (const Case& c : cases) {
    GString left(c.text);
    GTrimLeft(left);
    EXPECT_EQ(c.left, Utf8(left)) << c.text;
    EXPECT_TRUE(left.IsUnicode());
    GString right(c.text);
    GTrimRight(right);
    EXPECT_EQ(c.right, Utf8(right)) << c.text;
  }
  for (const char* blank : {"   ", ""}) {
    GString s(blank);
    GTrimLeft(s);
    // When nothing is left, the string has no encoding at all rather than an empty Unicode text.
    EXPECT_EQ(nullptr, s.GetEncoding());
    GString t(blank);
    GTrimRight(t);
    EXPECT_EQ(nullptr, t.GetEncoding());
  }
}

TEST(TextCompareTest, EqualIgnoringCaseAcrossEncodings) {
  GString unicode = GString::FromUTF8("Hot Folder \xE2\x82\xAC");
  // Byte 80 is the euro sign in WinAnsi, so the two texts differ in bytes and letter case but not
  // in characters.
  GString winAnsi("hOT fOLDER \x80", GEncoding::GetWinAnsi());
  EXPECT_TRUE(GStringEqualIgnoreCase(unicode, winAnsi));
  EXPECT_FALSE(GStringEqualIgnoreCase(unicode, GString("Hot Folders")));
  EXPECT_EQ("Hot Folder \xE2\x82\xAC", Utf8(unicode));  // the arguments are not changed
  EXPECT_EQ(GEncoding::GetWinAnsi(), winAnsi.GetEncoding());
}

TEST(TextMailAddressTest, AtSignInsideAndNoSpace) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {{"a@b", true}, {"@ab", false}, {"ab@", false}, {"a b@c", false}, {"ab", false},
               {"a@b@", true}, {"", false}, {"a@b\t", true}};
  // An at sign needs a character on both sides, and "a@b@" passes although it also ends with one.
  // Only the space is refused; a tab is accepted.
  for (const Case& c : cases) EXPECT_EQ(c.valid, GIsMailAddress(GString(c.text))) << c.text;
}

TEST(TextSplitJoinTest, SplitKeepsOrDropsEmptyParts) {
  struct Case {
    const char* text;
    const char* separator;
    V dropped;
    V kept;
  } cases[] = {
      {"a;;b", ";", {"a", "b"}, {"a", "", "b"}},
      {"", ";", {}, {""}},
      {";a;", ";", {"a"}, {"", "a", ""}},
      {"a::b::", "::", {"a", "b"}, {"a", "b", ""}},
      {"abc", ",", {"abc"}, {"abc"}},
      {":::", "::", {":"}, {"", ":"}},
      {"abc", "", {"abc"}, {"abc"}},
  };
  GTable<GString> out;
  // The table is reused, so each call has to replace the parts of the one before. Matching goes
  // from the left: ":::" split at "::" gives an empty part and ":". An empty separator splits
  // nothing, and an empty text gives one empty part or, when those are dropped, none.
  for (const Case& c : cases) {
    GSplitString(GString(c.text), GString(c.separator), out, false);
    EXPECT_EQ(c.dropped, Parts(out)) << c.text;
    GSplitString(GString(c.text), GString(c.separator), out, true);
    EXPECT_EQ(c.kept, Parts(out)) << c.text;
  }
}

TEST(TextSplitJoinTest, JoinKeepsTheCommonEncoding) {
  GTable<GString> items;
  GString out("stale");
  GJoinStrings(items, GString(","), out);
  EXPECT_TRUE(out.IsEmpty());
  items.Append(GString("a"));
  items.Append(GString("b"));
  GJoinStrings(items, GString(", "), out);
  EXPECT_EQ("a, b", Utf8(out));
  // Items and separator are all ASCII here, so the result stays ASCII. The euro sign added next
  // does not fit, and the join turns to Unicode.
  EXPECT_EQ(GEncoding::GetASCII(), out.GetEncoding());
  items.Append(GString::FromUTF8("\xE2\x82\xAC"));
  GJoinStrings(items, GString("/"), out);
  EXPECT_EQ("a/b/\xE2\x82\xAC", Utf8(out));
  EXPECT_TRUE(out.IsUnicode());
}

TEST(TextSubstituteTest, PairsApplyInOrderWithoutRescanning) {
  GTable<GStringPair> pairs;
  pairs.Append(GStringPair(GString("a"), GString("aa")));
  // A pair with an empty search text is passed over; it must not match between characters.
  pairs.Append(GStringPair(GString(""), GString("never")));
  pairs.Append(GStringPair(GString("aaa"), GString("b")));
  GString s("xaya");
  GSubstituteAll(s, pairs);
  EXPECT_EQ("xaayaa", Utf8(s));  // "aaa" never occurs: each "a" became "aa" once
  EXPECT_TRUE(s.IsUnicode());
  GString t("%name% and %name%");
  GTable<GStringPair> vars;
  vars.Append(GStringPair(GString("%name%"), GString::FromUTF8("J\xC3\xBCrg")));
  GSubstituteAll(t, vars);
  EXPECT_EQ("J\xC3\xBCrg and J\xC3\xBCrg", Utf8(t));
}
