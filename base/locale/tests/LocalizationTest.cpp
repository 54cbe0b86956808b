/*
 * Checks the process-wide string tables behind GLocalization: which table answers a lookup, how
 * built-in tables are numbered and decoded, and when string files are searched. Register hands a
 * list of entries to the library and Text reads one back through GGetString as UTF-8, so a typical
 * test registers, may choose a language, then compares. Because that state is static, the fixture
 * restarts the library before a test and shuts it down afterwards. A loader that counts its calls
 * takes the place of the one for string files and shows how often the library asks, without
 * touching a disk.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "base/container/GTable.h"
#include "base/locale/GBaseStringTables.h"
#include "base/locale/GLocalization.h"
#include "base/locale/GStringFileLoader.h"
#include "base/locale/GStringTable.h"
#include "base/path/GPathName.h"
#include "testing/Utf8Text.h"

namespace {
std::string Text(int id) { return Utf8(GGetString(id)); }

void Register(const char* code, const std::vector<GBuiltInString>& entries, const char* encoding = "WinAnsiEncoding",
              bool hex = false) {
  GLocalization::RegisterStringTable(code, encoding, entries.data(), static_cast<int>(entries.size()), hex);
}

// Stands in for the string-file reader: "loads" a language by registering one text for it.
class RecordingLoader : public GStringFileLoader {
 public:
  // Keeps just the pointers, so the counters must outlive the loader. They belong to the fixture,
  // and a second loader in the same test goes on counting in them.
  RecordingLoader(std::atomic<int>* loads, std::atomic<int>* listings) : mLoads(loads), mListings(listings) {}
  // The call is counted before the language is looked at, so a search that finds nothing counts
  // too. The result is the number of files loaded: 1 for frFR, 0 for another language.
  int LoadStringFiles(const GPathName& folder, const GString& prefix, int, int, int, const GString& code) override {
    ++*mLoads;
    EXPECT_EQ("/res/lng", Utf8(folder.GetPathString()));
    EXPECT_EQ("QXMU", Utf8(prefix));
    if (Utf8(code) != "frFR") return 0;
    GLocalization::GetOrCreateTable(code)->Set(7, GString("Sept"), nullptr);
    return 1;
  }
  // frFR is listed twice on purpose, to give the caller a duplicate to drop.
  void AddFileLanguages(const GPathName&, const GString&, int, int, int, GTable<GString>& codes) override {
    ++*mListings;
    codes.Append(GString("frFR"));
    codes.Append(GString("enUS"));
    codes.Append(GString("frFR"));
  }

 private:
  std::atomic<int>* mLoads;
  std::atomic<int>* mListings;
};

class LocalizationTest : public testing::Test {
 protected:
  void SetUp() override {
    GLocalization::Shutdown();
    GLocalization::Init();
  }
  void TearDown() override { GLocalization::Shutdown(); }

  // Announces files 0 to 4999 with four-digit numbers, then installs the loader. Neither step
  // loads anything by itself; the load counter moves when a language is first asked for.
  void UseRecordingLoader() {
    GLocalization::SetDeferredStringFiles(GPathName("/res/lng"), GString("QXMU"), 0, 4999, 4);
    GLocalization::SetStringFileLoader(new RecordingLoader(&mLoads, &mListings));
  }

  std::atomic<int> mLoads{0};
  std::atomic<int> mListings{0};
};
}  // namespace

// Text 9 is in all three tables and comes from Neutral; 7 is in two and comes from German, the
// current language; 8 is found in English alone; 10 is nowhere. German is registered first and
// Neutral last, so the order of registration can't be what decides.
TEST_F(LocalizationTest, LookupGoesToNeutralThenCurrentThenEnglish) {
  Register("deDE", {{7, "Sieben"}, {9, "Neun"}});
  Register("enUS", {{7, "Seven"}, {8, "Eight"}, {9, "Nine"}});
  Register("Neutral", {{9, "Quarrix"}});
  EXPECT_TRUE(GLocalization::SetLanguage(GString("deDE")));
  GString code;
  GGetCurrentLanguageCode(code);
  EXPECT_EQ("deDE", Utf8(code));
  EXPECT_EQ("Sieben", Text(7));
  EXPECT_EQ("Eight", Text(8));
  EXPECT_EQ("Quarrix", Text(9));
  EXPECT_EQ("", Text(10));
  // Starts with a value so that the failed lookup has to clear it, not just leave it alone.
  GString text("stale");
  EXPECT_FALSE(GLocalization::LookupString(10, text));
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_TRUE(GLocalization::LookupString(8, text));
  EXPECT_EQ("Eight", Utf8(text));
  // One language's own table, without falling back.
  EXPECT_EQ("", Utf8(GLocalization::GetLanguageString(GString("deDE"), 8)));
  EXPECT_TRUE(GLocalization::FindLanguageString(GString("enUS"), 7, text));
  EXPECT_EQ("Seven", Utf8(text));
}

// The first text registered for an id stays, and an id of -1 means one more than the id before it
// in the same list.
TEST_F(LocalizationTest, RegistrationRules) {
  Register("enUS", {{5, "first"}});
  // The numbering goes on from 5 although the text for 5 itself is refused, so "six" gets id 6.
  Register("enUS", {{5, "second"}, {-1, "six"}});
  EXPECT_EQ("first", Text(5));
  EXPECT_EQ("six", Text(6));
  // With no id before it, a leading -1 stands for 0 and the next one for 1. The count does not
  // carry over from the previous registration.
  Register("enUS", {{-1, "zero"}, {-1, "one"}});
  EXPECT_EQ("zero", Text(0));
  EXPECT_EQ("one", Text(1));
  // The ids become 100, 101, 102, 200 and 201.
  Register("enUS", {{100, "a"}, {-1, "b"}, {-1, "c"}, {200, "d"}, {-1, "e"}});
  EXPECT_EQ("c", Text(102));
  EXPECT_EQ("e", Text(201));
  // A lone \n, a lone \r and the pair \r\n each become one \r\n. The last text splits into \n, \r
  // and \r\n, which makes three line ends.
  Register("enUS", {{300, "a\nb"}, {301, "a\rb"}, {302, "a\r\nb"}, {303, "\n\r\r\n"}});
  EXPECT_EQ("a\r\nb", Text(300));
  EXPECT_EQ("a\r\nb", Text(301));
  EXPECT_EQ("a\r\nb", Text(302));
  EXPECT_EQ("\r\n\r\n\r\n", Text(303));
}

TEST_F(LocalizationTest, HexadecimalTables) {
  // Hex digits of either case are read in pairs and blanks between them are skipped. Escapes are
  // resolved on the decoded bytes: 5C 6E is a line end and 5c 74 a tab. In text 2, A5 6E also
  // gives a line end, while the 5C with nothing behind it stays a backslash, as it does in text 3.
  Register("enUS", {{1, "48 69 5C 6E 41 5c 74 42"}, {2, "805C6E A56E 5C"}, {3, "6E5C"}}, "WinAnsiEncoding", true);
  EXPECT_EQ("Hi\r\nA\tB", Text(1));
  EXPECT_EQ("\xE2\x82\xAC\r\n\r\n\\", Text(2));  // 80 is the euro sign in WinAnsi
  EXPECT_EQ("n\\", Text(3));
}

// Four registrations into one language, each with its own encoding, show that the encoding belongs
// to the entry and not to the table.
TEST_F(LocalizationTest, TextsKeepTheirTableEncoding) {
  Register("enUS", {{1, "caf\x8E"}}, "MacRomanEncoding");
  Register("enUS", {{2, "\x82\xA0"}}, "ShiftJISEncoding");
  // The code units are little-endian: 48 00 is H and 69 00 is i.
  Register("enUS", {{3, "4800 6900"}}, "UnicodeEncoding", true);
  // A name the library doesn't know leaves the entry without a source encoding, and its bytes come
  // back as the UTF-8 they already were.
  Register("enUS", {{4, "caf\xC3\xA9"}}, "SomeOtherEncoding");
  EXPECT_EQ("caf\xC3\xA9", Text(1));
  EXPECT_EQ("\xE3\x81\x82", Text(2));  // Hiragana A
  EXPECT_EQ("Hi", Text(3));
  EXPECT_EQ("caf\xC3\xA9", Text(4));
  GStringTable* table = GLocalization::GetLanguageTable(GString("enUS"));
  ASSERT_NE(nullptr, table);
  EXPECT_EQ(GLocalization::GetEncodingByName("MacRomanEncoding"), table->Find(1)->sourceEncoding.Get());
  EXPECT_EQ(nullptr, table->Find(4)->sourceEncoding.Get());
}

// A failed SetLanguage does not keep the old language: English becomes current, and the German
// text 7 is no longer reachable through GGetString.
TEST_F(LocalizationTest, UnknownLanguageFallsBackToEnglish) {
  Register("deDE", {{7, "Sieben"}});
  ASSERT_TRUE(GLocalization::SetLanguage(GString("deDE")));
  EXPECT_FALSE(GLocalization::SetLanguage(GString("xxXX")));
  GString code;
  GGetCurrentLanguageCode(code);
  EXPECT_EQ("enUS", Utf8(code));
  EXPECT_EQ("", Text(7));
}

// A search is remembered per language even when it finds nothing, so asking again costs no further
// file access.
TEST_F(LocalizationTest, DeferredFilesAreSearchedOncePerLanguage) {
  EXPECT_EQ(nullptr, GLocalization::GetLanguageTable(GString("frFR")));  // nothing deferred yet
  UseRecordingLoader();
  // The question for frFR above already counts as its search. A loader installed later is
  // therefore not called, and the counter is still 0.
  EXPECT_EQ(nullptr, GLocalization::GetLanguageTable(GString("frFR")));  // already attempted
  EXPECT_EQ(0, mLoads);
  EXPECT_EQ(nullptr, GLocalization::GetLanguageTable(GString("itIT")));
  EXPECT_EQ(nullptr, GLocalization::GetLanguageTable(GString("itIT")));
  // Choosing a language uses the same memory as GetLanguageTable, so this third request for itIT
  // adds no load.
  EXPECT_FALSE(GLocalization::SetLanguage(GString("itIT")));
  EXPECT_EQ(1, mLoads);
  // Restarting the library forgets the attempts, so frFR can be searched again. The counter is not
  // reset and goes from 1 to 2.
  GLocalization::Shutdown();
  GLocalization::Init();
  UseRecordingLoader();
  EXPECT_TRUE(GLocalization::SetLanguage(GString("frFR")));
  EXPECT_EQ(2, mLoads);
  EXPECT_EQ("Sept", Text(7));
}

// English comes first, then the registered deDE, then frFR from the loader, once despite being
// listed twice. Neutral has a table but is not reported as a language.
TEST_F(LocalizationTest, InstalledLanguagesAreComputedOnce) {
  Register("deDE", {{1, "x"}});
  Register("Neutral", {{2, "y"}});
  UseRecordingLoader();
  const GTable<GString>& languages = GLocalization::GetInstalledLanguages();
  ASSERT_EQ(3, languages.Count());
  EXPECT_EQ("enUS", Utf8(languages[0]));
  EXPECT_EQ("deDE", Utf8(languages[1]));
  EXPECT_EQ("frFR", Utf8(languages[2]));
  // Comes after the list was built, so esES is absent from it and the loader is not asked for its
  // languages again.
  Register("esES", {{1, "x"}});
  EXPECT_EQ(3, GLocalization::GetInstalledLanguages().Count());
  EXPECT_EQ(1, mListings);
}

// Lookups and getters must still be callable after Shutdown and then find nothing. TearDown shuts
// down once more, so a repeated call has to be accepted too.
TEST_F(LocalizationTest, ShutdownForgetsEverything) {
  Register("enUS", {{5, "five"}});
  GLocalization::SetStringFilePrefix(GString("QX"));
  GLocalization::Shutdown();
  EXPECT_EQ("", Text(5));
  GString code("stale");
  GGetCurrentLanguageCode(code);
  EXPECT_TRUE(code.IsEmpty());
  GLocalization::GetStringFilePrefix(code);
  EXPECT_TRUE(code.IsEmpty());
  EXPECT_FALSE(GLocalization::HasDeferredStringFiles());
}

// GGetString returns a reference, and callers may hold on to it. The 2998 added entries must not
// move the text it refers to.
TEST_F(LocalizationTest, ReturnedTextsStayValidWhileTablesGrowAndChange) {
  Register("enUS", {{1, "one"}});
  const GString& one = GGetString(1);
  for (int id = 2; id < 3000; ++id) {
    GBuiltInString entry = {id, "filler"};
    GLocalization::RegisterStringTable("enUS", "WinAnsiEncoding", &entry, 1, false);
  }
  EXPECT_EQ("one", Utf8(one));
  // Replacing the text must leave the old one intact for whoever still refers to it; new lookups
  // get "uno".
  GLocalization::GetLanguageTable(GString("enUS"))->Set(1, GString("uno"), nullptr);
  EXPECT_EQ("one", Utf8(one));
  EXPECT_EQ("uno", Text(1));
}

// Lookups must give the right text while another thread adds tables and entries. The readers count
// mismatches in an atomic, and the test compares it after they have ended.
TEST_F(LocalizationTest, LookupsRunWhileAnotherThreadLoadsLanguages) {
  Register("enUS", {{1, "one"}});
  std::atomic<bool> done{false};
  std::atomic<int> wrong{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 3; ++t) {
    readers.emplace_back([&] {
      while (!done) {
        if (Utf8(GGetString(1)) != "one") ++wrong;
      }
    });
  }
  // New languages grow the map of tables, new English texts the table the readers read from.
  for (int language = 0; language < 20; ++language) {
    std::vector<GBuiltInString> entries;
    // Ids run from 1001 to 1100 for the first language and from 20001 to 20100 for the last. None
    // is 1, so "one" stays the right answer throughout.
    for (int id = 1; id <= 100; ++id) entries.push_back({1000 * (language + 1) + id, "x"});
    std::string code = "l" + std::to_string(language);
    Register(code.c_str(), entries);
    Register("enUS", entries);
    // Selects the current language again while the readers depend on it.
    GLocalization::SetLanguage(GString("enUS"));
  }
  // Must come before the joins, as the readers loop until they see it.
  done = true;
  for (std::thread& t : readers) t.join();
  EXPECT_EQ(0, wrong);
}

TEST_F(LocalizationTest, BaseLibraryTables) {
  GRegisterBaseStringTables();
  struct Case {
    int id;
    const char* text;
  } cases[] = {
      {2401, "January"},
      {2412, "December"},
      {2413, "%2 %1, %3"},
      {2414, "%3:%2:%1"},
      {1300, "Points"},
      {1304, "Millimeters"},
      {921032, "English"},
      {921033, "English"},
      {2450, "General Exception"},
      {2451, "Out of memory"},
      {2455, "Problem using the ZLib compression library"},
      {2459, "Action has been canceled"},
      {40004, "Bad file name or volume name"},
      {40010, "File or directory not found or incomplete path name"},
      {40033, "Files on different volumes"},
      {40053, "The item to be registered is not an application"},
      {40063, "Unique file or folder can't be created"},
      {40066, "Path is not relative"},
      {40067, "Path is not absolute"},
      {40068, "Invalid path"},
      {40071, "A Win32 Hresult Error has occurred"},
      {40072, "A Win32 Shell Error has occurred"},
      {40073, "A Win32 System Error has occurred"},
      {40075, "Moving %1 to %2"},
      {40076, "Copying %1 to %2"},
      {40078, "Creating Alias %1 to %2"},
      {40092, "Internal error. Could not lock."},
      {40094,
       "The application could not open %1 because the file was created by another user. Please ask your "
       "Administrator to change the permissions for this file."},
      {40153, "The message you tried to send was too large"},
      {40154, "Unknown IPC version"},
      {40160, "Not enough space left for the specified write operation"},
      {40161, "Not enough data left to read an object of the specified type"},
      {40162, "The specified shared memory identifier contains invalid characters"},
      {40163, "Unknown error while reading from the shared memory"},
      {40164, "Unknown error while writing to the shared memory"},
      {40168, "The specified shared memory was already created with another file size"},
      {40253,
       "System error, contact your System Administrator: \"The system lacked the necessary resources to create "
       "another thread, or the system-imposed limit on the total number of threads in a process would be "
       "exceeded.\""},
      {40254, "System error, contact your System Administrator: \"Error creating thread: the value specified by "
              "attr is invalid.\""},
      {40255, "System error, contact your System Administrator: \"Error creating thread: permission denied\""},
      {40256, "System error, contact your System Administrator: \"Error creating thread\""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, Text(c.id)) << c.id;
  // First and last id of each block, both included: 15 + 80 + 5 + 7 + 6 + 12 + 8 + 7 = 140 texts.
  const int ranges[][2] = {{2450, 2464},   {40000, 40079}, {40090, 40094}, {40100, 40106},
                           {40150, 40155}, {40160, 40171}, {40200, 40207}, {40250, 40256}};
  int exceptionTexts = 0;
  for (const auto& range : ranges) {
    for (int id = range[0]; id <= range[1]; ++id) {
      EXPECT_FALSE(GGetString(id).IsEmpty()) << id;
      ++exceptionTexts;
    }
  }
  // Depends on the ranges above and not on the tables, so it catches a mistyped range.
  EXPECT_EQ(140, exceptionTexts);
  // The first ids behind two of the blocks must be free, which would reveal a list that runs one
  // entry too far.
  EXPECT_TRUE(GGetString(2465).IsEmpty());
  EXPECT_TRUE(GGetString(40080).IsEmpty());
}
