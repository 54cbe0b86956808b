/*
 * Tests how string tables are read from .strings files, how lookups choose a language, and how
 * language codes follow from locale settings. The fixture writes files below its own root folder
 * and builds a table from them, keyed by table name and entry key. The lookup case drives one
 * object through a stack of folders, and its steps depend on their order because tables stay
 * cached until the stack changes. The locale case works on the process's environment, so it runs
 * behind a guard that clears the variables first and puts them back at the end.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "sysframework/testing/SysFileTestSupport.h"
#include "sysframework/locale/Localization.h"
#include "sysframework/locale/LocalizationImpPosix.h"
#include "sysframework/locale/LocalizationTables.h"
#include "testing/FileTest.h"

using namespace NimSys;
using namespace NimSys::Localization;

namespace {
// The bytes of a UTF-16 text, little-endian or big-endian, with the mark's bytes first.
std::string Utf16(const std::u16string& text, bool bigEndian, const std::string& mark) {
  std::string out = mark;
  for (char16_t unit : text) {
    char low = static_cast<char>(unit & 0xFF);
    char high = static_cast<char>(unit >> 8);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
  }
  return out;
}

const std::string kLittleMark("\xFF\xFE", 2);

class LocalizationTest : public FileTest {
 protected:
  void WriteStrings(const std::string& relative, const std::u16string& text) {
    WriteFile(relative, Utf16(text, false, kLittleMark));
  }
  StringTable Strings(const std::string& language) {
    StringTable table;
    buildStringTables(table, SpecOf(mRoot + "/"), language);
    return table;
  }
  // An absent entry answers a marker text instead of an empty one, so a failed expectation tells a
  // missing key from an empty value.
  std::u16string Value(const StringTable& table, const std::string& name, const std::string& key) {
    auto found = table.find(std::make_pair(name, key));
    return found != table.end() ? found->second : u"<none>";
  }
};

// Restores the locale variables a test changes.
class LocaleEnvironment {
 public:
  // Clears the variables as well as saving them, so that the machine's own settings do not reach
  // the test. Each value is copied before unsetenv, which may invalidate the pointer getenv gave.
  LocaleEnvironment() {
    for (int i = 0; i < 4; ++i) {
      const char* value = getenv(kNames[i]);
      // An unset variable and an empty one both save an empty text; this flag lets the destructor
      // remove the first and restore the second.
      mHad[i] = value != nullptr;
      mValues[i] = value != nullptr ? value : "";
      unsetenv(kNames[i]);
    }
  }
  ~LocaleEnvironment() {
    for (int i = 0; i < 4; ++i) {
      if (mHad[i]) {
        setenv(kNames[i], mValues[i].c_str(), 1);
      } else {
        unsetenv(kNames[i]);
      }
    }
  }

 private:
  static constexpr const char* kNames[4] = {"LC_ALL", "LC_MESSAGES", "LANG", "QX_ROOT"};
  bool mHad[4];
  std::string mValues[4];
};
}  // namespace

TEST_F(LocalizationTest, ByteOrdersGiveTheSameEntry) {
  const std::u16string line = u"/* menu */\n\"Save\" = \"Sichern\";\n";
  // The third form has no mark and must still be read as little-endian, where S is the bytes 53
  // 00.
  const std::string files[] = {Utf16(line, false, kLittleMark), Utf16(line, true, "\xFE\xFF"), Utf16(line, false, "")};
  for (const std::string& bytes : files) {
    WriteFile("German.lproj/Localizable.strings", bytes);
    EXPECT_EQ(u"Sichern", Value(Strings("German"), "Localizable", "Save"));
  }
  // A UTF-8 mark is not accepted: the same entry in UTF-8 leaves the table empty.
  WriteFile("German.lproj/Localizable.strings", "\xEF\xBB\xBF\"Save\" = \"Sichern\";\n");
  EXPECT_TRUE(Strings("German").empty());
}

TEST_F(LocalizationTest, QuotesAndEscapesAsTheReaderCountsThem) {
  // C++ escaping comes first, so the file holds one backslash before the n in nl's value and two
  // before the t in path's. The last entry has no closing quote and must not reach the table.
  WriteStrings("Table.strings",
               u"\"nl\" = \"A\\nB\";\n"
               u"\"quoted\" = \"\\\"hi\\\"\";\n"
               u"\"path\" = \"C:\\\\temp\";\n"
               u"\"tab\" = \"a\\tb\\x\";\n"
               u"/* \"word\" */ \"key\" = \"value\";\n"
               u"\"open\" = \"never closed");
  StringTable table = Strings("English");
  EXPECT_EQ(u"A\nB", Value(table, "Table", "nl"));
  // An escaped quote does not end the value, but its backslash stays in the result.
  EXPECT_EQ(u"\\\"hi\\\"", Value(table, "Table", "quoted"));
  // The expected literal contains a tab, not a backslash: the file's two backslashes and t come
  // out as C:, tab, emp.
  EXPECT_EQ(u"C:\temp", Value(table, "Table", "path"));
  // A known escape is replaced, while the unknown one keeps its backslash.
  EXPECT_EQ(u"a\tb\\x", Value(table, "Table", "tab"));
  // The comment's quoted word pairs with the entry's key.
  EXPECT_EQ(u"key", Value(table, "Table", "word"));
  EXPECT_EQ(u"<none>", Value(table, "Table", "open"));
}

TEST_F(LocalizationTest, OnlyTheLanguagesFoldersAndStringsFilesAreRead) {
  WriteStrings("Common.strings", u"\"k\" = \"root\";");
  WriteStrings("German.lproj/Common.strings", u"\"k\" = \"lproj\";");
  WriteStrings("German.lproj/Other.STRINGS", u"\"k\" = \"upper\";");
  WriteStrings("German/Plain.strings", u"\"k\" = \"plain\";");
  WriteStrings("German.lproj.old/Old.strings", u"\"k\" = \"old\";");
  WriteStrings("Germany.lproj/Near.strings", u"\"k\" = \"near\";");
  WriteStrings("french.lproj/Fr.strings", u"\"k\" = \"fr\";");
  StringTable german = Strings("German");
  EXPECT_EQ(u"lproj", Value(german, "Common", "k"));  // read after the root's file
  // The folder is matched by its beginning: German.lproj.old starts with German.lproj and counts,
  // Germany.lproj does not.
  EXPECT_EQ(u"old", Value(german, "Old", "k"));
  // Case matters in the extension, and below in the folder name french.lproj.
  EXPECT_EQ(u"<none>", Value(german, "Other", "k"));
  EXPECT_EQ(u"<none>", Value(german, "Plain", "k"));
  EXPECT_EQ(u"<none>", Value(german, "Near", "k"));
  EXPECT_EQ(u"<none>", Value(Strings("French"), "Fr", "k"));
  EXPECT_EQ(u"root", Value(Strings("Dutch"), "Common", "k"));
}

TEST_F(LocalizationTest, LookupsFallBackToEnglishOnlyForAnEmptyTable) {
  WriteStrings("English.lproj/Localizable.strings", u"\"Save\" = \"Save it\"; \"Open\" = \"Open it\";");
  WriteStrings("English.lproj/Menus.strings", u"\"Quit\" = \"Quit it\";");
  WriteStrings("German.lproj/Localizable.strings", u"\"Save\" = \"Sichern\";");
  WriteFile("English.lproj/help.html", "en");
  LocalizationImpPosix imp(SpecOf(mRoot + "/"));
  // An empty table name means Localizable. German has entries, so its missing Open answers the key
  // itself; Italian has none and takes the English text.
  EXPECT_EQ(u"Sichern", imp.getLocalizedString("Save", "", "German"));
  EXPECT_EQ(u"Open", imp.getLocalizedString("Open", "", "German"));
  EXPECT_EQ(u"Open it", imp.getLocalizedString("Open", "", "Italian"));
  EXPECT_EQ(u"Quit it", imp.getLocalizedString("Quit", "Menus", "Italian"));
  EXPECT_EQ(u"Missing", imp.getLocalizedString("Missing", "", "English"));
  NoxFileSpec help = imp.getLocalizedFileSpec("help.html", "Spanish");
  EXPECT_EQ(Native("English.lproj/help.html"), PathOf(help));
  EXPECT_FALSE(imp.getLocalizedFileSpec("nothing.html", "English").isValid());

  // Tables are read once per folder: a change shows only after the stack changes.
  WriteStrings("German.lproj/Localizable.strings", u"\"Save\" = \"Speichern\";");
  EXPECT_EQ(u"Sichern", imp.getLocalizedString("Save", "", "German"));
  // An absent folder on top hides the one below it: keys answer themselves and even the English
  // file is not found until the pop.
  imp.pushResourceFolder(SpecOf(Native("absent/")));
  EXPECT_FALSE(imp.currentResourceFolder().isValid());
  EXPECT_EQ(u"Save", imp.getLocalizedString("Save", "", "German"));
  EXPECT_FALSE(imp.getLocalizedFileSpec("help.html", "English").isValid());
  imp.popResourceFolder();
  EXPECT_EQ(u"Speichern", imp.getLocalizedString("Save", "", "German"));
  // This pop removes the last folder. Lookups still answer with the key, and SetFolder later gives
  // the object a folder again.
  imp.popResourceFolder();
  EXPECT_EQ(u"Save", imp.getLocalizedString("Save", "", "German"));
  EXPECT_FALSE(imp.currentResourceFolder().isValid());
  imp.SetFolder(SpecOf(mRoot + "/"));
  EXPECT_EQ(u"Speichern", imp.getLocalizedString("Save", "", "German"));
}

TEST_F(LocalizationTest, WithoutAnyTableEveryKeyAnswersItself) {
  LocalizationImpPosix imp(SpecOf(mRoot + "/"));
  // The key is narrow UTF-8 and the answer UTF-16: the bytes C3 A9 become the single unit 00E9.
  EXPECT_EQ(u"Key \u00E9", imp.getLocalizedString("Key \xC3\xA9", "Table", "German"));
}

TEST_F(LocalizationTest, LanguageFromTheLocaleSettings) {
  // Must come before the first setenv, or the destructor would restore the test's own values.
  LocaleEnvironment environment;
  // Makes the code look for etc/default/locale below the test's folder; until that file is written
  // the answer is en.
  setenv("QX_ROOT", mRoot.c_str(), 1);
  EXPECT_EQ("en", systemLanguageCode());
  WriteFile("etc/default/locale", "# set by the installer\nLANG=\"fr_FR.UTF-8\"\n");
  EXPECT_EQ("fr", systemLanguageCode());
  EXPECT_EQ("fr", threadLanguageCode());

  setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_EQ("de", threadLanguageCode());
  EXPECT_EQ("German", languageNameOfCodes({threadLanguageCode(), userLanguageCode(), systemLanguageCode()}));
  // The file written above still says fr_FR, yet the list gives English here, not French.
  setenv("LANG", "pt_BR.UTF-8", 1);
  EXPECT_EQ("English", languageNameOfCodes({threadLanguageCode(), userLanguageCode(), systemLanguageCode()}));
  setenv("LC_MESSAGES", "nl_NL", 1);
  EXPECT_EQ("nl", threadLanguageCode());
  EXPECT_EQ("en", userLanguageCode());
  setenv("LC_ALL", "zh_CN.UTF-8", 1);
  EXPECT_EQ("zh", threadLanguageCode());
  // LC_MESSAGES is still nl_NL, but LC_ALL wins even when it is C, which gives en.
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ("en", threadLanguageCode());
}

// The low ten bits of a Windows locale id hold the primary language: 0x0407 and 0x0C07 both give
// 0x07, German. Portuguese (0x0416) and 0 answer en.
TEST(LanguageCodeTest, WindowsLocaleIds) {
  struct Case {
    uint32_t lcid;
    const char* code;
  } cases[] = {{0x0407, "de"}, {0x0C07, "de"}, {0x0409, "en"}, {0x0804, "zh"}, {0x040A, "es"},
               {0x040C, "fr"}, {0x0410, "it"}, {0x0413, "nl"}, {0x0416, "en"}, {0, "en"}};
  for (const Case& c : cases) EXPECT_EQ(c.code, languageCodeOfLCID(c.lcid)) << c.lcid;
  EXPECT_EQ("English", languageNameOfCodes({}));
  // An empty name gives an empty code, unlike the id 0, which gives en.
  EXPECT_EQ("", languageCodeOfLocaleName(""));
  EXPECT_EQ("it", languageCodeOfLocaleName("it@euro"));
}
