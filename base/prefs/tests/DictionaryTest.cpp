/*
 * Checks the text form of both dictionary classes, their copying, and the compressed hex form of
 * GDictionary. Helpers write a dictionary to a byte string or parse one from it, so a test can
 * compare exact bytes and then read them back. Expected orders and sizes are taken from the table
 * itself where they depend on hashing.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "base/encoding/GEncoding.h"
#include "base/prefs/GDictionary.h"
#include "base/prefs/GStringDictionary.h"
#include "testing/PrefsTestFolder.h"
#include "base/stream/GBufferWriter.h"
#include "base/stream/GByteSource.h"
#include "base/stream/GStringInputStream.h"
#include "base/stream/GTextWriter.h"
#include "testing/StreamTestBytes.h"
#include "testing/Utf8Text.h"
#include "base/text/GTextReader.h"

namespace {

// Works for both dictionary classes, which share no base with a virtual WriteText. The encoding
// decides the bytes: the Unicode one puts a byte-order mark in front, ASCII does not.
template <class Dict>
std::string WriteBlock(const Dict& dict, GEncoding* encoding) {
  GBuffer bytes;
  GBufferWriter out(bytes);
  GTextWriter writer(&out, encoding);
  dict.WriteText(writer);
  return Bytes(bytes);
}

// Reads a block as the preference files do: a 1,024-byte source and a reader that detects the
// encoding from the byte-order mark (UTF-8 without one).
template <class Dict>
bool ReadBlock(Dict& dict, const std::string& text) {
  GBuffer bytes = ToBuffer(text);
  GStringInputStream input(bytes);
  GByteSource source(&input, GByteSource::kTextChunkSize);
  GTextReader reader(&source, nullptr);
  return dict.ReadText(reader);
}

// The marker text keeps a missing key apart from a key whose value is empty.
std::string Value(const GDictionary& dict, const char* key) {
  const GString* value = dict.Find(GBuffer(key));
  return value != nullptr ? Utf8(*value) : "<absent>";
}

GString FromUnits(const std::u16string& units) { return GString::FromUnits(units.data(), static_cast<int>(units.size())); }
}  // namespace

// An empty dictionary still writes both markers, so it reads back as a valid block. The Unicode
// form begins with FF FE and is little-endian UTF-16.
TEST(DictionaryTest, EmptyDictionaryIsTheTwoMarkersInUnicode) {
  GDictionary dict;
  EXPECT_EQ("\xFF\xFE" + Utf16LE("#BEGINDICT\r\n#ENDDICT\r\n"), WriteBlock(dict, GEncoding::GetUnicode()));
  GStringDictionary strings(7);
  EXPECT_EQ("#BEGINDICT\r\n#ENDDICT\r\n", WriteBlock(strings, GEncoding::GetASCII()));
}

TEST(DictionaryTest, EntriesAreQuotedEscapedAndInSlotOrder) {
  GDictionary dict;
  for (const char* key : {"one", "two", "three", "four", "five", "six", "seven"}) dict.Set(GBuffer(key), GString(key));
  std::string expected = "#BEGINDICT\r\n";
  // Walks the slots to build the expected text, so the test fixes the order of writing without
  // depending on what the hash function returns.
  for (int pos = 0; pos < dict.Capacity(); ++pos) {
    if (!dict.IsSlotOccupied(pos)) continue;
    std::string key = Bytes(dict.SlotKey(pos));
    expected += "\"" + key + "\" \"" + key + "\"\r\n";
  }
  expected += "#ENDDICT\r\n";
  EXPECT_EQ(expected, WriteBlock(dict, GEncoding::GetASCII()));
}

// How values are written and what comes back, in the Unicode form of the files.
TEST(DictionaryTest, EscapesRoundTrip) {
  struct Case {
    std::u16string value;
    std::u16string written;  // between the quotes
    std::u16string readBack;
  };
  // A CR and LF next to each other, in either order, are written as one "\n" escape, while two LFs
  // give two. Reading turns each such escape into CR LF, so a lone LF comes back longer. U+00A5
  // and U+0080 are written as they are, yet before "t" or "n" they act as a backslash when read,
  // and those values come back changed; before "x" or at the end they stay.
  const Case cases[] = {
      {u"a\r\nb", u"a\\nb", u"a\r\nb"},
      {u"a\nb", u"a\\nb", u"a\r\nb"},
      {u"a\rb", u"a\\nb", u"a\r\nb"},
      {u"a\n\rb", u"a\\nb", u"a\r\nb"},
      {u"a\n\nb", u"a\\n\\nb", u"a\r\n\r\nb"},
      {u"\\n", u"\\\\n", u"\\n"},
      {u"x\ty", u"x\\ty", u"x\ty"},
      {u"say \"hi\"", u"say \\\"hi\\\"", u"say \"hi\""},
      {u"\u00A5t", u"\u00A5t", u"\t"},
      {u"\u0080n", u"\u0080n", u"\r\n"},
      {u"\u00A5x", u"\u00A5x", u"\u00A5x"},
      {u"end\u00A5", u"end\u00A5", u"end\u00A5"},
      {u"\x01\x1F", u"\x01\x1F", u"\x01\x1F"},
      {u"", u"", u""},
  };
  for (const Case& c : cases) {
    GDictionary dict;
    dict.Set(GBuffer("k"), FromUnits(c.value));
    std::string text = WriteBlock(dict, GEncoding::GetUnicode());
    std::u16string line = u"\"k\" \"" + c.written + u"\"\r\n";
    // Takes the units' bytes as they lie in memory, which equals the file's form on a
    // little-endian machine.
    std::string expectedLine(reinterpret_cast<const char*>(line.data()), line.size() * 2);
    EXPECT_NE(std::string::npos, text.find(expectedLine)) << Utf8(FromUnits(c.value));

    GDictionary back;
    EXPECT_TRUE(ReadBlock(back, text));
    // Asserted, not expected, since the value check below makes sense only with the one entry
    // present.
    ASSERT_EQ(1, back.Count());
    EXPECT_EQ(Utf8(FromUnits(c.readBack)), Value(back, "k")) << Utf8(FromUnits(c.value));
  }
}

// Keys pass through the same escaping as values: the quote and the backslash each gain a backslash
// in the file and lose it on reading.
TEST(DictionaryTest, KeyWithQuoteAndBackslashRoundTrips) {
  GDictionary dict;
  dict.Set(GBuffer("a\"b\\c"), GString("v"));
  std::string text = WriteBlock(dict, GEncoding::GetASCII());
  EXPECT_EQ("#BEGINDICT\r\n\"a\\\"b\\\\c\" \"v\"\r\n#ENDDICT\r\n", text);
  GDictionary back;
  EXPECT_TRUE(ReadBlock(back, text));
  EXPECT_EQ("v", Value(back, "a\"b\\c"));
}

// Entries read before a bad line stay in the dictionary even though the result is false, and the
// line that fails adds nothing. A blank line is skipped right after the begin marker but ends the
// block with false once an entry has been read.
TEST(DictionaryTest, ReadingRules) {
  struct Case {
    const char* name;
    std::string text;
    bool result;
    std::vector<std::pair<const char*, const char*>> entries;
  };
  const Case cases[] = {
      {"second value of a key wins", "#BEGINDICT\r\n\"k\" \"1\"\r\n\"k\" \"2\"\r\n#ENDDICT\r\n", true, {{"k", "2"}}},
      {"blank line inside", "#BEGINDICT\r\n\"a\" \"1\"\r\n\r\n\"b\" \"2\"\r\n#ENDDICT\r\n", false, {{"a", "1"}}},
      {"blank line after begin", "#BEGINDICT\r\n\r\n\n\"a\" \"1\"\r\n#ENDDICT\r\n", true, {{"a", "1"}}},
      {"any # word ends", "#BEGINDICT\r\n\"a\" \"1\"\r\n#ENDPREFS\r\n", true, {{"a", "1"}}},
      {"blanks around and trailing text", " \t\n#BEGINDICT\r\n \t\"a\"\t \"1\" ignored \"x\"\r\n\"b\"\"2\"\n#ENDDICT", true,
       {{"a", "1"}, {"b", "2"}}},
      {"lone LF and CR line ends", "#BEGINDICT\n\"a\" \"1\"\r\"b\" \"2\"\n#ENDDICT\n", true, {{"a", "1"}, {"b", "2"}}},
      {"no begin marker", "#BEGINPREFS\r\n\"a\" \"1\"\r\n#ENDDICT\r\n", false, {}},
      {"empty input", "", false, {}},
      {"input ends before the end marker", "#BEGINDICT\r\n\"a\" \"1\"\r\n", false, {{"a", "1"}}},
      {"value on the next line", "#BEGINDICT\r\n\"a\"\r\n\"1\"\r\n#ENDDICT\r\n", false, {}},
      {"value without closing quote", "#BEGINDICT\r\n\"a\" \"1\r\n#ENDDICT\r\n", false, {}},
      {"key without closing quote", "#BEGINDICT\r\n\"a\r\n", false, {}},
      {"bare word", "#BEGINDICT\r\n\"a\" \"1\"\r\nword\r\n#ENDDICT\r\n", false, {{"a", "1"}}},
      {"escaped quote before the closing one", "#BEGINDICT\r\n\"a\" \"x\\\\\\\"y\\\\\"\r\n#ENDDICT\r\n", true,
       {{"a", "x\\\"y\\"}}},
  };
  for (const Case& c : cases) {
    GDictionary dict;
    // An entry from before the read must be gone in each case, including those that fail at the
    // begin marker; the count check below would notice it.
    dict.Set(GBuffer("stale"), GString("x"));
    EXPECT_EQ(c.result, ReadBlock(dict, c.text)) << c.name;
    EXPECT_EQ(static_cast<int>(c.entries.size()), dict.Count()) << c.name;
    for (const auto& entry : c.entries) EXPECT_EQ(entry.second, Value(dict, entry.first)) << c.name;
  }
}

// The rest of the marker's line, here "trailing", is consumed with it. The preference file parser
// relies on the position being behind the block when it looks for the next group name.
TEST(DictionaryTest, ReaderStopsBehindTheEndMarkerLine) {
  GBuffer bytes = ToBuffer("#BEGINDICT\r\n\"a\" \"1\"\r\n#ENDDICT trailing\r\nnext line\r\n");
  GStringInputStream input(bytes);
  GByteSource source(&input, GByteSource::kTextChunkSize);
  GTextReader reader(&source, GEncoding::GetASCII());
  GDictionary dict;
  EXPECT_TRUE(dict.ReadText(reader));
  GString line;
  EXPECT_TRUE(reader.ReadLine(line));
  EXPECT_EQ("next line", Utf8(line));
}

TEST(DictionaryTest, NonAsciiKeyGetsTheReplacementByte) {
  GDictionary dict;
  // The bytes E9 00 are U+00E9 in little-endian UTF-16. They are given with an explicit length
  // because the zero byte would end a plain C string.
  EXPECT_TRUE(ReadBlock(dict, "\xFF\xFE" + Utf16LE("#BEGINDICT\r\n\"k") + std::string("\xE9\0", 2) +
                                  Utf16LE("y\" \"v\"\r\n#ENDDICT\r\n")));
  EXPECT_EQ("v", Value(dict, "k@y"));

  GStringDictionary strings(7);
  // Without a byte-order mark the input is taken as UTF-8, and a text key keeps the character that
  // a byte key loses.
  EXPECT_TRUE(ReadBlock(strings, "#BEGINDICT\r\n\"k\xC3\xA9y\" \"v\"\r\n#ENDDICT\r\n"));
  ASSERT_NE(nullptr, strings.Find(GString::FromUTF8("k\xC3\xA9y")));
}

TEST(DictionaryTest, CopiesKeepSlotsAndCopyFromKeepsOwnEntries) {
  GDictionary source;
  for (int i = 0; i < 40; ++i) source.Set(GBuffer(i), GString(i * 2));
  // Removes 0, 3, up to 39, which is 14 of the 40 entries, and so leaves gaps among the slots.
  // Equal output afterwards shows that a copy keeps the slot order and not just the contents.
  for (int i = 0; i < 40; i += 3) source.Remove(GBuffer(i));
  GDictionary copy(source);
  EXPECT_EQ(source.Capacity(), copy.Capacity());
  EXPECT_EQ(WriteBlock(source, GEncoding::GetASCII()), WriteBlock(copy, GEncoding::GetASCII()));
  GDictionary assigned;
  assigned.Set(GBuffer("gone"), GString("x"));
  assigned = source;
  // Self-assignment must not empty the table before copying from it.
  assigned = assigned;
  EXPECT_EQ(WriteBlock(source, GEncoding::GetASCII()), WriteBlock(assigned, GEncoding::GetASCII()));

  GDictionary target;
  target.Set(GBuffer("own"), GString("kept"));
  target.Set(GBuffer("1"), GString("old"));
  target.CopyFrom(source);
  EXPECT_EQ("kept", Value(target, "own"));
  // Entry 1 was stored as 1 * 2, so "2" shows that the source's value replaced "old".
  EXPECT_EQ("2", Value(target, "1"));
  // Of the two own entries only "own" is new to the source's 26 keys, because "1" is among them:
  // 27 in total.
  EXPECT_EQ(source.Count() + 1, target.Count());
}

TEST(DictionaryTest, ToHexStringIsTheDeflatedUnicodeBlock) {
  GDictionary dict;
  dict.Set(GBuffer("Product"), GString("Quarrix Server"));
  dict.Set(GBuffer("Version"), GString::FromUTF8("1.0 \xE2\x82\xAC"));
  // Holds letters that are no hex digits, so the digit check below fails if the old content is
  // kept.
  GBuffer hex("stale");
  ASSERT_TRUE(dict.ToHexString(hex));
  std::string digits = Bytes(hex);
  ASSERT_EQ(0u, digits.size() % 2);
  EXPECT_EQ(std::string::npos, digits.find_first_not_of("0123456789abcdef"));

  std::string compressed;
  // Each pair of digits is one byte, high digit first.
  for (size_t i = 0; i < digits.size(); i += 2) compressed += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
  // Level 9 with a zlib header: 78 DA.
  EXPECT_EQ("\x78\xDA", compressed.substr(0, 2));
  std::string text(4096, '\0');
  // On input the room in the buffer, on output the length of the text; uncompress reports an error
  // if the text does not fit.
  uLongf length = text.size();
  ASSERT_EQ(Z_OK, uncompress(reinterpret_cast<Bytef*>(&text[0]), &length,
                             reinterpret_cast<const Bytef*>(compressed.data()), compressed.size()));
  text.resize(length);
  EXPECT_EQ(WriteBlock(dict, GEncoding::GetUnicode()), text);
}

TEST(DictionaryTest, StringDictionarySizeHintAndRoundTrip) {
  GStringDictionary dict(30);
  // The capacity is the first listed size not below 30, not necessarily 30 itself.
  EXPECT_EQ(GHashTableNextSize(30), dict.Capacity());
  dict.Set(GString("enUS"), GString("English"));
  // The literal is split after A7 because the "a" of "ais" would otherwise be read as a further
  // hex digit. The value ends in CR LF, the one form of line break that comes back unchanged.
  dict.Set(GString::FromUTF8("fr\xC3\xA9"), GString::FromUTF8("Fran\xC3\xA7" "ais\r\n"));
  // The reading table starts from another size hint, since the text does not depend on the
  // capacity it was written from.
  GStringDictionary back(7);
  back.Set(GString("stale"), GString("x"));
  EXPECT_TRUE(ReadBlock(back, WriteBlock(dict, GEncoding::GetUnicode())));
  EXPECT_EQ(2, back.Count());
  ASSERT_NE(nullptr, back.Find(GString::FromUTF8("fr\xC3\xA9")));
  EXPECT_EQ("Fran\xC3\xA7" "ais\r\n", Utf8(*back.Find(GString::FromUTF8("fr\xC3\xA9"))));
}
