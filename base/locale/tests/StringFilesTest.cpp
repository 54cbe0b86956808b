/*
 * Runs string files and the list of languages through real files in the test's folder: loading by
 * name, loading on demand, dumping the tables and reading them back, and keeping the list across
 * two registries. Tests write small blocks with Block and Write, let GLocalization or
 * GLanguageRegistry read them, and look at single language tables through Text. A registry writes
 * its list when it is destroyed, so several tests put one in an inner scope and examine the file
 * after it.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/container/GTable.h"
#include "base/encoding/GEncoding.h"
#include "base/locale/GLanguageInfo.h"
#include "base/locale/GLanguageRegistry.h"
#include "base/locale/GLocalization.h"
#include "base/locale/GStringTable.h"
#include "base/path/GPathName.h"
#include "base/prefs/GPrefsFile.h"
#include "testing/FileTest.h"

namespace {
class StringFilesTest : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    GLocalization::Init();
  }
  void TearDown() override {
    // Goes the opposite way to SetUp: first a registry that a test may have installed, then the
    // tables, and the folder last.
    GLanguageRegistry::Set(nullptr);
    GLocalization::Shutdown();
    FileTest::TearDown();
  }

  // Writes the file; its native path.
  std::string Write(const std::string& name, const std::string& text) {
    WriteFile(name, text);
    return Native(name);
  }
  GPathName Folder() const { return Path(); }

  // Wraps the entries in a header and an end line. The entries must bring their own line ends, or
  // the end line would run into the last of them.
  static std::string Block(const char* language, const std::string& entries) {
    return std::string("StringTable ") + language + " WinAnsiEncoding\r\n" + entries + "EndStringTable\r\n";
  }
};

// Asks one language's own table, so a text missing there isn't covered up by Neutral or English.
std::string Text(const char* code, int id) { return Utf8(GLocalization::GetLanguageString(GString(code), id)); }
}  // namespace

// Two of the five files qualify. Number 5000 is above the range, one file has another extension
// and one another language.
TEST_F(StringFilesTest, LoadReadsTheMatchingFilesInNameOrder) {
  // Written before number 0001 but read after it, since files are taken in name order. Both define
  // text 5 and the later file wins.
  Write("QXMU0002_deDE.lng", Block("German", "String 5, \"second\"\r\n"));
  Write("QXMU0001_deDE.lng", Block("German", "String 5, \"first\"\r\nString 6, \"six\"\r\n"));
  Write("QXMU5000_deDE.lng", Block("German", "String 7, \"out of range\"\r\n"));
  Write("QXMU0003_deDE.txt", Block("German", "String 8, \"not a string file\"\r\n"));
  Write("QXMU0004_frFR.lng", Block("French", "String 9, \"neuf\"\r\n"));
  EXPECT_EQ(2, GLocalization::LoadStringFiles(Folder(), GString("QXMU"), 0, 4999, 4, GString("deDE")));
  EXPECT_EQ("second", Text("deDE", 5));
  EXPECT_EQ("six", Text("deDE", 6));
  EXPECT_EQ("", Text("deDE", 7));
  EXPECT_EQ("", Text("deDE", 8));
  // GetOrCreateTable makes the French table if there is none, so Find can be called on it without
  // a null check.
  EXPECT_EQ(nullptr, GLocalization::GetOrCreateTable(GString("frFR"))->Find(9));

  // No folder and a missing folder both count as nothing to load, while a relative path raises
  // 40068, "Invalid path".
  EXPECT_EQ(0, GLocalization::LoadStringFiles(GPathName(), GString("QXMU"), 0, 4999, 4, GString()));
  EXPECT_EQ(0, GLocalization::LoadStringFiles(Path("missing"), GString("QXMU"), 0, 4999, 4, GString()));
  EXPECT_EQ(40068, RaisedBy([] {
              GLocalization::LoadStringFiles(GPathName("relative/lng"), GString("QXMU"), 0, 4999, 4, GString());
            }));
}

// Initialize notes where the files are and leaves them unread. SetLanguage then loads the German
// one, and fails for esES, which has no file.
TEST_F(StringFilesTest, InitializeDefersLanguagesUntilAskedFor) {
  Write("QXMU0001_deDE.lng", Block("German", "String 5, \"fuenf\"\r\nString 921032, \"Deutsch\"\r\n"));
  Write("QXMU0002_frFR.lng", Block("French", "String 5, \"cinq\"\r\n"));
  GLocalization::Initialize(Folder(), GString("QXMU"), 0, 4999, 4);
  EXPECT_TRUE(GLocalization::HasDeferredStringFiles());
  EXPECT_EQ(nullptr, GLocalization::GetOrCreateTable(GString("Neutral"))->Find(5));
  ASSERT_TRUE(GLocalization::SetLanguage(GString("deDE")));
  EXPECT_EQ("fuenf", Utf8(GGetString(5)));
  EXPECT_FALSE(GLocalization::SetLanguage(GString("esES")));

  // Installed before the languages are listed, because building that list is what fills the
  // registry.
  GLanguageRegistry::Set(new GLanguageRegistry);
  const GTable<GString>& installed = GLocalization::GetInstalledLanguages();
  EXPECT_TRUE(installed.Contains(GString("enUS")));
  EXPECT_TRUE(installed.Contains(GString("deDE")));
  EXPECT_TRUE(installed.Contains(GString("frFR")));
  // The list learned the files' languages on the way.
  GLanguageInfo info;
  ASSERT_TRUE(GLanguageRegistry::Get()->FindByLanguage(GString("deDE"), info));
  // The name is text 921032 of the German file.
  EXPECT_EQ("Deutsch", Utf8(info.mLanguageNameRomanScript));
}

// The presence of wcSwitch.LNG turns deferred loading off: Initialize reads everything and leaves
// nothing pending. The WC file is loaded as well, although its name doesn't start with the prefix
// passed in.
TEST_F(StringFilesTest, SwitchFileLoadsEverythingAtOnce) {
  Write("QXMU0001_deDE.lng", Block("German", "String 5, \"fuenf\"\r\n"));
  Write("WC0001_frFR.lng", Block("French", "String 6, \"six\"\r\n"));
  Write("wcSwitch.LNG", "");
  GLocalization::Initialize(Folder(), GString("QXMU"), 0, 4999, 4);
  EXPECT_FALSE(GLocalization::HasDeferredStringFiles());
  EXPECT_EQ("fuenf", Text("deDE", 5));
  EXPECT_EQ("six", Text("frFR", 6));
}

// Texts must survive the way to a file and back, including line ends, quotes and characters
// outside WinAnsi.
TEST_F(StringFilesTest, DumpedFilesReadBackTheSameTexts) {
  GBuiltInString english[] = {{100, "one"}, {-1, "two\nlines \"quoted\""}};
  GLocalization::RegisterStringTable("enUS", "WinAnsiEncoding", english, 2, false);
  // Two Shift-JIS characters of two bytes each; they come back below as six bytes of UTF-8.
  GBuiltInString japanese[] = {{200, "\x93\xfa\x96\x7b"}};
  GLocalization::RegisterStringTable("jaJP", "ShiftJISEncoding", japanese, 1, false);
  GLocalization::GetOrCreateTable(GString("Neutral"))->AddIfAbsent(2000003, GString("12, update 2"), nullptr);
  GLocalization::SetStringFilePrefix(GString("QXE"));
  GPathName dump = Path("dump");
  GLocalization::WriteStringFiles(dump);

  std::string neutral = ReadFile("dump/QXE__StringFile_Neutral_0.lng");
  ASSERT_GE(neutral.size(), 4u);
  // The Neutral file is UTF-16: a little-endian byte order mark, then the low byte of the S of
  // StringTable. The Japanese file starts with the same mark, while the English one is plain
  // WinAnsi.
  EXPECT_EQ("\xFF\xFE" "S", neutral.substr(0, 3));
  std::string englishFile = ReadFile("dump/QXE__StringFile_enUS_0.lng");
  // The entry registered as -1 is written with its real number, 101. Its line end and quotes are
  // written as escapes, so an entry stays on one line.
  EXPECT_EQ(0u, englishFile.find("StringTable enUS WinAnsiEncoding\r\n\tString\t100,\t\"one\"\r\n"
                                 "\tString\t101,\t\"two\\nlines \\\"quoted\\\"\"\r\n"));
  // The end line is 14 characters plus the line end, 16 in all.
  EXPECT_EQ("EndStringTable\r\n", englishFile.substr(englishFile.size() - 16));
  EXPECT_EQ('\xFF', ReadFile("dump/QXE__StringFile_jaJP_0.lng")[0]);

  // Empties the tables, so the texts checked below can come from the dumped files alone.
  GLocalization::Shutdown();
  GLocalization::Init();
  // Dumped names have no number after the prefix, and the 0 to 4999 range doesn't keep them out.
  // One file per language makes three.
  EXPECT_EQ(3, GLocalization::LoadStringFiles(dump, GString("QXE"), 0, 4999, 4, GString()));
  EXPECT_EQ("one", Text("enUS", 100));
  EXPECT_EQ("two\r\nlines \"quoted\"", Text("enUS", 101));
  EXPECT_EQ("\xE6\x97\xA5\xE6\x9C\xAC", Text("jaJP", 200));
  EXPECT_EQ("12, update 2", Text("Neutral", 2000003));
}

// A dump happens when the settings file exists, whatever it contains. The first call finds none
// and creates no folder.
TEST_F(StringFilesTest, DumpOfARunGoesWhereTheSwitchFileSays) {
  GBuiltInString english[] = {{100, "one"}};
  GLocalization::RegisterStringTable("enUS", "WinAnsiEncoding", english, 1, false);
  GLocalization::SetStringFilePrefix(GString("QXE"));
  // Without the switch file nothing happens.
  GLocalization::DumpUsedStrings(GString("Engine"), Folder());
  EXPECT_FALSE(Exists("StringFiles"));

  {
    // The inner scope ends this object before DumpUsedStrings works with the same file.
    // OutputFolder is left out, so the call has to supply it.
    GPrefsFile settings(Path("CorvaneStringFiles.prefs"), GEncoding::GetUnicode());
    settings.SetValue(GBuffer("General"), GBuffer("Other"), GString("x"));
    settings.Save();
  }
  GLocalization::DumpUsedStrings(GString("Engine"), Folder());
  // A new object is needed to see what the call stored: the folder passed as the default is now
  // recorded as OutputFolder.
  GPrefsFile settings(Path("CorvaneStringFiles.prefs"), GEncoding::GetUnicode());
  EXPECT_EQ(mRoot, Utf8(settings.GetValue(GBuffer("General"), GBuffer("OutputFolder"))));
  int runs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Native("StringFiles"))) {
    std::string name = entry.path().filename().string();
    // The start of the name and the process id behind the last underscore are compared. The part
    // between them changes from run to run.
    EXPECT_EQ(0u, name.find("strings from run Engine UTC_")) << name;
    EXPECT_EQ(std::to_string(getpid()), name.substr(name.rfind('_') + 1));
    EXPECT_TRUE(std::filesystem::exists(entry.path() / "QXE__StringFile_enUS_0.lng"));
    ++runs;
  }
  EXPECT_EQ(1, runs);
}

// The first registry learns a language from its string file and saves it; the second must know it
// from the list alone, as the string file is gone by then.
TEST_F(StringFilesTest, LanguageListSurvivesASaveAndReload) {
  std::string german =
      Write("lng/QXMU0001_deDE.lng", Block("German", "String 921032, \"Deutsch\"\r\nString 921033, \"Doitsu\"\r\n"));
  GPathName list = Path("data/Languages.dat");
  {
    GLanguageRegistry registry;
    registry.Open(list);
    GLanguageInfo info = registry.FindByPath(GPathName(german.c_str()));
    EXPECT_EQ("deDE", Utf8(info.mLanguageID));
    EXPECT_EQ("Deutsch", Utf8(info.mLanguageNameRomanScript));
    // Known paths are not read again.
    std::filesystem::remove(german);
    // Works without the file because the path is already on record, and adds no second record.
    EXPECT_EQ("Doitsu", Utf8(registry.FindByPath(GPathName(german.c_str())).mLanguageNameJapaneseScript));
    EXPECT_EQ(1, registry.GetRecords().Count());
  }
  std::string bytes = ReadFile("data/Languages.dat");
  // The length is given because the literal contains zero bytes, which would otherwise end it
  // after the #. The bytes are the mark and "#B" in UTF-16.
  EXPECT_EQ(std::string("\xFF\xFE#\0B\0", 6), bytes.substr(0, 6)) << "a UTF-16 list";
  GLanguageRegistry registry;
  registry.Open(list);
  ASSERT_EQ(1, registry.GetRecords().Count());
  const GLanguageInfo& info = registry.GetRecords()[0];
  EXPECT_EQ(german, Utf8(info.mPathName.GetPathString()));
  EXPECT_EQ("deDE", Utf8(info.mLanguageID));
  EXPECT_EQ("Deutsch", Utf8(info.mLanguageNameRomanScript));
  EXPECT_EQ("Doitsu", Utf8(info.mLanguageNameJapaneseScript));
  GString name;
  registry.GetDisplayName(GString("deDE"), name);
  EXPECT_EQ("Deutsch", Utf8(name));
  // Chooses which of the two stored names GetDisplayName returns.
  registry.SetJapaneseScript(true);
  registry.GetDisplayName(GString("deDE"), name);
  EXPECT_EQ("Doitsu", Utf8(name));
}

// A block without one of its keys is dropped whole, yet reading goes on: esES behind the faulty
// frFR is still found.
TEST_F(StringFilesTest, ListBlocksLackingAKeyAreSkipped) {
  auto block = [](const char* id, bool japanese) {
    std::string b = std::string("#BEGINDICT\r\n\"PathName\" \"/x/") + id + ".lng\"\r\n\"LanguageID\" \"" + id +
                    "\"\r\n\"LanguageNameRomanScript\" \"R" + id + "\"\r\n";
    if (japanese) b += std::string("\"LanguageNameJapaneseScript\" \"J") + id + "\"\r\n";
    return b + "#ENDDICT\r\n";
  };
  Write("Languages.dat", block("deDE", true) + block("frFR", false) + block("esES", true));
  GLanguageRegistry registry;
  registry.Open(Path("Languages.dat"));
  ASSERT_EQ(2, registry.GetRecords().Count());
  EXPECT_EQ("deDE", Utf8(registry.GetRecords()[0].mLanguageID));
  EXPECT_EQ("esES", Utf8(registry.GetRecords()[1].mLanguageID));
  // Starts with a value to show that an unknown language clears it.
  GString name("stale");
  registry.GetDisplayName(GString("frFR"), name);
  EXPECT_EQ("", Utf8(name));
  // With no record for frFR, the name is taken from text 921032 of that language's own table.
  GLocalization::GetOrCreateTable(GString("frFR"))->Set(921032, GString("Francais"), nullptr);
  registry.GetDisplayName(GString("frFR"), name);
  EXPECT_EQ("Francais", Utf8(name));
}

TEST_F(StringFilesTest, BusyListIsNeitherReadNorWritten) {
  std::string original = "#BEGINDICT\r\n\"PathName\" \"/x/a.lng\"\r\n\"LanguageID\" \"deDE\"\r\n"
                         "\"LanguageNameRomanScript\" \"D\"\r\n\"LanguageNameJapaneseScript\" \"D\"\r\n#ENDDICT\r\n";
  std::string path = Write("Languages.dat", original);
  // The lock belongs to this open file and not to the process, so it also holds against a registry
  // that opens the list in the same process.
  int held = open(path.c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(0, flock(held, LOCK_EX));
  {
    // Opened and destroyed while the lock is held. It must come up empty, and its end must not
    // write that empty list over the file.
    GLanguageRegistry registry;
    registry.Open(GPathName(path.c_str()));
    EXPECT_EQ(0, registry.GetRecords().Count());
  }
  close(held);
  EXPECT_EQ(original, ReadFile("Languages.dat"));
}
