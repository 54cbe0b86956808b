/*
 * Checks the parser of string files: the numbering of entries, texts over several lines,
 * conditional sections, comments, block ends and encodings. ReadText feeds a piece of text through
 * the usual chain of stream, byte source and reader, and the parsed entries land in the
 * GLocalization tables, where Text and Has look them up. Two tests go by way of a path instead,
 * one to read a real file and one to test the rule for file names.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/encoding/GEncoding.h"
#include "base/locale/GLocalization.h"
#include "base/locale/GStringTable.h"
#include "base/locale/GStringTableFile.h"
#include "base/path/GPathName.h"
#include "base/stream/GByteSource.h"
#include "base/stream/GStringInputStream.h"
#include "base/text/GTextReader.h"
#include "testing/FileTest.h"
#include "testing/LibraryLineEnds.h"

namespace {
class StringTableFileTest : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    GLocalization::Init();
  }
  void TearDown() override {
    GLocalization::Shutdown();
    FileTest::TearDown();
  }

  // Reads the text as one string table file would be read.
  static GString ReadText(const std::string& text) {
    // Each object here is built on the one before it, so the order of these declarations matters.
    // They are destroyed in reverse, the user before what it uses.
    GBuffer bytes(text.data(), static_cast<int>(text.size()));
    GStringInputStream input(bytes);
    GByteSource source(&input, GByteSource::kLargeChunkSize);
    GTextReader reader(&source, nullptr);
    GStringTableFile file(GPathName("/x/QXMU0001.lng"));
    file.Read(reader);
    // With several blocks in a text this is the language of the last one.
    return file.GetLanguage();
  }
};

std::string Text(const char* code, int id) { return Utf8(GLocalization::GetLanguageString(GString(code), id)); }
// Tells an entry with an empty text from a missing entry, which Text alone can't do.
bool Has(const char* code, int id) {
  GString text;
  return GLocalization::FindLanguageString(GString(code), id, text);
}
}  // namespace

// "Next" means one more than the previous number: 1 at the start, where built-in tables begin with
// 0, and 2402 after 2401. A second quoted text on the same line is ignored, but lines that begin
// with one are appended, so "Feb", "ruar" and "!" give "Februar!". An entry without a text still
// exists.
TEST_F(StringTableFileTest, EntriesNumbersAndMultiLineTexts) {
  GString language = ReadText(
      "// translated texts\r\n"
      "StringTable German WinAnsiEncoding trailing words\r\n"
      "\tString Next, \"Eins\"\r\n"
      "\tString\t2401,\t\"Januar\" // month\r\n"
      "\tString Next,\t\"Feb\" \"ignored\"\r\n"
      "\t\t\"ruar\"\r\n"
      "   \"!\"\r\n"
      "\tString 77\r\n"
      "\tString 3000, \"with \\\"quotes\\\"\\nand a line end\"\r\n"
      "EndStringTable\r\n");
  EXPECT_EQ("deDE", Utf8(language));
  EXPECT_EQ("Eins", Text("deDE", 1));
  EXPECT_EQ("Januar", Text("deDE", 2401));
  EXPECT_EQ("Februar!", Text("deDE", 2402));
  EXPECT_TRUE(Has("deDE", 77));
  EXPECT_EQ("", Text("deDE", 77));
  EXPECT_EQ("with \"quotes\"\r\nand a line end", Text("deDE", 3000));
}

// WIN counts as defined, MAC_ENV and Unix_ENV do not. A skipped section has to count nested ones:
// the first #endif closes the inner #ifdef WIN, so text 3 is still skipped, and so is text 2
// although WIN is defined. A section left open is skipped to the end of the text.
TEST_F(StringTableFileTest, ConditionalSectionsFollowThePlatformSymbol) {
  ReadText(
      "StringTable French WinAnsiEncoding\r\n"
      "#ifdef MAC_ENV\r\n"
      "\tString 1, \"mac\"\r\n"
      "#ifdef WIN\r\n"
      "\tString 2, \"nested in mac\"\r\n"
      "#endif\r\n"
      "\tString 3, \"mac again\"\r\n"
      "#endif\r\n"
      "#ifdef WIN\r\n"
      "\tString 4, \"win\"\r\n"
      "#endif // WIN\r\n"
      "#ifndef WIN\r\n"
      "\tString 5, \"not win\"\r\n"
      "#endif\r\n"
      "#ifndef Unix_ENV\r\n"
      "\tString 6, \"not unix\"\r\n"
      "#endif\r\n"
      "/* a comment\r\n"
      "   String 7, \"commented\" */ String 8, \"after comment\"\r\n"
      "/*short*/String 9, \"after short comment\"\r\n"
      "#ifdef MAC_ENV\r\n"
      "\tString 10, \"never closed\"\r\n");
  for (int id : {1, 2, 3, 5, 7, 10}) EXPECT_FALSE(Has("frFR", id)) << id;
  EXPECT_EQ("win", Text("frFR", 4));
  EXPECT_EQ("not unix", Text("frFR", 6));
  // What follows the end of a comment on the same line is read as usual.
  EXPECT_EQ("after comment", Text("frFR", 8));
  EXPECT_EQ("after short comment", Text("frFR", 9));
}

TEST_F(StringTableFileTest, BlocksEndAtUnknownTokensAndOthersFollow) {
  GString language = ReadText(
      "StringTable English WinAnsiEncoding\r\n"
      "\tString 10\r\n"
      "\t\"on the next line\"\r\n"
      "\tString 11, \"lost\"\r\n"
      "StringTable \"Neutral\" WinAnsiEncoding\r\n"
      "\tString 12, \"neutral\"\r\n"
      "#pragma once\r\n"
      "\tString 13, \"lost too\"\r\n"
      "StringTable Spanish WinAnsiEncoding\r\n"
      "\tString 14, \"catorce\"\r\n"
      "StringTable xxYY WinAnsiEncoding\r\n"
      "\tString 15, \"own code\"\r\n"
      "EndStringTable\r\n");
  EXPECT_EQ("", Text("enUS", 10));
  EXPECT_TRUE(Has("enUS", 10));
  EXPECT_FALSE(Has("enUS", 11));
  EXPECT_EQ("neutral", Text("Neutral", 12));
  EXPECT_FALSE(Has("Neutral", 13));
  EXPECT_EQ("catorce", Text("esES", 14));
  // A language name that isn't known is taken as the code itself.
  EXPECT_EQ("own code", Text("xxYY", 15));
  EXPECT_EQ("xxYY", Utf8(language));
}

// File texts win over registered ones, the reverse of two registrations, where the first stays. An
// id the file doesn't mention keeps its built-in text.
TEST_F(StringTableFileTest, FileTextsReplaceBuiltInTexts) {
  GBuiltInString builtIn[] = {{500, "built in"}, {-1, "stays"}};
  GLocalization::RegisterStringTable("enUS", "WinAnsiEncoding", builtIn, 2, false);
  ReadText("StringTable English WinAnsiEncoding\r\n  String 500, \"from file\"\r\nEndStringTable\r\n");
  EXPECT_EQ("from file", Utf8(GGetString(500)));
  EXPECT_EQ("stays", Utf8(GGetString(501)));
  const GStringTable::Entry* entry = GLocalization::GetLanguageTable(GString("enUS"))->Find(500);
  EXPECT_EQ(GEncoding::GetWinAnsi(), entry->sourceEncoding.Get());
}

TEST_F(StringTableFileTest, NamedEncodingAppliesToTheRestOfTheFile) {
  // FC and DF are two letters in WinAnsi. The literal is split before the e, which would otherwise
  // be read as another hex digit of the escape.
  ReadText("StringTable German WinAnsiEncoding\r\n  String 1, \"Gr\xFC\xDF" "e\"\r\nEndStringTable\r\n");
  EXPECT_EQ("Gr\xC3\xBC\xC3\x9F" "e", Text("deDE", 1));
  // The same language under a different encoding: 8A is an a with two dots in MacRoman.
  ReadText("StringTable German MacRomanEncoding\r\n  String 2, \"\x8A\"\r\nEndStringTable\r\n");
  EXPECT_EQ("\xC3\xA4", Text("deDE", 2));
}

TEST_F(StringTableFileTest, UnicodeFileIsReadFromItsPath) {
  std::string text = "StringTable German UnicodeEncoding\r\n  String 7, \"Stra\xC3\x9F" "e\"\r\nEndStringTable\r\n";
  // Built as UTF-8 and converted to UTF-16, then written with the byte order mark in front. The
  // length is passed along because the bytes contain zeros.
  GString unicode = GString::FromUTF8(text.c_str());
  unicode.MakeUnicode();
  std::string bytes = "\xFF\xFE" + std::string(unicode.GetText().Data(), unicode.GetText().Length());
  WriteFile("QXMU0001_deDE.lng", bytes);
  GStringTableFile file(Path("QXMU0001_deDE.lng"));
  // Without a reader passed in, the file is opened from the path given to the constructor.
  file.Read();
  EXPECT_EQ("deDE", Utf8(file.GetLanguage()));
  EXPECT_EQ("Stra\xC3\x9F" "e", Text("deDE", 7));
}

// Upper and lower case are equal, and the number may be 4999 but not 5000. Two digits fail where
// four are asked for, yet "ab" in place of a number passes. The prefix must stand at the very
// start, so XQXMU fails.
TEST_F(StringTableFileTest, FileNameRule) {
  struct Case {
    const char* name;
    const char* code;
    bool passes;
  } cases[] = {
      {"QXMU0012_deDE.lng", "deDE", true},  {"QXMU0012_deDE.lng", "", true},
      {"qxmu0012_dede.LNG", "deDE", true},  {"QXMU0012_deDE.lng", "frFR", false},
      {"QXMU5000_deDE.lng", "deDE", false}, {"QXMU0012_deDE.txt", "deDE", false},
      {"QXMU4999.lng", "", true},           {"QXMUab_deDE.lng", "", true},
      {"QXM0012_deDE.lng", "", false},      {"QXMU12.lng", "", false},
      {"QXMU12_deDE.lng", "deDE", false},    {"XQXMU0012.lng", "", false},
  };
  for (const Case& c : cases) {
    GPathName path(GPathName("/res/lng"), GString(c.name));
    EXPECT_EQ(c.passes, GLocalization::IsStringFileName(path, GString("QXMU"), 0, 4999, 4, GString(c.code)))
        << c.name << " " << c.code;
  }
}
