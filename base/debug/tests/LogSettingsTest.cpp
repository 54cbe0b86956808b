/*
 * Tests how log settings are read from a text file of named groups: "Defaults" sets the general
 * flags, and other groups become categories whose flags are looked up by name. The fixture writes
 * a text into its own folder and loads it, then the tests ask the getters or Category. Further
 * tests cover where the default file is looked for and who owns the assert sink and the shared
 * instance.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "base/debug/GLogSettings.h"
#include "base/debug/GQXCDebugAssertReporter.h"
#include "base/path/GPathName.h"
#include "testing/PrefsTestFolder.h"
#include "testing/Utf8Text.h"

namespace {
// A settings file with the given groups, each "name" followed by its entry lines.
std::string Settings(std::initializer_list<std::pair<const char*, const char*>> groups) {
  // Lines end in "\r\n", and the entry lines passed in have to bring their own.
  std::string text = "#BEGINPREFS\r\n";
  for (const auto& group : groups) {
    text += std::string("\r\n\"") + group.first + "\"\r\n#BEGINDICT\r\n" + group.second + "#ENDDICT\r\n";
  }
  return text + "\r\n#ENDPREFS\r\n";
}

class LogSettingsTest : public testing::Test {
 protected:
  GLogSettings* Load(const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the settings read it.
    std::ofstream(mFile, std::ios::binary) << text;
    // Deletes the settings of an earlier Load, whose pointer is then no longer valid.
    mSettings.reset(new GLogSettings(GPathName(mFile.c_str())));
    return mSettings.get();
  }

  // Needs a Load before it, as mSettings starts out null. The result adds 1 for log and 2 for
  // assert, and is -1 for a name that is no category.
  int Category(const char* name) const { return mSettings->GetCategoryFlags(GBuffer(name)); }

  PrefsTestFolder mFolder;
  std::string mFile = mFolder.File("QuarrixServerEngine.tpr");
  std::unique_ptr<GLogSettings> mSettings;
};

// Counts its own destruction in an int of the test, which must outlive the reporter.
class CountingReporter : public GQXCDebugAssertReporter {
 public:
  explicit CountingReporter(int* deleted) : mDeleted(deleted) {}
  ~CountingReporter() override { ++*mDeleted; }

 private:
  int* mDeleted;
};
}  // namespace

TEST_F(LogSettingsTest, WithoutAFileTheDefaultsHold) {
  GLogSettings settings(GPathName(mFolder.File("absent.tpr").c_str()));
  EXPECT_FALSE(settings.GetLog() || settings.GetLogAssert() || settings.GetLogDetail());
  EXPECT_FALSE(settings.GetAssertOnLog() || settings.GetAssertOnAssert() || settings.GetAssertOnDetail());
  EXPECT_FALSE(settings.GetAlwaysUseNewFile());
  EXPECT_TRUE(settings.GetLogLocation());
  EXPECT_TRUE(settings.GetLogTime());
  EXPECT_STREQ(" ", settings.GetIndent().CStr());
  EXPECT_STREQ(" *** ", settings.GetPrefix().CStr());
  EXPECT_EQ(0, settings.GetCategories().Count());
  EXPECT_EQ(nullptr, settings.GetAssertSink());
}

TEST_F(LogSettingsTest, DefaultsGroupSetsFlagsByTheirWords) {
  GLogSettings* s = Load(Settings({{"Defaults",
                                    "\"Log\" \"true\"\r\n"
                                    "\"LogAssert\" \"yes\"\r\n"
                                    "\"LogDetail\" \"1\"\r\n"
                                    "\"AssertOnLog\" \"False\"\r\n"
                                    "\"AssertOnAssert\" \"TRUE\"\r\n"
                                    "\"LogTime\" \"0\"\r\n"
                                    "\"LogLocation\" \"\"\r\n"
                                    "\"AlwaysUseNewFile\" \"1\"\r\n"
                                    "\"Indent\" \"\\t\\t\"\r\n"
                                    "\"Prefix\" \"\"\r\n"}}));
  EXPECT_TRUE(s->GetLog());
  // "yes" is not a word the settings know, so the flag keeps its default, false.
  EXPECT_FALSE(s->GetLogAssert());
  EXPECT_TRUE(s->GetLogDetail());
  EXPECT_FALSE(s->GetAssertOnLog());
  EXPECT_TRUE(s->GetAssertOnAssert());
  EXPECT_FALSE(s->GetLogTime());
  EXPECT_TRUE(s->GetLogLocation());
  EXPECT_TRUE(s->GetAlwaysUseNewFile());
  // The file holds a backslash and a "t" twice; reading turns each pair into one tab.
  EXPECT_STREQ("\t\t", s->GetIndent().CStr());
  EXPECT_STREQ(" *** ", s->GetPrefix().CStr());
  // The defaults group is no category.
  EXPECT_EQ(-1, Category("Defaults"));
}

TEST_F(LogSettingsTest, CategoriesTakeTheDefaultsOfTheirSuffix) {
  Load(Settings({{"Defaults",
                  "\"Log\" \"1\"\r\n"
                  "\"LogAssert\" \"1\"\r\n"
                  "\"AssertOnAssert\" \"1\"\r\n"
                  "\"AssertOnDetail\" \"1\"\r\n"},
                 {"NetAS", ""},
                 {"NetDE", ""},
                 {"Netas", ""},
                 {"Files", "\"Assert\" \"1\"\r\n\"Log\" \"0\"\r\n"},
                 {"PrefsAS", "\"Log\" \"0\"\r\n\"Assert\" \"maybe\"\r\n"}}));
  // "NetAS" takes LogAssert and AssertOnAssert, both 1, which gives 1 + 2 = 3. "NetDE" takes
  // LogDetail, off by default, and AssertOnDetail, which leaves 2.
  EXPECT_EQ(3, Category("NetAS"));
  EXPECT_EQ(2, Category("NetDE"));
  EXPECT_EQ(1, Category("Netas"));  // the suffix is case-sensitive
  // A group's own entries win over the defaults: Log 0 removes the 1, and Assert 1 adds the 2.
  EXPECT_EQ(2, Category("Files"));
  // Log 0 removes the 1, while "maybe" is no known word and leaves the 2 that came from
  // AssertOnAssert.
  EXPECT_EQ(2, Category("PrefsAS"));
  EXPECT_EQ(-1, Category("Other"));
}

TEST_F(LogSettingsTest, AssertOnlyCategoryUnderDefaultSettings) {
  Load(Settings({{"Trace", "\"Assert\" \"1\"\r\n"}}));
  EXPECT_EQ(2, Category("Trace"));
}

TEST_F(LogSettingsTest, MalformedFileKeepsWhatCameBeforeTheFault) {
  GLogSettings* s = Load(
      "#BEGINPREFS\r\n\r\n\"Defaults\"\r\n#BEGINDICT\r\n\"Log\" \"1\"\r\n#ENDDICT\r\n"
      "\r\n\"Broken\"\r\n#BEGINDICT\r\n\"Log\" \"1\"\r\n\r\n\"Assert\" \"1\"\r\n#ENDDICT\r\n"
      "\r\n\"Later\"\r\n#BEGINDICT\r\n#ENDDICT\r\n#ENDPREFS\r\n");
  // The fault is the empty line among the entries of "Broken". "Defaults" was complete before it
  // and holds; "Broken" itself and the group after it are lost.
  EXPECT_TRUE(s->GetLog());
  EXPECT_EQ(-1, Category("Broken"));
  EXPECT_EQ(-1, Category("Later"));
}

TEST_F(LogSettingsTest, SettingsFileIsNamedAfterTheProgramInTheUsersPrivateDebugFolder) {
  const char* saved = getenv("XDG_RUNTIME_DIR");
  // Copied before setenv, which may invalidate the pointer; afterwards saved is only compared with
  // null.
  const std::string savedValue = saved != nullptr ? saved : "";
  setenv("XDG_RUNTIME_DIR", mFolder.Path().c_str(), 1);
  // No folder yet, so no settings in it.
  EXPECT_TRUE(GLogSettings::GetDefaultSettingsPath().IsEmpty());
  // Someone else's place: its settings are not read.
  PrefsTestFolder elsewhere;
  ASSERT_EQ(0, chmod(elsewhere.Path().c_str(), 0700));
  ASSERT_EQ(0, symlink(elsewhere.Path().c_str(), mFolder.File("quarrix-debug").c_str()));
  EXPECT_TRUE(GLogSettings::GetDefaultSettingsPath().IsEmpty());
  ASSERT_EQ(0, unlink(mFolder.File("quarrix-debug").c_str()));

  ASSERT_EQ(0, mkdir(mFolder.File("quarrix-debug").c_str(), 0700));
  // A real folder with mode 0700 is accepted, and the path comes back although the test has
  // written no settings file there.
  GPathName path = GLogSettings::GetDefaultSettingsPath();
  EXPECT_EQ(mFolder.File("quarrix-debug/CorvaneDebug/base_debug_tests.tpr"), Utf8(path.GetPathString()));
  if (saved != nullptr) {
    setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
  } else {
    unsetenv("XDG_RUNTIME_DIR");
  }
}

TEST_F(LogSettingsTest, AssertSinkAndInstanceAreOwned) {
  int deleted = 0;
  {
    GLogSettings settings(GPathName(mFolder.File("absent.tpr").c_str()));
    CountingReporter* first = new CountingReporter(&deleted);
    settings.SetAssertSink(first);
    // Setting the sink already held must not delete it.
    settings.SetAssertSink(first);
    EXPECT_EQ(0, deleted);
    settings.SetAssertSink(new CountingReporter(&deleted));
    EXPECT_EQ(1, deleted);
  }
  EXPECT_EQ(2, deleted);

  GLogSettings::Set(new GLogSettings(GPathName(mFolder.File("absent.tpr").c_str())));
  GLogSettings::Get()->SetAssertSink(new CountingReporter(&deleted));
  GLogSettings::Set(new GLogSettings(GPathName(mFolder.File("absent.tpr").c_str())));
  // Replacing the shared instance deletes the old settings together with their sink, the third
  // deletion.
  EXPECT_EQ(3, deleted);
  GLogSettings::Set(nullptr);
  EXPECT_EQ(nullptr, GLogSettings::Get());
}
