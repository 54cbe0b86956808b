// The preferences tool: its setters and events, the local preferences in the user file, pushes,
// revert and save without a server, the converted file of an older version, and its colour
// settings model.
#include <string>
#include <vector>

#include "MonitorTestSupport.h"
#include "base/encoding/GEncoding.h"
#include "base/file/GFileSystem.h"
#include "base/file/GSpecialFolders.h"
#include "base/path/GPathName.h"
#include "base/prefs/GPrefs.h"
#include "base/prefs/GPrefsFile.h"
#include "base/string/GBuffer.h"
#include "common/settings/GQXCColorManagementSettings.h"
#include "common/settings/GQXCPreferences.h"
#include "monitor/tools/ColorSettingsHolder.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "monitor/tools/GQXMTTools.h"

namespace {

using Prefs = GQXMTPrefsMgrTool;
using Settings = GQXCColorManagementSettings;

GPathName P(const char* path) { return GPathName(GString(path)); }

// Reads the user-level preference directly, bypassing the tool, so a test sees what was really
// stored.
std::string Stored(const char* key) {
  return Utf8(GPrefs::GetValueAt(GPrefs::kUserLevel, GBuffer(kMonitorLocalPrefsGroup), GBuffer(key)));
}

void Store(const char* key, const std::string& value) {
  GPrefs::SetString(GPrefs::kUserLevel, GBuffer(kMonitorLocalPrefsGroup), GBuffer(key),
                    GString::FromUTF8(value.c_str()));
}

class PrefsToolTest : public MonitorToolsTest {
 protected:
  void SetUp() override {
    // The factory has to be in place before the base SetUp, because MonitorToolsInit runs there.
    InstallPrefsMgrToolFactory();
    MonitorToolsTest::SetUp();
    // The colour engine's catalogue lists the generic profiles of the build's resources.
    GSetSpecialFolderPath(11, GPathName(GString(QX_RESOURCES_DIR)));
    // Both folders are set after the base SetUp, which clears the special-folder paths; set any
    // earlier, they would be lost.
    GSetSpecialFolderPath(23, GPathName(GPathName(GString(QX_RESOURCES_DIR)), GString("ICC")));
    // Attached once the tools are up, so events from their start-up are not in mEvents.
    Tool().GSubject::Attach(&mRecorder);
  }
  void TearDown() override {
    // The base goes first: the tools are finalized while mRecorder, a member of the fixture, still
    // exists, and the factory is withdrawn afterwards.
    MonitorToolsTest::TearDown();
    SetPrefsMgrToolFactory(nullptr);
  }
  Prefs& Tool() { return *GetPrefsMgrTool(); }
  // Returns the events since the last call and empties the log. Tests also call it just to drop
  // the events of their preparation, so that the next comparison covers one action.
  std::vector<std::string> Take() {
    std::vector<std::string> events = mEvents;
    mEvents.clear();
    return events;
  }
  std::vector<std::string> mEvents;
  // Holds a pointer to mEvents, which is declared first and therefore destroyed after the
  // recorder.
  EventRecorder mRecorder{&mEvents, "prefs"};
};

// Each setter runs twice with the same value: the first call must give exactly one event, the
// second none. The values have to differ from the tool's state at that point, or the first call
// would stay silent as well.
TEST_F(PrefsToolTest, SettersNotifyOnlyRealChanges) {
  struct Case {
    const char* what;
    void (*set)(Prefs&);
    const char* event;
  };
  // The lambdas capture nothing, which is what lets them convert to the plain function pointer in
  // Case.
  const Case cases[] = {
      {"temp folder", [](Prefs& p) { p.SetTempProcessingFolder(P("/t")); }, "prefs 11"},
      {"unit", [](Prefs& p) { p.SetMeasurementUnitIndex(1); }, "prefs 15"},
      {"delete reports", [](Prefs& p) { p.SetDeleteReports(true); }, "prefs 26"},
      {"delete originals", [](Prefs& p) { p.SetDeleteOriginal(true); }, "prefs 29"},
      {"history days", [](Prefs& p) { p.SetHistoryDeleteDays(7); }, "prefs 33"},
      {"smtp port", [](Prefs& p) { p.SetSmtpServerPort(587); }, "prefs 44"},
      {"update check", [](Prefs& p) { p.SetApplicationUpdateIndex(3); }, "prefs 48"},
      {"company", [](Prefs& p) { p.SetUserInfoCompany(GString("Corvane")); }, "prefs 54"},
      {"message", [](Prefs& p) { p.SetUserInfoMessage(GString("hello")); }, "prefs 63"},
      {"viewing unit", [](Prefs& p) { p.SetViewingUnit(3); }, "prefs 14"},
      {"local profiles", [](Prefs& p) { p.SetShowLocalProfileDB(false); }, "prefs 36"},
      {"reminder", [](Prefs& p) { p.SetNotifyFrequencyIndex(2); }, "prefs 49"},
  };
  for (const Case& c : cases) {
    Take();
    c.set(Tool());
    EXPECT_EQ(std::vector<std::string>{c.event}, Take()) << c.what;
    c.set(Tool());
    EXPECT_EQ(std::vector<std::string>{}, Take()) << c.what << " again";
  }
  // 9 is 8 + 1, two separate bits, matching the two delete flags the table switched on; the second
  // setter did not overwrite the first one's bit.
  EXPECT_EQ(9, Tool().GetEditedPreferences().GetDeleteFileTypes()) << "each flag is its own bit";
}

// Two ways of handling a number out of range: the day counts keep their old value, while the
// concurrent file count moves to the nearest limit.
TEST_F(PrefsToolTest, BoundedNumbersAreLimitedOrKept) {
  Take();
  Tool().SetDeleteDaysValue(0);
  EXPECT_EQ(std::vector<std::string>{"prefs 21"}, Take()) << "the page shows the old number again";
  EXPECT_EQ(30, Tool().GetDeleteDaysValue());
  // -4 is refused and 60 stays, yet event 34 is still sent, as event 21 was for the refused 0
  // above.
  Tool().SetEventsDeleteDays(-4);
  EXPECT_EQ(60, Tool().GetEventsDeleteDays());
  // 250 is cut to the upper limit 99, and -3 below is raised to the lower limit 1. Both change the
  // value, so event 31 comes twice.
  Tool().SetConcurrentFiles(250);
  EXPECT_EQ(99, Tool().GetConcurrentFiles());
  Tool().SetConcurrentFiles(-3);
  EXPECT_EQ(1, Tool().GetConcurrentFiles());
  EXPECT_EQ((std::vector<std::string>{"prefs 34", "prefs 31", "prefs 31"}), Take());
}

TEST_F(PrefsToolTest, FontFoldersAreKeptOnceAndRemovedBySelection) {
  Tool().AddFontFolder(P("/fonts/a"));
  Tool().AddFontFolder(P("/fonts/b"));
  Take();
  // A folder already in the list adds nothing and sends no event; neither does a removal with an
  // empty selection.
  Tool().AddFontFolder(P("/fonts/a"));
  GTable<int> selection;
  Tool().RemoveFontFolders(selection);
  EXPECT_TRUE(Take().empty());
  selection.Append(0);
  // Selects both rows by their index before the removal. Taking out row 0 shifts the second folder
  // to index 0, so the removal must not apply index 1 to the shortened list. One event covers both
  // folders.
  selection.Append(1);
  Tool().RemoveFontFolders(selection);
  EXPECT_EQ(std::vector<std::string>{"prefs 35"}, Take());
  GTable<GString> names;
  Tool().GetFontFolderNames(names);
  EXPECT_EQ(0, names.Count());
}

// A revert undoes the viewing unit, the temp folder and the edited file count, but leaves the
// hidden warning and the quit choice alone. It reports all this with the single event 10.
TEST_F(PrefsToolTest, ChoicesTheUserMadeSurviveARevertButEditsDoNot) {
  Tool().SetViewingUnit(2);
  Tool().HideWarning(2);
  Tool().SetQuitWatchdogAtQuit(Prefs::eTriTrue);
  Tool().SetTempProcessingFolder(P("/edited"));
  // The push sets the server's count to 7 and the edit then makes it 12, so the revert has to come
  // back to 7 and not to a built-in default.
  Tool().ReceiveConcurrentFiles(7);
  Tool().SetConcurrentFiles(12);
  Take();
  Tool().RevertToBackup();
  EXPECT_EQ(std::vector<std::string>{"prefs 10"}, Take());
  EXPECT_EQ(0, Tool().GetViewingUnit());
  // Warnings are hidden one by one: number 2 stays hidden after the revert and number 1 was never
  // affected.
  EXPECT_FALSE(Tool().ShouldShowWarning(2));
  EXPECT_TRUE(Tool().ShouldShowWarning(1));
  EXPECT_EQ(Prefs::eTriTrue, Tool().GetQuitWatchdogAtQuit());
  EXPECT_NE("/edited", Utf8(Tool().GetTempProcessingFolder().GetInternalString()));
  EXPECT_EQ(7, Tool().GetConcurrentFiles()) << "the server's count";
  EXPECT_TRUE(Tool().HasHiddenWarnings());
  Tool().ResetWarnings();
  EXPECT_FALSE(Tool().HasHiddenWarnings());
}

TEST_F(PrefsToolTest, LocalValuesReadBackFromTheirTextsAndListsInPositionOrder) {
  struct Case {
    const char* stored;  // null: the key is missing
    int quit;
  };
  // The missing key must be the first case, because later rounds store the key and nothing removes
  // it again. The expected numbers are 2 for true, 0 for false and 1 for not set, which is also
  // the result for unknown text such as "maybe".
  const Case cases[] = {{nullptr, 1}, {"maybe", 1}, {"true", 2}, {"false", 0}, {"not set", 1}};
  for (const Case& c : cases) {
    if (c.stored != nullptr) Store("QuitWDAtUIQuit", c.stored);
    // Position 1 is written before position 0 on purpose: the quoted key decides the place in the
    // list, not the order of the lines.
    Store("List of Additional AL DBs", "#BEGINDICT\r\n\"1\" \"/second\"\r\n\"0\" \"/first\"\r\n#ENDDICT\r\n");
    // A new tool in each round, created after the values were stored, so it cannot show values
    // held from the round before.
    Prefs local;
    EXPECT_EQ(c.quit, local.GetQuitWatchdogAtQuit()) << (c.stored ? c.stored : "missing");
    GTable<GPathName> lists;
    local.GetAdditionalActionListDBs(lists);
    ASSERT_EQ(2, lists.Count());
    EXPECT_EQ("/first", Utf8(lists[0].GetInternalString()));
    EXPECT_EQ("/second", Utf8(lists[1].GetInternalString()));
  }
}

TEST_F(PrefsToolTest, SaveWritesChangedLocalValuesAndSendsOnlyServerChanges) {
  // Pushing the tool's own preferences back gives it a server state equal to the edited one, so
  // the first save finds no difference to send.
  Tool().ReceivePreferences(Tool().GetEditedPreferences());
  Tool().SetViewingUnit(3);
  GTable<GPathName> folders;
  folders.Append(P("/db/one"));
  folders.Append(P("/db/two"));
  Tool().AddAdditionalProfileDBs(folders);
  // Cleared so that the checks for "UpdatePreferences" see only what the saves below write. It is
  // not cleared between the first two saves, so the second check covers both.
  mLines.Clear();
  EXPECT_TRUE(Tool().Save()) << "only local values changed";
  EXPECT_FALSE(mLines.Contains("UpdatePreferences"));
  EXPECT_EQ("3", Stored("Measurements"));
  const std::string list = Stored("List of Additional Profile DBs");
  // The list is stored as one text: an opening line, then one line per folder with its quoted
  // position and path, such as "0" "/db/one".
  EXPECT_EQ(0u, list.find("#BEGINDICT\r\n")) << list;
  EXPECT_NE(std::string::npos, list.find("\"0\" \"/db/one\"\r\n")) << list;
  EXPECT_NE(std::string::npos, list.find("\"1\" \"/db/two\"\r\n")) << list;
  EXPECT_TRUE(Tool().GetProfileDatabaseChanges().mAdded.empty()) << "the change log goes with a save";

  EXPECT_TRUE(Tool().Save());
  EXPECT_FALSE(mLines.Contains("UpdatePreferences")) << "nothing changed at all";
  Tool().SetConcurrentFiles(5);
  EXPECT_FALSE(Tool().Save()) << "the server side changed: it is sent, and there is no server";
  EXPECT_TRUE(mLines.Contains("UpdatePreferences failed"));
  mLines.Clear();
  EXPECT_TRUE(Tool().Save()) << "a failed send is not retried by the next save";
}

TEST_F(PrefsToolTest, APushReplacesServerEditsKeepsLocalOnesAndTellsOfAChangedLanguageOnly) {
  GQXCPreferences pushed;
  pushed.Assign(Tool().GetEditedPreferences());
  pushed.SetSmtpServerName(GString("pushed.example"));
  pushed.SetLanguage(GString("deDE"));
  Tool().SetSmtpServerName(GString("edited.example"));
  Tool().SetViewingUnit(4);
  // The first push only tells the monitor the server's language: nothing changed for its user.
  pushed.SetLanguage(GString("enUS"));
  Take();
  // The tool has no language from the server yet, so enUS is only remembered and event 10 comes
  // alone.
  Tool().ReceivePreferences(pushed);
  EXPECT_EQ(std::vector<std::string>{"prefs 10"}, Take());
  EXPECT_EQ("enUS", Utf8(Tool().GetCachedServerLanguage()));
  Tool().SetSmtpServerName(GString("edited.example"));
  pushed.SetLanguage(GString("deDE"));
  Take();
  // The remembered language is enUS and the push brings deDE, so event 66 follows event 10. The
  // same push also overwrites the edited SMTP name, while the local viewing unit 4 stays.
  Tool().ReceivePreferences(pushed);
  EXPECT_EQ((std::vector<std::string>{"prefs 10", "prefs 66"}), Take());
  EXPECT_EQ("pushed.example", Utf8(Tool().GetSmtpServerName()));
  EXPECT_EQ(4, Tool().GetViewingUnit());
  EXPECT_EQ("deDE", Utf8(Tool().GetCachedServerLanguage()));
  // The same push again: deDE is already remembered, so event 66 does not come a second time.
  Tool().ReceivePreferences(pushed);
  EXPECT_EQ(std::vector<std::string>{"prefs 10"}, Take());
  // The language is set here before the server's push repeats it, so the push brings no news and
  // no event 66.
  Tool().SetServerLanguage(GString("frFR"));
  pushed.SetLanguage(GString("frFR"));
  Take();
  Tool().ReceivePreferences(pushed);
  EXPECT_EQ(std::vector<std::string>{"prefs 10"}, Take()) << "this monitor changed the language itself";
}

TEST_F(PrefsToolTest, TheConvertedFileOfAnOlderVersionIsReadOnTheFirstRunOnly) {
  const GPathName path = Prefs::GetConvertedPreferencesPath();
  // The parent folder is created first, so that the file can be saved there under the fresh root.
  GCreateFolder(path.GetParent());
  {
    GPrefsFile file(path, GEncoding::GetUnicode());
    const GBuffer group(kMonitorLocalPrefsGroup);
    file.SetValue(group, GBuffer("Show Additional Profile DBs"), GString("true"));
    file.SetValue(group, GBuffer("Show Local AL DB"), GString("false"));
    // The older list form has no position keys; the order of its lines gives the order of the
    // folders, so "/old/two" ends up at index 1.
    file.SetValue(group, GBuffer("List of Additional Profile DBs"),
                  GString("#BEGINTABLE\r\n\"/old/one\"\r\n\"/old/two\"\r\n#ENDTABLE"));
    file.Save();
  }
  // With FirstRun at "false" the converted file is ignored although it exists. The second half
  // changes just this value and reads with another new tool, so the difference comes from FirstRun
  // alone.
  Store("FirstRun", "false");
  {
    Prefs later;
    later.ReadLocalSettings();
    EXPECT_FALSE(later.GetShowAdditionalProfileDBs());
  }
  Store("FirstRun", "true");
  Prefs first;
  first.ReadLocalSettings();
  EXPECT_TRUE(first.GetShowAdditionalProfileDBs());
  EXPECT_FALSE(first.GetShowLocalActionListDB());
  GTable<GPathName> folders;
  first.GetAdditionalProfileDBs(folders);
  ASSERT_EQ(2, folders.Count());
  EXPECT_EQ("/old/two", Utf8(folders[1].GetInternalString()));
  EXPECT_TRUE(first.GetProfileDatabaseChanges().mSwitchedOn) << "the next save hands them to the profile library";
}

TEST_F(PrefsToolTest, OneSetForAllObjectsTakesTheOtherObjectsProfilesAndKeepsTheImageIntent) {
  GQXCPreferences pushed;
  pushed.Assign(Tool().GetEditedPreferences());
  Settings colour;
  // This object type keeps images apart from the other objects, so the two groups can hold
  // different profiles and intents before they are merged.
  colour.SetObjectType(Settings::kImageOtherObjects);
  colour.SetSourceRGB(P("/icc/other-rgb.icc"), Settings::kOtherData);
  colour.SetSourceRGB(P("/icc/image-rgb.icc"), Settings::kImageData);
  colour.SetRenderingIntent(GQXCColorManagementObject::kSaturation, Settings::kImageData);
  colour.SetRenderingIntent(GQXCColorManagementObject::kPerceptual, Settings::kOtherData);
  pushed.SetColorManagementSettings(colour);
  Tool().ReceivePreferences(pushed);
  ColorSettingsHolder& holder = *Tool().GetColorModel();
  EXPECT_FALSE(holder.IsSameForAllObjects());
  Take();
  holder.SetSameForAllObjects(true);
  EXPECT_EQ(std::vector<std::string>{"prefs 42"}, Take());
  EXPECT_TRUE(holder.IsSameForAllObjects());
  GString name;
  // Space 2 is the RGB one here: the images had image-rgb.icc and now show other-rgb.icc. Their
  // intent was not taken over, or it would be perceptual. Index 0 also gives a name, while 9 is
  // out of range and gives a fixed text instead of failing.
  Tool().GetProfileName(name, Settings::kImageData, 2);
  EXPECT_EQ("other-rgb.icc", Utf8(name));
  EXPECT_EQ(2, holder.GetImagesModel().GetRenderingIntent()) << "saturation stays with the images";
  Tool().GetProfileName(name, Settings::kImageData, 0);
  EXPECT_FALSE(name.IsEmpty());
  Tool().GetProfileName(name, Settings::kImageData, 9);
  EXPECT_EQ("Invalid ICC Space", Utf8(name));
}

TEST_F(PrefsToolTest, TheColourModelsFollowTheCatalogueAndTheirOwnCaches) {
  ColorObjectModel& other = Tool().GetColorModel()->GetOtherObjectsModel();
  GTable<GString> names;
  other.GetProfileList(2, names);
  // An assertion that stops the test, because the selection of index 0 below needs at least one
  // profile in the list.
  ASSERT_GT(names.Count(), 0) << "the generic RGB profile";
  other.SetProfileSelection(0, 2);
  Take();
  other.SetProfileSelection(0, 2);
  EXPECT_TRUE(Take().empty()) << "the index already selected";
  EXPECT_EQ(0, other.GetProfileSelection(2));
  other.CacheSameAsSource(true);
  // Only the model's cache changes here. With "same as source" on, the target repeats the cached
  // source, 1, and the tool's settings are untouched.
  other.CacheOverrideSource(1);
  EXPECT_EQ(1, other.GetOverrideTarget()) << "the target follows until the next refresh";
  // This one writes to the tool's settings and refreshes the model from them, so the target is no
  // longer the cached 1 but the settings' own value, 2.
  other.SetOverrideSource(1);
  EXPECT_TRUE(Tool().GetOverrideSource(Settings::kOtherData));
  EXPECT_EQ(2, other.GetOverrideTarget()) << "refreshed from the settings";
}

}  // namespace
