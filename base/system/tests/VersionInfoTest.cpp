/*
 * Checks the version record from its numbers and names to the texts it leaves in the string table.
 * Every test runs between a fresh start and a shutdown of the localization, because constructing a
 * record already registers its texts there. Records handed to Set are deleted by it; those that
 * stay outside are deleted by the test itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/locale/GLocalization.h"
#include "base/system/GBuildInfo.h"
#include "base/system/GProgramIdentity.h"
#include "base/system/GVersionInfo.h"
#include "testing/Utf8Text.h"

namespace {
// Gives each test its own localization state. Texts keep their first value, so entries left by one
// test would otherwise decide the results of the next.
class VersionInfoTest : public testing::Test {
 protected:
  void SetUp() override { GLocalization::Init(); }
  void TearDown() override {
    // The record goes first, because its destructor still calls into the localization.
    GVersionInfo::Set(nullptr);
    GLocalization::Shutdown();
  }

  // The caller owns the record. Its texts are registered by the time this returns, even if it
  // never reaches Set.
  static GVersionInfo* Make(int major, int minor, int buildType, int prerelease, int build,
                            const char* productCode = "QX") {
    return new GVersionInfo("Corvane Quarrix Server Engine", "Corvane Quarrix Server", "QuarrixServerEngine",
                            "QuarrixServerEngine", "QXE", productCode, major, minor, buildType, prerelease, build, 1,
                            GString());
  }
};

std::string Neutral(int id) { return Utf8(GLocalization::GetLanguageString(GString("Neutral"), id)); }
}  // namespace

// One text of the version wherever it shows, from the record's numbers and from the numbers
// alone; the prerelease number shows only with an alpha, beta or release candidate.
TEST_F(VersionInfoTest, TheVersionTextFollowsTheNumbers) {
  // The minor number splits by 100: 250 gives "2.50", 99 gives "0.99" and 601 gives "6.1". Types 0
  // and 7 lie outside the named ones and read as releases, so their prerelease number 5 does not
  // show.
  struct Case {
    int major, minor, buildType, prerelease, build;
    const char* version;
  } cases[] = {
      {7, 300, 4, 0, 321, "7.3.0 (build 321)"},
      {12, 250, 2, 3, 100, "12.2.50 Beta 3 (build 100)"},
      {9, 99, 1, 7, 5, "9.0.99 Alpha 7 (build 5)"},
      {10, 0, 3, 2, 1, "10.0.0 RC 2 (build 1)"},
      {10, 601, 4, 9, 0, "10.6.1 (build 0)"},
      {3, 100, 0, 5, 2, "3.1.0 (build 2)"},
      {3, 100, 7, 5, 2, "3.1.0 (build 2)"},
  };
  for (const Case& c : cases) {
    GVersionInfo* info = Make(c.major, c.minor, c.buildType, c.prerelease, c.build);
    GString text;
    info->GetVersionText(text);
    EXPECT_EQ(c.version, Utf8(text));
    // The string still holds the record's text, so this also shows that formatting replaces the
    // old content and does not append.
    GVersionInfo::FormatVersionText(text, c.major, c.minor, c.buildType, c.prerelease, c.build);
    EXPECT_EQ(c.version, Utf8(text));
    // Never given to Set, so nothing else would delete it.
    delete info;
  }
}

TEST_F(VersionInfoTest, TextsAreRegisteredOnceUnderTheNeutralIds) {
  GVersionInfo::Set(Make(12, 250, 2, 3, 100));
  EXPECT_EQ("Corvane Quarrix Server", Neutral(2000000));
  EXPECT_EQ("QuarrixServerEngine", Neutral(2000001));
  EXPECT_EQ("QX", Neutral(2000002));
  EXPECT_EQ("12.2.50 Beta 3 (build 100)", Neutral(2000003));
  // The record was made with an empty extra text.
  EXPECT_EQ("", Neutral(2000008));
  EXPECT_EQ("Corvane Quarrix Server", Neutral(2000009));
  EXPECT_EQ("12.2.50 Beta 3 (build 100)", Neutral(2000010));
  // Lookups of any language find them.
  EXPECT_EQ("Corvane Quarrix Server", Utf8(GGetString(2000000)));
  GString prefix;
  GLocalization::GetStringFilePrefix(prefix);
  EXPECT_EQ("QXE", Utf8(prefix));

  GVersionInfo* info = GVersionInfo::Get();
  // Registers the texts again: the record answers "ZZ" from now on, while the table keeps "QX".
  info->SetProductCode(GBuffer("ZZ"));
  GString code;
  info->GetProductCode(code);
  EXPECT_EQ("ZZ", Utf8(code));
  EXPECT_EQ("QX", Neutral(2000002));
  // A second record of the process does not replace the first texts either.
  GVersionInfo::Set(Make(1, 0, 4, 0, 1, "AB"));
  EXPECT_EQ("QX", Neutral(2000002));
  EXPECT_EQ("12.2.50 Beta 3 (build 100)", Neutral(2000003));
}

TEST_F(VersionInfoTest, NamesComeFromTheirFields) {
  GVersionInfo* info = Make(12, 250, 2, 3, 100);
  GString text;
  GBuffer bytes;
  info->GetLongName(text);
  // The long and the full name are two fields filled from one argument, so the same text is
  // expected twice.
  EXPECT_EQ("Corvane Quarrix Server Engine", Utf8(text));
  info->GetFullName(text);
  EXPECT_EQ("Corvane Quarrix Server Engine", Utf8(text));
  info->GetApplicationName(text);
  EXPECT_EQ("Corvane Quarrix Server", Utf8(text));
  info->GetModuleCode(text);
  EXPECT_EQ("QXE", Utf8(text));
  // The program name is read through the byte overload and the cryptic name through the string
  // one.
  info->GetProgramName(bytes);
  EXPECT_STREQ("QuarrixServerEngine", bytes.CStr());
  info->GetCrypticName(text);
  EXPECT_EQ("QuarrixServerEngine", Utf8(text));
  EXPECT_EQ(12, info->GetMajorVersion());
  // The getter returns the combined number; splitting it into 2 and 50 is left to the formatter.
  EXPECT_EQ(250, info->GetMinorVersion());
  EXPECT_EQ(2, info->GetBuildType());
  EXPECT_EQ(3, info->GetPrereleaseNumber());
  EXPECT_EQ(100, info->GetBuildNumber());
  EXPECT_EQ(1, info->GetExtraFlag());
  delete info;
}

TEST_F(VersionInfoTest, SetReplacesAndClearsTheRecord) {
  EXPECT_EQ(nullptr, GVersionInfo::Get());
  GVersionInfo::Set(Make(1, 0, 4, 0, 1));
  GVersionInfo* second = Make(2, 0, 4, 0, 1);
  // Deletes the first record, so only the second pointer may be used from here on.
  GVersionInfo::Set(second);
  EXPECT_EQ(second, GVersionInfo::Get());
  GVersionInfo::Set(nullptr);
  EXPECT_EQ(nullptr, GVersionInfo::Get());
}

// This test program is built with the identity of the engine (base/CMakeLists.txt), as each
// server program is built with its own.
TEST_F(VersionInfoTest, ProgramRecordComesFromTheBuild) {
  const GProgramIdentity& identity = GGetProgramIdentity();
  EXPECT_STREQ("Corvane Quarrix Server Engine", identity.longName);
  EXPECT_STREQ("QXE", identity.moduleCode);
  GVersionInfo::Set(GVersionInfo::CreateFromBuild(identity));
  GVersionInfo* info = GVersionInfo::Get();
  EXPECT_EQ(GBuildInfo::VersionMajor(), info->GetMajorVersion());
  // The combined minor number is compared, as this is the form the formatter splits.
  EXPECT_EQ(GBuildInfo::ProductMinorVersion(), info->GetMinorVersion());
  EXPECT_EQ(GBuildInfo::BuildNumber(), info->GetBuildNumber());
  GString name;
  info->GetProgramName(name);
  EXPECT_EQ("QuarrixServerEngine", Utf8(name));
  // The record's text is the build's, as a process without a record gives it.
  GString recorded;
  info->GetVersionText(recorded);
  GString built;
  GVersionInfo::GetBuildVersionText(built);
  // Both texts come from the same formatter, so a difference would mean that the record's numbers
  // are not the build's.
  EXPECT_EQ(Utf8(built), Utf8(recorded));
  GString date;
  info->GetBuildDate(date);
  // "Mon DD YYYY HH:MM:SS"
  std::string d = Utf8(date);
  // 11 characters of date, a space and 8 of time make 20. Checking the size first keeps the fixed
  // positions below within the string.
  ASSERT_EQ(20u, d.size()) << d;
  EXPECT_EQ(' ', d[3]);
  EXPECT_EQ(' ', d[6]);
  EXPECT_EQ(' ', d[11]);
  EXPECT_EQ(':', d[14]);
  EXPECT_EQ(':', d[17]);
}
