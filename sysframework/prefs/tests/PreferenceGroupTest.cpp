/*
 * Checks preference groups in memory and the text helpers of the file format, without touching a
 * file. The group tests cover typed access, nested groups, repeated keywords and scrambled text;
 * the others pin the exact results of escaping, hex and scrambling, including broken input. Where
 * the public setters cannot build a case, a test reaches into the group's item list.
 */
#include <gtest/gtest.h>

#include <string>

#include "sysframework/prefs/BasicPreferenceGroup.h"
#include "sysframework/prefs/PreferenceFile.h"

using namespace NimSys;

namespace {
// The group a test works on, held the way the store's users hold groups.
NoxPreferencesGroupRef NewGroup() { return NoxPreferencesGroupRef(new BasicPreferenceGroup()); }
}  // namespace

TEST(PreferenceGroupTest, GettersAnswerOnlyTheirOwnType) {
  NoxPreferencesGroupRef group = NewGroup();
  group->SetText("k", "12");
  // Getters do not convert: the Text "12" gives the Integer default 0, not 12.
  EXPECT_EQ(0, group->GetInteger("k"));
  EXPECT_EQ(0.0, group->GetFloat("k"));
  EXPECT_FALSE(group->GetBool("k"));
  EXPECT_EQ(u"", group->GetUnicodeText("k"));
  EXPECT_EQ(kPrefText, group->GetType("k"));
  EXPECT_EQ(kPrefNone, group->GetType("absent"));
  EXPECT_EQ("", group->GetText("absent"));
  EXPECT_EQ(kPrefNone, group->GetType("absent"));  // getters create nothing

  // A setter changes the type of an existing item, and the old text is then no longer readable.
  EXPECT_TRUE(group->SetInteger("k", 7));
  EXPECT_EQ(kPrefInteger, group->GetType("k"));
  EXPECT_EQ(7, group->GetInteger("k"));
  EXPECT_EQ("", group->GetText("k"));

  // The explicit length is needed because the first byte is zero and would otherwise end the
  // literal.
  group->SetBinary("b", std::string("\0\1", 2));
  EXPECT_EQ(std::string("\0\1", 2), group->GetBinary("b"));
  group->SetFloat("f", 2.5);
  group->SetBool("t", true);
  EXPECT_EQ(2.5, group->GetFloat("f"));
  EXPECT_TRUE(group->GetBool("t"));
}

TEST(PreferenceGroupTest, GroupsByKeywordAndNumber) {
  NoxPreferencesGroupRef group = NewGroup();
  NoxPreferencesGroupRef made = group->GetOrCreateGroup("42");
  ASSERT_TRUE(made);
  EXPECT_EQ(made, group->GetOrCreateGroup("42"));
  // A number is only another spelling of the keyword, so 42 and "42" reach the same group object.
  EXPECT_EQ(made, group->GetGroup(42));
  EXPECT_EQ(made, group->GetOrCreateGroup(42));
  EXPECT_EQ(made, group->GetGroup("42"));
  EXPECT_FALSE(group->GetGroup("Window"));

  group->SetInteger("n", 1);
  EXPECT_FALSE(group->GetGroup("n"));
  // An item of another type is not turned into a group: the answer is a null reference and the
  // integer stays.
  EXPECT_FALSE(group->GetOrCreateGroup("n"));
  EXPECT_EQ(1, group->GetInteger("n"));

  // A setter converts a group too; a reference still held stays usable.
  made->SetText("inner", "v");
  group->SetText("42", "now text");
  EXPECT_EQ("v", made->GetText("inner"));
  EXPECT_FALSE(group->GetGroup(42));
}

TEST(PreferenceGroupTest, TheFirstOfRepeatedKeywordsAnswers) {
  BasicPreferenceGroup* raw = new BasicPreferenceGroup();
  NoxPreferencesGroupRef group(raw);
  // AppendItem does not look for an existing keyword, which is how this test gets two items named
  // "k".
  raw->AppendItem("k").SetType(kPrefInteger);
  raw->Items()[0]->integer = 1;
  raw->AppendItem("k").SetType(kPrefInteger);
  raw->Items()[1]->integer = 2;
  EXPECT_EQ(1, group->GetInteger("k"));
  group->SetInteger("k", 3);
  EXPECT_EQ(3, raw->Items()[0]->integer);
  EXPECT_EQ(2, raw->Items()[1]->integer);
  // Only the first match goes, so the second item, with the value 2, now answers for the keyword.
  group->RemoveItem("k");
  EXPECT_EQ(2, group->GetInteger("k"));
  group->RemoveItem("absent");
  EXPECT_EQ(1u, raw->Items().size());
}

TEST(PreferenceGroupTest, EncryptedTextKeepsItsFirst255Bytes) {
  NoxPreferencesGroupRef group = NewGroup();
  group->SetEncryptedUnicodeText("p", u"secret \u00E9");
  EXPECT_EQ(u"secret \u00E9", group->GetEncryptedUnicodeText("p"));
  EXPECT_EQ(kPrefEncryptedUnicodeText, group->GetType("p"));
  EXPECT_EQ("", group->GetText("p"));

  group->SetEncryptedUnicodeText("ascii", std::u16string(300, u'a'));
  EXPECT_EQ(std::u16string(255, u'a'), group->GetEncryptedUnicodeText("ascii"));
  // 128 two-byte characters: the cut at 255 splits the last one.
  group->SetEncryptedUnicodeText("split", std::u16string(128, u'\u00E9'));
  // Here 128 * 2 = 256 bytes lose one, and the broken last character makes the whole text come
  // back empty, not just shorter.
  EXPECT_EQ(u"", group->GetEncryptedUnicodeText("split"));
  // One byte plus 127 * 2 makes exactly 255, so nothing is cut.
  group->SetEncryptedUnicodeText("whole", u"a" + std::u16string(127, u'\u00E9'));
  EXPECT_EQ(u"a" + std::u16string(127, u'\u00E9'), group->GetEncryptedUnicodeText("whole"));
}

TEST(PreferenceTextTest, EscapesAndHex) {
  EXPECT_EQ("a&lt;b&amp;c&nl;&rl;&gt;", EscapePreferenceText("a<b&c\n\r>"));
  // In the third row neither an unknown name nor an escape without its semicolon is changed.
  struct Case {
    const char* text;
    const char* plain;
  } cases[] = {
      {"a&lt;b&amp;c&nl;", "a<b&c\n"},
      {"&amp;lt;", "&lt;"},  // "&amp;" first: its result is not read again
      {"&x; & &rl", "&x; & &rl"},
      {"&rl;&gt;", "\r>"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.plain, UnescapePreferenceText(c.text)) << c.text;

  EXPECT_EQ("00FF7A", HexEncodeUpper(std::string("\x00\xFF\x7A", 3)));
  EXPECT_EQ(std::string("\xFF\x7A", 2), HexDecode("ff7A"));
  // "zF" gives 0x0F, "AB" gives 0xAB, and the last "1" has no partner.
  EXPECT_EQ(std::string("\x0F\xAB", 2), HexDecode("zFAB1"));  // a non-digit counts as 0
}

TEST(PreferenceTextTest, ScrambleRoundTripAndCount) {
  std::string scrambled = ScramblePreferenceText("password");
  ASSERT_EQ(9u, scrambled.size());
  EXPECT_EQ(8, scrambled[0]);
  EXPECT_EQ(std::string::npos, scrambled.find("password"));
  EXPECT_EQ("password", UnscramblePreferenceText(scrambled));
  // 400 bytes are cut to 255, and the count byte makes 256.
  EXPECT_EQ(256u, ScramblePreferenceText(std::string(400, 'x')).size());
  // A count above what is present reads what is there; one below stops at the count.
  EXPECT_EQ("pass", UnscramblePreferenceText(scrambled.substr(0, 5)));
  std::string shorter = scrambled;
  shorter[0] = 3;
  EXPECT_EQ("pas", UnscramblePreferenceText(shorter));
  EXPECT_EQ("", UnscramblePreferenceText(""));
}
