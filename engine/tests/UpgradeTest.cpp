// The upgrade from earlier server versions: old preference and hot folder files built in the
// test's own root from the old key tables, the folder and profile mappings, the repair of the
// colour engine entries, the markers that keep a second run from converting again, and what the
// PDF library is asked.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/container/GTable.h"
#include "base/encoding/GEncoding.h"
#include "base/file/GFileSystem.h"
#include "base/file/GSpecialFolders.h"
#include "base/prefs/GPrefs.h"
#include "base/prefs/GPrefsFile.h"
#include "base/string/GBuffer.h"
#include "base/text/GTextEscaping.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "common/init/GQXCCommonLayer.h"
#include "engine/GQXEGlobals.h"
#include "engine/GQXEHotFolders.h"
#include "engine/GQXEPreferences.h"
#include "engine/GQXEUpgrade.h"
#include "engine/GQXEUpgradeLibrary.h"
#include "engine/GQXEUpgradeSettings.h"
#include "engine/GQXEV3HotFolders.h"
#include "engine/GQXEV4HotFolders.h"
#include "engine/UpgradeOldPrefs.h"
#include "engine/UpgradeOldPrefsRecord.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCGlobals.h"
#include "testing/ChildProgram.h"
#include "testing/QXCServerRootTest.h"

namespace {

using Groups = std::map<std::string, std::map<std::string, std::string>>;

// Stands in for the PDF library and keeps the calls in order.
class RecordingLibrary : public GQXEUpgradeLibrary {
 public:
  // The vector is borrowed, not copied: it must outlive this object. The fixture owns both ends of
  // that rule, since its TearDown takes the library away before its own members are destroyed. A
  // startResult other than 0 lets a test play a start that failed or one that only warned.
  explicit RecordingLibrary(std::vector<std::string>& calls, int32_t startResult = 0)
      : mCalls(calls), mStartResult(startResult) {}
  int32_t Initialize() override {
    mCalls.push_back("Initialize");
    return mStartResult;
  }
  int32_t Finalize() override {
    mCalls.push_back("Finalize");
    return 0;
  }
  int32_t ConvertOldCollection(int32_t kind) override {
    mCalls.push_back("Convert " + std::to_string(kind));
    return 0;
  }
  // Id 42 is the one id with a converted file, whatever the kind. Any other id returns 6001 and
  // leaves outPath as it was. The call is recorded before that check, so lookups that find nothing
  // still show up in the list.
  int32_t GetConvertedFile(int32_t kind, int32_t id, GString& outPath) override {
    mCalls.push_back("Get " + std::to_string(kind) + " " + std::to_string(id));
    if (id != 42) return 6001;
    outPath = GString("/converted/42.kfp");
    return 0;
  }

 private:
  std::vector<std::string>& mCalls;
  int32_t mStartResult;
};

// Both overloads turn base library text into a UTF-8 std::string, so that the expectations compare
// with plain literals and a failure prints readable text.
std::string S(const GString& text) { return Utf8(text); }
std::string S(const GPathName& path) { return Utf8(path.GetInternalString()); }

// Gives each test an old installation to fill, fresh engine state and a recording PDF library. The
// tests write old files with WriteOld, run one converter or the whole upgrade, then look at the
// collected preferences, the engine's hot folders, the files on disk and the recorded calls.
class UpgradeTest : public qxctest::ServerRootTest {
 protected:
  void SetUp() override {
    ServerRootTest::SetUp();
    // As the library's start-up sets it for every program.
    GSetLineEndStyle(true, true);
    // Folder 11 is where the converters look for the shipped profiles and report layouts. It
    // points at the real resources here; the layout test points it at a folder of its own.
    GSetSpecialFolderPath(11, GPathName(QX_RESOURCES_DIR));
    SetActivationQueue(new GQXCActivationQueue(2000));
    SetPreferencesFolderName();
    CreateHotFolders();
    ResetLibraryForUpgrade();
    // A test that needs another start result, or the built-in library, calls SetUpgradeLibrary
    // again before it runs the upgrade.
    SetUpgradeLibrary(new RecordingLibrary(calls));
  }
  void TearDown() override {
    DestroyHotFolders();
    DestroyPreferences();
    SetActivationQueue(nullptr);
    // The recording library writes into calls, a member of this fixture, so it must be detached
    // before the fixture goes. Passing nullptr brings back the built-in library, which the last
    // library test relies on.
    SetUpgradeLibrary(nullptr);
    ResetLibraryForUpgrade();
    // The line end style is set for the whole process, so it has to be put back for tests that
    // follow in the same program.
    GSetLineEndStyle(false, false);
    ServerRootTest::TearDown();
  }

  static GPathName OldPath(int folder, const char* name) {
    return GPathName(GGetSpecialFolderPath(folder), GString(name));
  }
  // In these tests the system-wide .sprefs files live in folder 33 and the per-user .uprefs files
  // in folder 35. The converters take one of each.
  static GPathName SystemFile(const char* name) { return OldPath(33, name); }
  static GPathName UserFile(const char* name) { return OldPath(35, name); }

  // An old preference file, written the way the base library writes every preference file.
  static void WriteOld(const GPathName& path, const Groups& groups) {
    GCreateFolder(path.GetParent());
    GPrefsFile file(path, GEncoding::GetUnicode());
    // Both maps iterate in string order, so keys reach the file sorted as text, whatever order a
    // test lists them in. No test can use WriteOld to check a dependence on key order.
    for (const auto& group : groups)
      for (const auto& entry : group.second)
        file.SetValue(GBuffer(group.first.c_str()), GBuffer(entry.first.c_str()),
                      GString::FromUTF8(entry.second.c_str()));
    file.Save();
  }
  static std::string ReadOld(const GPathName& path, const char* group, const char* key) {
    // A new GPrefsFile is opened for each read, so the value comes from what was saved to disk and
    // not from an object a converter still holds. A key that was never written reads as an empty
    // string.
    GPrefsFile file(path, GEncoding::GetUnicode());
    return S(file.GetValue(GBuffer(group), GBuffer(key)));
  }

  // The ids are dropped and the order of the result is not part of what the tests rely on: those
  // with several hot folders look them up by name.
  static std::vector<GQXCDataExtended> HotFolders() {
    GTable<GQXCDataExtended> data;
    GTable<GString> ids;
    GQXEHotFolders::GetHotFolderData(data, ids);
    return std::vector<GQXCDataExtended>(data.begin(), data.end());
  }

  std::vector<std::string> calls;
};

TEST_F(UpgradeTest, Version3CleanUpSettingsConvertAndTheEnginePreferencesTakeThemOver) {
  // The defaults are taken from a fresh GQXCPreferences instead of being written out, so the
  // expectations follow if a default changes.
  const int32_t defaultTypes = GQXCPreferences().GetDeleteFileTypes();
  struct Row {
    std::map<std::string, std::string> server;
    int32_t megabytes;
    int32_t fileTypes;
  };
  // Key 103 is scaled down by 1024, rounded down, with 1 as the least result: 5000 gives 4, 2048
  // gives 2 and 500 gives 1. Key 152 is taken as it stands and wins over 103, so 7 beats 5000. A 1
  // in key 102 or 104 gives the file types 15, while 0 leaves the default. With neither 103 nor
  // 152 the size keeps its default too.
  const Row rows[] = {
      {{{"102", "1"}, {"103", "5000"}}, 4, 15},
      {{{"103", "500"}}, 1, defaultTypes},
      {{{"152", "7"}, {"103", "5000"}}, 7, defaultTypes},
      {{{"100", "0"}, {"102", "0"}, {"104", "0"}, {"103", "2048"}}, 2, defaultTypes},
      {{{"104", "1"}, {"105", "9"}}, GQXCPreferences().GetDeleteMBValue(), 15},
  };
  for (const Row& row : rows) {
    const GPathName old = SystemFile("QuarrixServer.sprefs");
    WriteOld(old, {{"Server", row.server}});
    UpgradeOldPrefsRecord upgrade(old, UserFile("QuarrixServer.uprefs"));
    upgrade.Convert();
    EXPECT_EQ(row.megabytes, upgrade.GetCollected().GetDeleteMBValue()) << row.server.begin()->first;
    EXPECT_EQ(row.fileTypes, upgrade.GetCollected().GetDeleteFileTypes()) << row.server.begin()->first;
    // Convert does more than collect: it also hands the result to the engine's live preferences,
    // so both places are checked.
    EXPECT_EQ(row.megabytes, GetEnginePreferences()->GetDeleteMBValue());
    EXPECT_EQ("true", ReadOld(old, "Server", "Converted"));
    // Convert has just marked this file, and a marked file is skipped. Without the delete, the
    // next row could meet the old marker and convert nothing.
    GDeleteFile(old);
  }
}

TEST_F(UpgradeTest, Version3PreferencesMapUserInformationColourAndMonitorListsAndAMarkedFileIsSkipped) {
  const GPathName old = SystemFile("QuarrixServer.sprefs");
  WriteOld(old, {{"Server", {{"150", "/tmp/old-temp"}}},
                 {"General", {{"1", "de"}}},
                 {"QuarrixServerEMail", {{"1", "mail.example"}, {"2", "2525"}, {"3", "admin@example"}}},
                 {"FontFolders", {{"1", "2"}, {"100", "/fonts/a"}, {"101", "/fonts/b"}}},
                 {"QuarrixServerColorManagement", {{"1", "0"}, {"6", "/old/ICC/Generic Corvane CMYK.icm"}}},
                 {"ActionProfileFolders", {{"1", "0"}}}});
  // The user file adds to the system file instead of replacing it: the language comes from the
  // system file, the measurement unit and the folder check time from this one, and all of them end
  // up in the same collected preferences.
  WriteOld(UserFile("QuarrixServer.uprefs"),
           {{"General", {{"2", "3"}}}, {"Server", {{"106", "12"}}}, {"Vouch", {{"3", "Ann"}, {"13", "1234"}}}});
  UpgradeOldPrefsRecord upgrade(old, UserFile("QuarrixServer.uprefs"));
  upgrade.Convert();
  const GQXCPreferences& p = upgrade.GetCollected();
  EXPECT_EQ("/tmp/old-temp", S(p.GetTempProcessingFolder()));
  EXPECT_EQ("de", S(p.GetLanguage()));
  EXPECT_EQ(3, p.GetMeasurementUnit());
  EXPECT_EQ(12, p.GetFoldersTimeCheck());
  EXPECT_EQ("mail.example", S(p.GetSmtpServerName()));
  EXPECT_EQ(2525, p.GetSmtpServerPort());
  // In the FontFolders group key 1 is the count and the paths start at key 100, so a count of 2
  // reads keys 100 and 101.
  EXPECT_EQ(2, p.GetFontFolders().Count());
  EXPECT_EQ("Ann", S(p.GetUserInfoName()));
  EXPECT_EQ("1234", S(p.GetUserInfoPostalCode()));
  EXPECT_EQ("", S(p.GetUserInfoCompany()));
  EXPECT_EQ(920101, p.GetColorManagementObjectType());
  EXPECT_FALSE(p.GetColorManagementEnabled(920151));
  const GPathName generic(std::string(QX_RESOURCES_DIR "/ICC/Generic Corvane CMYK.icm").c_str());
  // The stored path named a generic profile in the ICC folder of an earlier installation. It is
  // replaced by the file of the same name in the resource folder, and the one old value serves
  // both object kinds, 920151 and 920152.
  EXPECT_EQ(S(generic), S(p.GetColorManagementSourceCMYK(920151)));
  EXPECT_EQ(S(generic), S(p.GetColorManagementSourceCMYK(920152)));
  EXPECT_EQ("Ann", S(GetEnginePreferences()->GetUserInfoName()));

  // The settings that belong to the monitor are not engine preferences. The converter leaves them
  // in a separate file in the server folder, under the monitor's own group name.
  const GPathName converted(GGetSpecialFolderPath(kQXCFolderServer), GString("QuarrixServerConverted.sprefs"));
  const char* monitor = "Quarrix Server Monitor Local Prefs";
  EXPECT_EQ("false", ReadOld(converted, monitor, "Show Additional Profile DBs"));
  EXPECT_EQ("false", ReadOld(converted, monitor, "Show Additional AL DBs"));
  EXPECT_EQ("", ReadOld(converted, monitor, "List of Additional Profile DBs"));
  // An old key that was not there is not turned into "false": nothing is written for it, and so it
  // reads back empty.
  EXPECT_EQ("", ReadOld(converted, monitor, "Show Local Profile DB"));

  // The marker keeps a later run from overwriting what was changed since.
  GetEnginePreferences()->SetLanguage(GString("fr"));
  UpgradeOldPrefsRecord(old, UserFile("QuarrixServer.uprefs")).Convert();
  EXPECT_EQ("fr", S(GetEnginePreferences()->GetLanguage()));
}

TEST_F(UpgradeTest, Version4PreferencesReadNamedKeysAndListOnlyExistingFolders) {
  // Of the three profile folders listed in the old file only these two exist, which is what lets
  // the test see the third one being dropped.
  MakeFolder("profiles/one");
  MakeFolder("profiles/three");
  const GPathName old = SystemFile("QuarrixServer4.sprefs");
  WriteOld(old, {{"Server", {{"LogFolder", "/logs"}, {"103", "5000"}}},
                 {"QuarrixServerColorManagement",
                  {{"CMObjectType", "ImageOtherObjects"},
                   {"Other_Enabled", "true"},
                   {"Other_RenderingIntent", "Saturation"},
                   {"Image_RenderingIntent", "Bogus"}}},
                 {"ActionProfileFolders",
                  {{"ShowLocalProfiles", "true"},
                   {"ShowAdditionalActions", "no"},
                   {"NumberOfProfileFolders", "3"},
                   {"ProfileFolder_0", Native("profiles/one")},
                   {"ProfileFolder_1", Native("profiles/gone")},
                   {"ProfileFolder_2", Native("profiles/three")}}},
                 {"Vouch", {{"3", "Bob"}}}});
  UpgradeOldPrefs upgrade(old, UserFile("QuarrixServer4.uprefs"));
  upgrade.Convert();
  const GQXCPreferences& p = upgrade.GetCollected();
  EXPECT_EQ("/logs", S(p.GetLogFolder()));
  // The numbered key 103 has no meaning in a version 4 file. Had it been read as in version 3,
  // 5000 would have given 4 instead of the default.
  EXPECT_EQ(GQXCPreferences().GetDeleteMBValue(), p.GetDeleteMBValue());
  EXPECT_EQ(920102, p.GetColorManagementObjectType());
  EXPECT_TRUE(p.GetColorManagementEnabled(920152));
  EXPECT_EQ(90003, p.GetColorManagementRenderingIntent(920152));
  // A word the converter does not know, here "Bogus", gives 90000, whereas "Saturation" gives
  // 90003.
  EXPECT_EQ(90000, p.GetColorManagementRenderingIntent(920151));
  EXPECT_EQ("Bob", S(p.GetUserInfoName()));
  // Version 4 files carry a marker of another name than version 3 files, which use "Converted".
  EXPECT_EQ("true", ReadOld(old, "Server", "Converted4"));

  const GPathName converted(GGetSpecialFolderPath(kQXCFolderServer), GString("QuarrixServerConverted.sprefs"));
  const char* monitor = "Quarrix Server Monitor Local Prefs";
  EXPECT_EQ("true", ReadOld(converted, monitor, "Show Local Profile DB"));
  // The old value was "no", and it is written out as "false". The key for the additional profiles
  // was absent, so the next check finds nothing written.
  EXPECT_EQ("false", ReadOld(converted, monitor, "Show Additional AL DBs"));
  EXPECT_EQ("", ReadOld(converted, monitor, "Show Additional Profile DBs"));
  GTable<GPathName> expected;
  expected.Append(Path("profiles/one"));
  expected.Append(Path("profiles/three"));
  // The expected text is built with GQXEPathTableText, so the test does not repeat the list
  // format. The folder at index 1 is gone from disk, and the entry at index 2 moves up without
  // leaving a gap.
  EXPECT_EQ(S(GQXEPathTableText(expected)), ReadOld(converted, monitor, "List of Additional Profile DBs"));
}

TEST_F(UpgradeTest, Version3HotFolderKeysMapAndABadPriorityIsReportedAsZero) {
  // This must be in place before Convert runs, because the messages about bad values are logged
  // during the conversion.
  qxctest::ScopedTransport log;
  const GPathName old = SystemFile("QuarrixServer.sprefs");
  // The keys of a hot folder start at 10000 times its number counted from 1, so 10000 is the first
  // name and 20000 the second. Action lists use one more step: 10201 is the path of the first
  // list, and 10301 and 10302 are the ids of the first and second.
  WriteOld(old, {{"HotFolders",
                  {{"1", "2"},
                   {"10000", "First"},
                   {"10002", "7"},
                   {"10003", "1"},
                   {"10100", "1"},
                   {"10102", "42"},
                   {"10200", "2"},
                   {"10201", "/lists/kept.kfp"},
                   {"10301", "8"},
                   {"10302", "9"},
                   {"10400", "/in"},
                   {"10402", "/ok/out"},
                   {"10401", "/ok/log"},
                   {"10403", "/ok/orig"},
                   {"10405", "/bad/out"},
                   {"10407", "2"},
                   {"10409", "/warn/out"},
                   {"10601", "2"},
                   {"10700", "1"},
                   {"10802", "5"},
                   {"10801", "Ops"},
                   {"10800", "ops@example"},
                   {"20000", "Second"},
                   {"20002", "2"},
                   {"20100", "1"},
                   {"20102", "77"},
                   {"20700", "9"}}}});
  WriteOld(UserFile("QuarrixServer.uprefs"), {{"Server", {{"110", "1"}}}});
  GQXEV3HotFolders(old, UserFile("QuarrixServer.uprefs")).Convert();

  std::vector<GQXCDataExtended> folders = HotFolders();
  ASSERT_EQ(2u, folders.size());
  // Puts the hot folder named "First" at index 0, since the engine may return the two in either
  // order.
  if (S(folders[0].GetName()) != "First") std::swap(folders[0], folders[1]);
  const GQXCDataExtended& first = folders[0];
  // The stored 7 is no known priority. It becomes 0 and is logged, but the hot folder is still
  // converted with the rest of its values.
  EXPECT_EQ(0, first.GetPriority());
  EXPECT_TRUE(first.GetActive());
  EXPECT_EQ("/converted/42.kfp", S(first.GetPdfProfile()));
  ASSERT_EQ(2, first.GetActionLists().Count());
  EXPECT_EQ("/lists/kept.kfp", S(first.GetActionLists()[0]));
  // The second list had only an id, 9, for which the library has no file. The entry stays as an
  // empty path, so the count of 2 from the old file is kept.
  EXPECT_EQ("", S(first.GetActionLists()[1]));
  EXPECT_EQ("/in", S(first.GetInputFolderPath()));
  EXPECT_EQ("/ok/out", S(first.GetSuccessOutputFolderPath()));
  EXPECT_EQ("/bad/out", S(first.GetFailureOutputFolderPath()));
  EXPECT_EQ("/warn/out", S(first.GetWarningOutputFolderPath()));
  EXPECT_EQ(1, first.GetWarningFixFoldersBehavior());
  EXPECT_TRUE(first.GetColorManagementEnabled(920152));
  EXPECT_EQ(1, first.GetVouchedPDFSettings());
  EXPECT_TRUE(first.GetDocumentIsSuccessfullyProcessed());
  EXPECT_FALSE(first.GetDocumentGeneratedWarning());
  EXPECT_TRUE(first.GetDocumentWasNonPDF());
  EXPECT_EQ("Ops", S(first.GetNotificationEmailName()));
  EXPECT_EQ(2, first.GetOptimisation());
  EXPECT_EQ(100, folders[1].GetPriority());
  // The library has no file for id 77: the profile stays empty.
  EXPECT_EQ("", S(folders[1].GetPdfProfile()));
  // The stored 9 is out of range, so the setting falls back to 0 and a message is logged, as with
  // the priority.
  EXPECT_EQ(0, folders[1].GetVouchedPDFSettings());

  std::vector<std::string> logged;
  for (const GQXCDataString& m : log->Messages()) logged.push_back(qxctest::Describe(m));
  EXPECT_EQ((std::vector<std::string>{"40700018|GQXEV3HotFolders::LoadPriority|thePriority|7",
                                      "40700018|GQXEV3HotFolders::LoadVouchedPDFSettings|theVouchedPDFSettings|9"}),
            logged);
  // The library is started once, at the first lookup, and not again for the second hot folder.
  // There is no "Get 3 8", because the first action list already had a path and a path wins over
  // an id. Convert leaves the library running: no "Finalize" appears here.
  EXPECT_EQ((std::vector<std::string>{"Initialize", "Get 1 42", "Get 3 9", "Get 1 77"}), calls);

  // Marked in the old file and in the engine's own preferences: a restored old file converts
  // nothing either.
  EXPECT_EQ("true", ReadOld(old, "HotFolders", "Converted"));
  EXPECT_EQ("true", S(GPrefs::GetValueAt(GPrefs::kSystemLevel, GBuffer("HotFolders"), GBuffer("Converted"))));
  WriteOld(old, {{"HotFolders", {{"1", "1"}, {"10000", "Again"}}}});
  GQXEV3HotFolders(old, UserFile("QuarrixServer.uprefs")).Convert();
  EXPECT_EQ(2u, HotFolders().size());
}

TEST_F(UpgradeTest, ADamagedCountCannotMakeTheUpgradeRunAway) {
  const GPathName old = SystemFile("QuarrixServer.sprefs");
  // The hot folder count and the font folder count claim billions of entries while the file holds
  // one name, and -5 covers a count below zero. 2147483647 is the largest int32_t, so code that
  // adds 1 to it or allocates by it would fail here.
  WriteOld(old, {{"HotFolders", {{"1", "2000000000"}, {"10000", "Only"}, {"10500", "2147483647"}}},
                 {"FontFolders", {{"1", "-5"}}}});
  UpgradeOldPrefsRecord(old, UserFile("QuarrixServer.uprefs")).Convert();
  GQXEV3HotFolders(old, UserFile("QuarrixServer.uprefs")).Convert();
  const std::vector<GQXCDataExtended> folders = HotFolders();
  // Expected value first: this reads as at most 3 hot folders, and the next line as at least 1.
  // The test bounds the result without fixing how many empty entries are tolerated before reading
  // stops.
  ASSERT_GE(3u, folders.size());
  ASSERT_LE(1u, folders.size());
  for (const GQXCDataExtended& d : folders) EXPECT_GE(3, d.GetFontFolderPaths().Count());
  // A negative count is treated as if nothing had been stored, so the default font folders remain.
  EXPECT_EQ(GQXCPreferences().GetFontFolders().Count(), GetEnginePreferences()->GetFontFolders().Count());
}

TEST_F(UpgradeTest, Version4HotFolderKeysMap) {
  const GPathName old = SystemFile("QuarrixServer4.sprefs");
  // Version 4 keys begin with the index of the hot folder counted from 0, then an underscore and a
  // name. Entries of a list add their own index at the end, as in 0_ActionListPath_0.
  WriteOld(old, {{"HotFolders",
                  {{"HotFolderCount", "1"},
                   {"0_HotFolderName", "Four"},
                   {"0_HotFolderPriority", "High"},
                   {"0_HotFolderActive", "true"},
                   {"0_PdfProfileSet", "false"},
                   {"0_PdfProfilePath", "/p.kfp"},
                   {"0_ActionListCount", "1"},
                   {"0_ActionListPath_0", "/a.kfp"},
                   {"0_FailureLogFolderPath", "/fail/log"},
                   {"0_WarningFoldersBehavior", "UseFailure"},
                   {"0_CMObjectType", "ImageOtherObjects"},
                   {"0_Other_Enabled", "true"},
                   {"0_VouchedPDFSettings", "MakeDocumentUnvouched"},
                   {"0_DocumentGeneratedWarning", "true"}}}});
  GQXEV4HotFolders(old, UserFile("QuarrixServer4.uprefs")).Convert();
  const std::vector<GQXCDataExtended> folders = HotFolders();
  ASSERT_EQ(1u, folders.size());
  const GQXCDataExtended& d = folders[0];
  EXPECT_EQ("Four", S(d.GetName()));
  EXPECT_EQ(100, d.GetPriority());
  // The path was stored, but the switch beside it is "false", and the switch decides.
  EXPECT_EQ("", S(d.GetPdfProfile()));
  ASSERT_EQ(1, d.GetActionLists().Count());
  // "UseFailure" makes the warning folders copies of the failure folders, so the failure log path
  // turns up here although no warning path was stored.
  EXPECT_EQ("/fail/log", S(d.GetWarningLogFolderPath()));
  EXPECT_EQ(1, d.GetWarningFixFoldersBehavior());
  EXPECT_TRUE(d.GetColorManagementEnabled(920152));
  EXPECT_FALSE(d.GetColorManagementEnabled(920151));
  EXPECT_EQ(2, d.GetVouchedPDFSettings());
  EXPECT_TRUE(d.GetDocumentGeneratedNonCritFail());
  EXPECT_EQ(1, d.GetOptimisation());
  // Version 4 files hold paths and not library ids, so the library is not even started.
  EXPECT_TRUE(calls.empty());
}

TEST_F(UpgradeTest, Version4LayoutsOfTheOldTemplatesFolderComeFromTheResourceFolder) {
  GSetSpecialFolderPath(11, Path("resources"));
  WriteFile("resources/Report Templates/Mine.prefs", "layout");
  const std::string oldTemplates =
      Utf8(GGetSpecialFolderPath(33).GetInternalString()) + "/Report Templates/Quarrix Server/";
  struct Row {
    std::string stored;
    std::string expected;
  };
  // A path is redirected only if it lies in the old templates folder and the resource folder has a
  // file of that name. "Gone.prefs" fails the second condition and "/elsewhere" the first, so both
  // stay as stored. A relative path is dropped and becomes empty.
  const Row rows[] = {
      {oldTemplates + "Mine.prefs", Native("resources/Report Templates/Mine.prefs")},
      {oldTemplates + "Gone.prefs", oldTemplates + "Gone.prefs"},
      {"/elsewhere/Mine.prefs", "/elsewhere/Mine.prefs"},
      {"relative/Mine.prefs", ""},
      {"", ""},
  };
  std::map<std::string, std::string> keys{{"HotFolderCount", std::to_string(std::size(rows))}};
  for (size_t i = 0; i < std::size(rows); ++i) {
    keys[std::to_string(i) + "_HotFolderName"] = "F" + std::to_string(i);
    keys[std::to_string(i) + "_PdfReportLayoutLocation"] = rows[i].stored;
  }
  const GPathName old = SystemFile("QuarrixServer4.sprefs");
  WriteOld(old, {{"HotFolders", keys}});
  GQXEV4HotFolders(old, UserFile("QuarrixServer4.uprefs")).Convert();
  std::map<std::string, std::string> layouts;
  for (const GQXCDataExtended& d : HotFolders()) layouts[S(d.GetName())] = S(d.GetPdfReportLayoutPath());
  // This check has to come before the loop below: operator[] adds an empty string for a name it
  // does not find, so a lost hot folder would pass in the rows that expect an empty path.
  ASSERT_EQ(std::size(rows), layouts.size());
  for (size_t i = 0; i < std::size(rows); ++i)
    EXPECT_EQ(rows[i].expected, layouts["F" + std::to_string(i)]) << rows[i].stored;
}

TEST_F(UpgradeTest, FolderMappingFollowsTheWarningMode) {
  GPathName old[12];
  // SetUpgradedFolderPaths goes by position: output, log and original for success, error and
  // warning in turn, then log and original for documents that are not PDF, then the input folder
  // at index 11.
  const char* names[12] = {"s-out", "s-log", "s-orig", "e-out", "e-log",  "e-orig",
                           "w-out", "w-log", "w-orig", "n-log", "n-orig", "in"};
  for (int i = 0; i < 12; ++i) old[i] = GPathName((std::string("/") + names[i]).c_str());
  struct Row {
    int32_t mode;
    const char* set;
    int32_t behaviour;
  };
  // The mode picks the set that fills the warning, fix and noncritical paths: 0 takes the success
  // set, 1 the error set and 2 the warning set of its own. Behaviour is 0 for the success set and
  // 1 for the others. An unknown mode such as 5 is treated like 0.
  for (const Row& row : {Row{0, "s", 0}, Row{1, "e", 1}, Row{2, "w", 1}, Row{5, "s", 0}}) {
    GQXCDataExtended d;
    SetUpgradedFolderPaths(old, row.mode, d);
    const std::string set(row.set);
    EXPECT_EQ(row.behaviour, d.GetWarningFixFoldersBehavior()) << row.mode;
    EXPECT_EQ("/" + set + "-out", S(d.GetWarningOutputFolderPath())) << row.mode;
    EXPECT_EQ("/" + set + "-log", S(d.GetFixLogFolderPath())) << row.mode;
    EXPECT_EQ("/" + set + "-orig", S(d.GetNonCritFailureOriginalFolderPath())) << row.mode;
    // From here on the paths do not depend on the mode, so the same values must hold in each
    // round.
    EXPECT_EQ("/s-log", S(d.GetSuccessLogFolderPath()));
    EXPECT_EQ("/e-orig", S(d.GetErrorOriginalFolderPath()));
    EXPECT_EQ("/e-out", S(d.GetFailureOutputFolderPath()));
    EXPECT_EQ("/n-log", S(d.GetNonPDFLogFolderPath()));
    EXPECT_EQ("/in", S(d.GetInputFolderPath()));
  }
}

TEST_F(UpgradeTest, GenericProfilesOfAnEarlierInstallationComeFromTheResourceFolder) {
  const std::string icc = QX_RESOURCES_DIR "/ICC/";
  const std::string engineDefault = S(GetPreferences()->GetColorManagementTargetRGB(920152));
  struct Row {
    const char* stored;
    std::string expected;
  };
  // Both parts must match before a path is redirected: the generic file name and a parent folder
  // called ICC. The second row fails on the folder and the third on the name, so they are kept as
  // stored. An empty value takes what the getter passed in returns from the current preferences.
  const Row rows[] = {
      {"/old/Corvane/ICC/Generic Corvane CMYK.icm", icc + "Generic Corvane CMYK.icm"},
      {"/old/Corvane/Profiles/Generic Corvane CMYK.icm", "/old/Corvane/Profiles/Generic Corvane CMYK.icm"},
      {"/old/ICC/Press.icc", "/old/ICC/Press.icc"},
      {"", engineDefault},
  };
  for (const Row& row : rows) {
    GPathName out;
    ResolveDefaultCMYKProfile(GString(row.stored), &GQXCPreferences::GetColorManagementTargetRGB, 920152, out);
    EXPECT_EQ(row.expected, S(out)) << row.stored;
  }
  GPathName out;
  ResolveDefaultCMYKProfile(GString("/x/ICC/Generic Corvane CMYK.icm"), &GQXCPreferences::GetColorManagementSourceCMYK,
                            920151, out);
  // The rows above compare text only. This one makes sure that the redirected path leads to a file
  // that is really there.
  EXPECT_TRUE(GFileExists(out)) << S(out);
}

TEST_F(UpgradeTest, BehaviourFlagsCoverTheNewerKinds) {
  GQXCDataBasic d;
  // The three old flags are spread over a larger set of newer ones. With the first off and the
  // other two on, generated fixes is the one that stays off among the four checked here.
  SetFolderBehaviourFlags(false, true, true, GString("N"), GString("a@b"), d);
  EXPECT_FALSE(d.GetDocumentGeneratedFixes());
  EXPECT_TRUE(d.GetDocumentGeneratedNonCritFail());
  EXPECT_TRUE(d.GetDocumentGeneratedCritFail());
  EXPECT_TRUE(d.GetDocumentWasNonPDF());
  EXPECT_EQ("a@b", S(d.GetNotificationEmailAddress()));
}

TEST_F(UpgradeTest, EngineNamesLeftInTheOverrideMoveToTheEngineType) {
  WriteFile("current.sprefs", "");
  const GPathName file = Path("current.sprefs");
  GDeleteFile(file);
  WriteOld(file, {{"ColorManagement",
                   {{"Other_Target_Override", "AdobeEngine"},
                    {"Image_Target_Override", "true"},
                    {"Image_EngineType ", "PlatformEngine"}}}});
  RepairEngineTypes(file);
  // The key ends with a blank, and that blank is part of its name. The check for the same name
  // without it, further down, makes sure the repair does not write a second key that differs only
  // there.
  EXPECT_EQ("AdobeEngine", ReadOld(file, "ColorManagement", "Other_EngineType "));
  EXPECT_EQ("false", ReadOld(file, "ColorManagement", "Other_Target_Override"));
  // "true" is a proper value for the override and no engine name, so the Image entries must come
  // through unchanged. Only an engine name is moved, and the override it came from is then set to
  // "false".
  EXPECT_EQ("true", ReadOld(file, "ColorManagement", "Image_Target_Override"));
  EXPECT_EQ("PlatformEngine", ReadOld(file, "ColorManagement", "Image_EngineType "));
  EXPECT_EQ("", ReadOld(file, "ColorManagement", "Other_EngineType"));
  // The repair must not create a preference file as a side effect of looking for one.
  RepairEngineTypes(Path("missing.sprefs"));
  EXPECT_FALSE(Exists("missing.sprefs"));
}

TEST_F(UpgradeTest, WithoutOldFilesOnlyTheLibraryCollectionsAreOffered) {
  UpgradeFromOlderServers();
  // The library's own old collections, kinds 1 and 3, are offered whether or not old files exist,
  // and the library is finalised afterwards.
  EXPECT_EQ((std::vector<std::string>{"Initialize", "Convert 1", "Convert 3", "Finalize"}), calls);
  EXPECT_TRUE(HotFolders().empty());
  EXPECT_FALSE(
      GFileExists(GPathName(GGetSpecialFolderPath(kQXCFolderServer), GString("QuarrixServerConverted.sprefs"))));
  EXPECT_NE(nullptr, GetEnginePreferences());
}

TEST_F(UpgradeTest, ASecondRunConvertsNothingButStillRepairsAndOffersTheCollections) {
  WriteOld(SystemFile("QuarrixServer.sprefs"),
           {{"Server", {{"152", "33"}}}, {"HotFolders", {{"1", "1"}, {"10000", "Only"}}}});
  UpgradeFromOlderServers();
  EXPECT_EQ(33, GetEnginePreferences()->GetDeleteMBValue());
  EXPECT_EQ(1u, HotFolders().size());

  // A value other than the converted 33, so that a second conversion would show by bringing 33
  // back.
  GetEnginePreferences()->SetDeleteMBValue(5);
  // The path has to be fetched before DestroyPreferences. The cast depends on the system level
  // being kept in a GPrefsFile; with another kind of storage it would give a null pointer.
  GPathName current = dynamic_cast<GPrefsFile*>(GPrefs::GetLevel(GPrefs::kSystemLevel))->GetPath();
  DestroyPreferences();
  {
    // The file is edited while the engine's preferences are closed, so that no copy in memory
    // competes with the change. The block ends the life of this object before the preferences are
    // opened again.
    GPrefsFile file(current, GEncoding::GetUnicode());
    file.SetValue(GBuffer("ColorManagement"), GBuffer("Other_Target_Override"), GString("LittleCMSEngine"));
    file.Save();
  }
  SetPreferencesFolderName();
  // Drops the calls of the first run, so the list compared at the end belongs to the second run
  // alone.
  calls.clear();
  UpgradeFromOlderServers();
  EXPECT_EQ(5, GetEnginePreferences()->GetDeleteMBValue());
  EXPECT_EQ(1u, HotFolders().size());
  EXPECT_EQ("LittleCMSEngine", ReadOld(current, "ColorManagement", "Other_EngineType "));
  EXPECT_EQ("false", ReadOld(current, "ColorManagement", "Other_Target_Override"));
  EXPECT_EQ((std::vector<std::string>{"Initialize", "Convert 1", "Convert 3", "Finalize"}), calls);
}

TEST_F(UpgradeTest, ALibraryThatDidNotStartIsNeverCalled) {
  SetUpgradeLibrary(new RecordingLibrary(calls, 9000));
  WriteOld(SystemFile("QuarrixServer.sprefs"),
           {{"HotFolders", {{"1", "1"}, {"10000", "Only"}, {"10100", "1"}, {"10102", "42"}}}});
  UpgradeFromOlderServers();
  // A start result of 9000 counts as a failure. There is no lookup for id 42, although this
  // library would have answered it, and no "Finalize" for a library that never started.
  EXPECT_EQ((std::vector<std::string>{"Initialize"}), calls);
  ASSERT_EQ(1u, HotFolders().size());
  EXPECT_EQ("", S(HotFolders()[0].GetPdfProfile()));
  GPathName path;
  EXPECT_FALSE(PdfLibGetConvertedProfileFromOldDB(1, 42, path));
  GPathName kept("/kept.kfp");
  // A path that is already set is enough for success and needs no library. With the empty path
  // above, the same call returns false. Neither tries to start the library again, as the unchanged
  // list shows.
  EXPECT_TRUE(PdfLibGetConvertedProfileFromOldDB(1, 42, kept));
  EXPECT_EQ((std::vector<std::string>{"Initialize"}), calls);
}

TEST_F(UpgradeTest, ALibraryThatStartedWithAWarningIsUsedAndFinalised) {
  // 1001 is not 0 either, but unlike 9000 it counts as started, so the collections are offered and
  // the library is finalised.
  SetUpgradeLibrary(new RecordingLibrary(calls, 1001));
  UpgradeFromOlderServers();
  EXPECT_EQ((std::vector<std::string>{"Initialize", "Convert 1", "Convert 3", "Finalize"}), calls);
}

TEST_F(UpgradeTest, ThePdfLibraryKeepsNoOldCollections) {
  SetUpgradeLibrary(nullptr);
  ASSERT_TRUE(InitLibraryForUpgrade());
  ASSERT_TRUE(IsLibraryStartedForUpgrade());
  EXPECT_EQ(0, GetUpgradeLibrary().ConvertOldCollection(1));
  EXPECT_EQ(0, GetUpgradeLibrary().ConvertOldCollection(3));
  GString converted;
  // The same 6001 that RecordingLibrary returns for an id it does not know, so the fake behaves
  // like the built-in library here.
  EXPECT_EQ(6001, GetUpgradeLibrary().GetConvertedFile(1, 5, converted));
  GPathName path;
  EXPECT_FALSE(PdfLibGetConvertedProfileFromOldDB(3, 5, path));
  EXPECT_TRUE(path.IsEmpty());
  FinalizeLibraryForUpgrade();
  EXPECT_FALSE(IsLibraryStartedForUpgrade());
}

}  // namespace

namespace {

// The program itself with "-upgrade": it converts and ends without serving anything.
class UpgradeProgramTest : public qxctest::ServerRootTest {
 protected:
  int RunUpgrade() {
    ChildProgram child(std::vector<std::string>{QX_ENGINE_PROGRAM, "-upgrade"});
    // EXPECT and not ASSERT, because the fatal checks of GoogleTest can be used only in functions
    // that return void.
    EXPECT_TRUE(child.IsStarted());
    return child.WaitForExit(60000);
  }
};

TEST_F(UpgradeProgramTest, ConvertsTheOldHotFoldersAndEndsWithZero) {
  const GPathName old(GGetSpecialFolderPath(33), GString("QuarrixServer.sprefs"));
  GCreateFolder(old.GetParent());
  {
    // The block closes the file before the program starts, so the child process finds the saved
    // content and shares no open object with the test.
    GPrefsFile file(old, GEncoding::GetUnicode());
    file.SetValue(GBuffer("HotFolders"), GBuffer("1"), GString("1"));
    file.SetValue(GBuffer("HotFolders"), GBuffer("10000"), GString("Old"));
    file.Save();
  }
  EXPECT_EQ(0, RunUpgrade());
  int definitions = 0;
  // The conversion ran in another process, so its result can be seen only on disk. Files with
  // other extensions in the folder are not counted.
  for (const auto& entry :
       std::filesystem::directory_iterator(Utf8(GGetSpecialFolderPath(kQXCFolderHotFolders).GetInternalString())))
    if (entry.path().extension() == ".cvnhf") ++definitions;
  EXPECT_EQ(1, definitions);
  GPrefsFile file(old, GEncoding::GetUnicode());
  EXPECT_EQ("true", Utf8(file.GetValue(GBuffer("HotFolders"), GBuffer("Converted"))));
}

TEST_F(UpgradeProgramTest, AFailedUpgradeEndsWith255) {
  // The server's data folder cannot be made when a file stands in its place.
  const GPathName server = GGetSpecialFolderPath(kQXCFolderServer);
  std::filesystem::remove_all(Utf8(server.GetInternalString()));
  // WriteFile takes a path below the test root, hence MakeRelative. The folder must be removed
  // first, as a file cannot be created where a directory of that name exists.
  WriteFile(Utf8(server.MakeRelative(Path()).GetInternalString()), "in the way");
  EXPECT_EQ(255, RunUpgrade());
}

}  // namespace
