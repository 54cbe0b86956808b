/*
 * Drives the static GPrefs interface from outside: each test installs levels through InitializeIn
 * or RegisterLevel, writes at a numbered level or straight into the store behind it, and checks
 * what the lookup across the levels returns. The level table is state shared by the whole process,
 * so the fixture shuts it down after each test. Tests that look at files on disk or count
 * deletions call Shutdown themselves first, because that is what flushes and deletes the stores.
 * Here -3 is the user file, -2 the shared user file, -4 the system file and -5 the defaults.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "base/encoding/GEncoding.h"
#include "base/error/GException.h"
#include "base/prefs/GMemoryPrefsStore.h"
#include "base/prefs/GPrefs.h"
#include "base/prefs/GPrefsFile.h"
#include "testing/PrefsTestFolder.h"
#include "testing/Utf8Text.h"
#include "base/time/GDateTime.h"

namespace {
GBuffer B(const char* text) { return GBuffer(text); }

// A defaults store that counts its deletions and can be made to fail when flushed.
class ProbeStore : public GMemoryPrefsStore {
 public:
  // The counter belongs to the test and must outlive the store, because the destructor still
  // writes to it.
  explicit ProbeStore(int* deletions, bool failFlush = false) : mDeletions(deletions), mFailFlush(failFlush) {}
  ~ProbeStore() override { ++*mDeletions; }
  void Flush() override {
    // Counted before the throw, so a failing flush is counted too.
    ++mFlushes;
    if (mFailFlush) throw GSimpleException(40073);
    GMemoryPrefsStore::Flush();
  }
  int mFlushes = 0;

 private:
  int* mDeletions;
  bool mFailFlush;
};

class PrefsLevelsTest : public ::testing::Test {
 protected:
  // Runs after failed assertions as well, so no level leaks into the next test. A failing flush
  // makes Shutdown throw, which must not fail a test that has already checked it. mFolder still
  // exists at this point, so late saves land inside it.
  void TearDown() override {
    try {
      GPrefs::Shutdown();
    } catch (const GException&) {
    }
  }
  // The slash in the product name makes a subfolder: user level data goes to "user/Quarrix
  // Server/Test8.uprefs". The flags decide which levels exist at all.
  void InitializeAll(int flags) {
    GPrefs::InitializeIn(GPathName(mFolder.File("user").c_str()), GPathName(mFolder.File("common").c_str()),
                         GString("Quarrix Server/Test8"), flags);
  }
  static std::string Get(const char* group, const char* key) { return Utf8(GPrefs::GetString(B(group), B(key))); }
  // Unlike Get, this asks one level only, so it shows where a write really ended up.
  static std::string At(int level, const char* group, const char* key) {
    return Utf8(GPrefs::GetValueAt(level, B(group), B(key)));
  }

  PrefsTestFolder mFolder;
};
}  // namespace

TEST_F(PrefsLevelsTest, LookupOrderOfTheLevels) {
  InitializeAll(GPrefs::kUserFlag | GPrefs::kSystemFlag | GPrefs::kDefaultsFlag);
  // The same key is written at three levels, the last one consulted first. Each removal below then
  // uncovers the next level: "a" from -3, "b" from -4, "c" from -5.
  GPrefs::SetString(-5, B("G"), B("k"), GString("c"));
  GPrefs::SetString(-4, B("G"), B("k"), GString("b"));
  GPrefs::SetString(-3, B("G"), B("k"), GString("a"));
  EXPECT_EQ("a", Get("G", "k"));
  GPrefs::GetLevel(-3)->RemoveKey(B("G"), B("k"));
  EXPECT_EQ("b", Get("G", "k"));
  GPrefs::GetLevel(-4)->RemoveGroup(B("G"));
  EXPECT_EQ("c", Get("G", "k"));
  EXPECT_EQ("", Get("G", "absent"));

  // Registering an existing level keeps its place in the order.
  int deletions = 0;
  ProbeStore* first = new ProbeStore(&deletions);
  // A new level joins behind the existing ones, so "late" stays hidden behind the "c" of -5.
  // Passing true hands the store over to GPrefs.
  GPrefs::RegisterLevel(45368, first, true);
  first->SetValue(B("G"), B("k"), GString("late"));
  EXPECT_EQ("c", Get("G", "k"));
  GMemoryPrefsStore replacement;
  replacement.SetValue(B("G"), B("k"), GString("early"));
  // Level -4 keeps its place before -5, so "early" now hides "c". Passing false leaves ownership
  // with the test, and the store is a local object: Shutdown has to run before it goes out of
  // scope.
  GPrefs::RegisterLevel(-4, &replacement, false);
  EXPECT_EQ("early", Get("G", "k"));
  ProbeStore* second = new ProbeStore(&deletions);
  GPrefs::RegisterLevel(45368, second, true);
  // Replacing an owned store deletes it at once, so first must not be used from here on.
  EXPECT_EQ(1, deletions);
  EXPECT_EQ(second, GPrefs::GetLevel(45368));
  GPrefs::Shutdown();
  EXPECT_EQ(2, deletions);
  EXPECT_EQ(nullptr, GPrefs::GetLevel(-5));
}

TEST_F(PrefsLevelsTest, InitializeCreatesTheLevelFiles) {
  InitializeAll(GPrefs::kUserFlag | GPrefs::kSharedUserFlag | GPrefs::kSystemFlag | GPrefs::kDefaultsFlag);
  const struct {
    int level;
    const char* file;
  } files[] = {
      {-3, "user/Quarrix Server/Test8.uprefs"},
      {-2, "user/Corvane.uprefs"},
      {-4, "common/Quarrix Server/Test8.sprefs"},
  };
  for (const auto& f : files) {
    auto* store = dynamic_cast<GPrefsFile*>(GPrefs::GetLevel(f.level));
    ASSERT_NE(nullptr, store) << f.level;
    EXPECT_EQ(mFolder.File(f.file), Utf8(store->GetPath().GetPathString()));
    // The value is the file's own name, so a later read tells which file it came from.
    store->SetValue(B("G"), B("k"), GString(f.file));
  }
  ASSERT_NE(nullptr, dynamic_cast<GMemoryPrefsStore*>(GPrefs::GetLevel(-5)));
  // Nothing has been flushed explicitly; Shutdown writes the changed stores, and the checks on
  // disk depend on it.
  GPrefs::Shutdown();
  for (const auto& f : files) {
    struct stat st;
    ASSERT_EQ(0, stat(mFolder.File(f.file).c_str(), &st)) << f.file;
    EXPECT_EQ(0600u, st.st_mode & 07777) << f.file;
    // A search backwards from position 0 can match only at the start, so this tests for the UTF-16
    // little-endian byte order mark.
    EXPECT_EQ(0, PrefsTestFolder::Read(mFolder.File(f.file)).rfind("\xFF\xFE", 0)) << f.file;
  }

  // The next process finds them; only the levels asked for exist.
  InitializeAll(GPrefs::kSystemFlag);
  EXPECT_EQ("common/Quarrix Server/Test8.sprefs", Get("G", "k"));
  EXPECT_EQ(nullptr, GPrefs::GetLevel(-3));
  EXPECT_EQ(nullptr, GPrefs::GetLevel(-5));
}

TEST_F(PrefsLevelsTest, SharedGroups) {
  InitializeAll(GPrefs::kUserFlag | GPrefs::kSharedUserFlag | GPrefs::kSystemFlag | GPrefs::kDefaultsFlag);
  // Written through the store itself, because SetString picks the level by the sharing rules under
  // test.
  GPrefs::GetLevel(-2)->SetValue(B("G"), B("k"), GString("shared"));
  GPrefs::SetString(-4, B("G"), B("k"), GString("system"));
  // Not shared yet: level -2 is invisible to lookups but counts for Contains.
  EXPECT_EQ("system", Get("G", "k"));
  EXPECT_EQ("system", Utf8(GPrefs::FindValue(B("G"), B("k"))));
  GPrefs::GetLevel(-4)->RemoveKey(B("G"), B("k"));
  EXPECT_EQ("", Get("G", "k"));
  // After the removal from -4 the only copy left is the one at -2, which lookups still ignore.
  EXPECT_TRUE(GPrefs::Contains(B("G"), B("k")));
  EXPECT_FALSE(GPrefs::Contains(B("G"), B("other")));

  // A group becomes shared through a "true" under its name in the PrefSharing group; the defaults
  // level is enough for that.
  GPrefs::SetString(-5, B("PrefSharing"), B("G"), GString("true"));
  EXPECT_TRUE(GPrefs::IsSharedGroup(B("G")));
  EXPECT_EQ("shared", Get("G", "k"));
  // For a shared group a write to -3 is redirected to -2, and -3 itself stays without the key.
  GPrefs::SetString(-3, B("G"), B("k"), GString("to shared"));
  EXPECT_EQ("to shared", At(-2, "G", "k"));
  EXPECT_FALSE(GPrefs::ContainsAt(-3, B("G"), B("k")));
  // Only user level writes are redirected. The value stays at -4, where the shared level still
  // wins the lookup.
  GPrefs::SetString(-4, B("G"), B("k"), GString("stays"));
  EXPECT_EQ("stays", At(-4, "G", "k"));
  EXPECT_EQ("to shared", Get("G", "k"));

  // A key of -3 that -2 lacks: SetIfMissing looks at -3 itself and does nothing.
  GPrefs::GetLevel(-3)->SetValue(B("G"), B("only3"), GString("x"));
  GPrefs::SetIfMissing(-3, B("G"), B("only3"), GString("new"));
  EXPECT_FALSE(GPrefs::ContainsAt(-2, B("G"), B("only3")));
  // Level -3 lacks this key, so the write goes ahead and takes the redirection to -2.
  GPrefs::SetIfMissing(-3, B("G"), B("fresh"), GString("new"));
  EXPECT_EQ("new", At(-2, "G", "fresh"));

  // The sharing group itself is never shared.
  GPrefs::SetString(-5, B("PrefSharing"), B("PrefSharing"), GString("true"));
  EXPECT_FALSE(GPrefs::IsSharedGroup(B("PrefSharing")));
  // Only the exact lower-case text "true" switches sharing on.
  GPrefs::SetString(-5, B("PrefSharing"), B("H"), GString("TRUE"));
  EXPECT_FALSE(GPrefs::IsSharedGroup(B("H")));
}

TEST_F(PrefsLevelsTest, SharedGroupWithoutSharedLevelIsAnOrdinaryGroup) {
  // Without kSharedUserFlag there is no level -2 to redirect to, so the write must stay at -3
  // rather than fail or get lost.
  InitializeAll(GPrefs::kUserFlag | GPrefs::kDefaultsFlag);
  GPrefs::SetString(-5, B("PrefSharing"), B("G"), GString("true"));
  GPrefs::SetString(-3, B("G"), B("k"), GString("v"));
  EXPECT_EQ("v", At(-3, "G", "k"));
  EXPECT_EQ("v", Get("G", "k"));
}

TEST_F(PrefsLevelsTest, TypedValues) {
  InitializeAll(GPrefs::kDefaultsFlag);
  const struct {
    const char* text;
    int number;
  } integers[] = {{"12abc", 12}, {"", 0}, {"-7", -7}, {" \t+5", 5}, {"abc", 0}, {"4294967295", -1}, {"- 3", 0}};
  // Parsing skips leading blanks, takes one sign and stops at the first character that is no
  // digit: "12abc" gives 12, while "- 3" stops at the blank and gives 0. Values wrap to 32 bits,
  // so 4294967295 becomes -1.
  for (const auto& c : integers) {
    GPrefs::SetString(-5, B("N"), B("k"), GString(c.text));
    EXPECT_EQ(c.number, GPrefs::GetInteger(B("N"), B("k"))) << c.text;
  }
  GPrefs::SetUnsigned(-5, B("N"), B("k"), 4294967295u);
  // Unsigned values are stored as signed text; reading this one with GetInteger gives -1, which
  // has the same 32 bits.
  EXPECT_EQ("-1", At(-5, "N", "k"));
  GPrefs::SetUnsigned(-5, B("N"), B("k"), 42);
  EXPECT_EQ("42", At(-5, "N", "k"));

  GPrefs::SetBoolean(-5, B("F"), B("on"), true);
  GPrefs::SetBoolean(-5, B("F"), B("off"), false);
  EXPECT_EQ("true", At(-5, "F", "on"));
  EXPECT_EQ("false", At(-5, "F", "off"));
  EXPECT_TRUE(GPrefs::GetBoolean(B("F"), B("on")));
  EXPECT_FALSE(GPrefs::GetBoolean(B("F"), B("off")));
  for (const char* text : {"TRUE", "1", "true "}) {
    GPrefs::SetString(-5, B("F"), B("x"), GString(text));
    EXPECT_FALSE(GPrefs::GetBoolean(B("F"), B("x"))) << text;
  }
  EXPECT_FALSE(GPrefs::GetBoolean(B("F"), B("absent")));

  GDateTime date(5, 1, 2009, 13, 30, 0, true);
  date.SetZone(1, 1, 0);
  GPrefs::SetDate(-5, B("D"), B("k"), date);
  // The text holds local time: 13:30 moved by the zone of +1:00 is written as 14:30, followed by
  // the offset.
  EXPECT_EQ("D:20090105143000+01'00'", At(-5, "D", "k"));

  GPrefs::SetIfMissing(-5, B("D"), B("k"), GString("other"));
  EXPECT_EQ("D:20090105143000+01'00'", At(-5, "D", "k"));
}

TEST_F(PrefsLevelsTest, UnknownLevels) {
  InitializeAll(GPrefs::kDefaultsFlag);
  // Reading from a level that does not exist is harmless and gives "not there" or an empty text;
  // only writes raise an error.
  EXPECT_FALSE(GPrefs::ContainsAt(-3, B("G"), B("k")));
  EXPECT_EQ("", At(-3, "G", "k"));
  try {
    GPrefs::SetString(-3, B("G"), B("k"), GString("v"));
    FAIL() << "no exception";
  } catch (const GException& e) {
    EXPECT_EQ(GPrefs::kUnknownLevel, e.GetCode());
  }
  EXPECT_THROW(GPrefs::SetIfMissing(77, B("G"), B("k"), GString("v")), GException);
}

TEST_F(PrefsLevelsTest, ShutdownDeletesTheStoresEvenWhenAFlushFails) {
  int deletions = 0;
  ProbeStore* failing = new ProbeStore(&deletions, true);
  ProbeStore* after = new ProbeStore(&deletions);
  GPrefs::RegisterLevel(1, failing, true);
  GPrefs::RegisterLevel(2, after, true);
  after->SetValue(B("G"), B("k"), GString("v"));
  // The error is raised only after the remaining levels have had their flush.
  EXPECT_THROW(GPrefs::FlushAll(), GException);
  // The store behind the failing one was still flushed.
  EXPECT_EQ(1, after->mFlushes);
  EXPECT_FALSE(after->IsModified());
  try {
    // Shutdown flushes again and so meets the same failure. It has to delete both stores and empty
    // the table before the exception leaves, or the stores would leak.
    GPrefs::Shutdown();
    FAIL() << "no exception";
  } catch (const GException& e) {
    EXPECT_EQ(40073, e.GetCode());
  }
  EXPECT_EQ(2, deletions);
  EXPECT_EQ(nullptr, GPrefs::GetLevel(1));
}
