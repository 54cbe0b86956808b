// The hot folder editor: which property ids its setters send, how folders follow each other and
// move with the base folder, its lists, its colour interface and the missing folders.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HotFolderTestSupport.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "common/settings/GQXCColorManagementSettings.h"
#include "monitor/hotfolders/GQXMTEditorErrorTool.h"
#include "monitor/hotfolders/GQXMTHotFolderColorModel.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"
#include "monitor/hotfolders/GQXMTHotFolderMgrTool.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "platform/netkit/testing/SmtpSink.h"
#include "testing/FreePort.h"

namespace {

namespace fs = std::filesystem;
using Editor = GQXMTHotFolderEditor;
using Settings = GQXCColorManagementSettings;

// Common ground for the tests: editors over a prepared definition whose notifications are logged
// in mEvents. The tests compare whole event lists, so both the order and the absence of further
// events count.
class EditorTest : public HotFolderToolsTest {
 protected:
  // The log is attached after construction, so notifications sent by the constructor do not reach
  // it. Editors must not outlive the fixture, which owns the log; the tests keep them in locals.
  std::unique_ptr<Editor> Make(const GQXCDataExtended& data) {
    std::unique_ptr<Editor> editor(new Editor(data, Editor::TakeSerial()));
    editor->GSubject::Attach(&mEvents);
    return editor;
  }
  std::unique_ptr<Editor> MakeClean() { return Make(CleanDefinition(Root() + "/hf", "HF")); }
  // Hands over the events since the last call and empties the log. Tests call it without using the
  // result to drop events of their preparation.
  std::vector<int> Take() {
    std::vector<int> events = mEvents.mEvents;
    mEvents.mEvents.clear();
    return events;
  }
  EventLog mEvents;
};

// Runs each setter twice with the same value on a fresh editor: the first call must send exactly
// the listed events, the second none. A new row needs a value that differs from the one in
// CleanDefinition, or its first call would already be silent.
TEST_F(EditorTest, SettersSendTheirPropertyOnlyWhenTheValueChanges) {
  struct Case {
    const char* what;
    std::function<void(Editor&)> set;
    std::vector<int> events;
  };
  const GPathName list = Path(std::string(QX_RESOURCES_DIR) + "/Action Lists/Set title.qxactions");
  const Case cases[] = {
      {"name", [](Editor& e) { e.SetName(GString("Other")); }, {11}},
      {"description", [](Editor& e) { e.SetDescription(GString("about")); }, {12}},
      {"active", [](Editor& e) { e.SetActive(false); }, {13}},
      {"history logging", [](Editor& e) { e.SetHistoryLogging(2); }, {14}},
      {"priority", [](Editor& e) { e.SetPriority(2); }, {15}},
      {"vouched", [](Editor& e) { e.SetVouchedPDFSettings(2); }, {21}},
      {"session comment", [](Editor& e) { e.SetSessionComment(GString("c")); }, {24}},
      {"notify flag", [](Editor& e) { e.SetNotifyFlag(Editor::eNotifyFixes, true); }, {25}},
      {"address", [](Editor& e) { e.SetNotificationEmailAddress(GString("a@b.c")); }, {28}},
      {"xml report", [](Editor& e) { e.SetXmlReport(true); }, {32}},
      {"naming", [](Editor& e) { e.SetNamingConvention(1, GString("%Date%")); }, {35}},
      {"override colour", [](Editor& e) { e.SetOverrideGeneralColorSettings(false); }, {38}},
      {"colour enabled", [](Editor& e) { e.SetColorManagementEnabled(Settings::kImageData, 1); }, {39}},
      {"input folder",
       [this](Editor& e) { e.SetInputFolderText(GString::FromUTF8((Root() + "/in2").c_str()), true); },
       {41}},
  };
  for (const Case& c : cases) {
    auto editor = MakeClean();
    Take();
    c.set(*editor);
    EXPECT_EQ(c.events, Take()) << c.what;
    c.set(*editor);
    EXPECT_EQ(std::vector<int>{}, Take()) << c.what << " again";
  }
}

// The priority setter takes an index from 0 to 2 while the definition stores a number, so several
// stored numbers share one index.
TEST_F(EditorTest, IndexSettersMapToStoredValuesAndTheEmptyNamingTemplateAlwaysNotifies) {
  GQXCDataExtended data = CleanDefinition(Root() + "/hf", "HF");
  data.SetPriority(37);
  auto editor = Make(data);
  Take();
  EXPECT_EQ(1, editor->GetPriority()) << "37 reads as medium";
  // Index 1 is what 37 already reads as, so nothing is sent and the stored 37 is not rounded to
  // another medium value; the check after SetPriority(7) confirms that it is still there.
  editor->SetPriority(1);
  EXPECT_TRUE(Take().empty());
  editor->SetPriority(7);
  EXPECT_EQ(std::vector<int>{15}, Take()) << "an index outside 0 to 2 notifies without change";
  EXPECT_EQ(37, editor->GetData().GetPriority());
  // The list position and the stored value differ here as well: index 2 must arrive in the
  // definition as 0.
  editor->SetHistoryLogging(2);
  EXPECT_EQ(0, editor->GetData().GetHistoryLogging()) << "off is stored as 0";
  Take();
  // Unlike the setters in the table above, this one must notify on both calls. An empty template
  // reads back as the default text, so what was typed never equals what is shown.
  editor->SetNamingConvention(3, GString());
  editor->SetNamingConvention(3, GString());
  EXPECT_EQ((std::vector<int>{35, 35}), Take());
  GString text;
  editor->GetNamingConvention(3, text);
  EXPECT_EQ("%Current Document Name%_log", Utf8(text));
}

// Uses the event list to tell which folder groups move along. While the warning and fix folders
// are not custom, a success folder takes three more groups with it (47, 48, 46 after its own 44);
// with custom ones it moves alone. A fix folder moves nothing else, and an error folder sends a
// second event.
TEST_F(EditorTest, ASuccessFolderCarriesTheFoldersThatFollowIt) {
  struct Case {
    bool custom;
    int group;
    std::vector<int> events;
  };
  const Case cases[] = {
      {false, Editor::eSuccess, {44, 47, 48, 46}},
      {true, Editor::eSuccess, {44}},
      {false, Editor::eError, {49, 45}},
      {false, Editor::eFix, {48}},
  };
  for (const Case& c : cases) {
    auto editor = MakeClean();
    // Set before Take, so the switch's own events do not mix with those of the folder change.
    editor->SetWarningFixFoldersCustom(c.custom);
    Take();
    const std::string folder = Root() + "/moved";
    editor->SetFolderText(c.group, Editor::eProcessed, GString::FromUTF8(folder.c_str()), true);
    EXPECT_EQ(c.events, Take()) << c.group << (c.custom ? " custom" : "");
    EXPECT_EQ(folder, Text(editor->GetFolderPath(c.group, Editor::eProcessed)));
    if (c.group == Editor::eSuccess) {
      // One comparison covers both rows: the warning folder must equal the new path when it
      // follows, and must differ from it when the folders are custom.
      EXPECT_EQ(!c.custom, Text(editor->GetFolderPath(Editor::eWarning, Editor::eProcessed)) == folder);
    }
  }
}

// Copying happens at the switch, in both directions, and not while the custom setting is on. The
// test turns it on, changes one error folder, sees the failure folder stay behind, and turns it
// off to see it catch up.
TEST_F(EditorTest, ErrorFoldersAreCopiedIntoTheFailureFoldersOnEverySwitch) {
  auto editor = MakeClean();
  editor->SetErrorFoldersCustom(true);
  EXPECT_EQ(Text(editor->GetFolderPath(Editor::eError, Editor::eReport)),
            Text(editor->GetFolderPath(Editor::eFailure, Editor::eReport)));
  editor->SetFolderText(Editor::eError, Editor::eOriginal, GString::FromUTF8((Root() + "/e2").c_str()), false);
  EXPECT_NE(Root() + "/e2", Text(editor->GetFolderPath(Editor::eFailure, Editor::eOriginal)));
  Take();
  // Only 43 is expected, although the failure folders receive new paths in the same call.
  editor->SetErrorFoldersCustom(false);
  EXPECT_EQ(std::vector<int>{43}, Take());
  EXPECT_EQ(Root() + "/e2", Text(editor->GetFolderPath(Editor::eFailure, Editor::eOriginal)));
}

// Follows one relative folder through two base folders. Its text stays "./out" while its path goes
// from base1/out to base2/out.
TEST_F(EditorTest, RelativeFoldersShowDotSlashAndMoveWithTheBaseFolder) {
  auto editor = MakeClean();
  Take();
  editor->SetBaseFolder(Path(Root() + "/base1"));
  EXPECT_EQ(std::vector<int>{40}, Take()) << "no relative folder: only the base folder";

  editor->SetFolderText(Editor::eSuccess, Editor::eProcessed, GString("./out"), true);
  EXPECT_EQ(Root() + "/base1/out", Text(editor->GetFolderPath(Editor::eSuccess, Editor::eProcessed)));
  EXPECT_TRUE(editor->IsFolderRelative(Editor::eSuccess, Editor::eProcessed));
  EXPECT_EQ("./out", Utf8(editor->GetFolderText(Editor::eSuccess, Editor::eProcessed)));
  // Typed without a prefix, the name is still shown with "./" in front.
  editor->SetInputFolderText(GString("in"), true);
  EXPECT_EQ("./in", Utf8(editor->GetInputFolderText()));
  Take();

  editor->SetBaseFolder(Path(Root() + "/base2"));
  // The success folder comes first with the three groups that follow it, then the input folder,
  // and the base folder's own event last. Compare the first base change, where no folder was
  // relative and 40 came alone.
  EXPECT_EQ((std::vector<int>{44, 47, 48, 46, 41, 40}), Take());
  EXPECT_EQ(Root() + "/base2/out", Text(editor->GetFolderPath(Editor::eSuccess, Editor::eProcessed)));
  EXPECT_EQ(Root() + "/base2/out", Text(editor->GetFolderPath(Editor::eFix, Editor::eProcessed)));
  EXPECT_EQ(Root() + "/base2/in", Text(editor->GetInputFolder()));
  EXPECT_EQ("./out", Utf8(editor->GetFolderText(Editor::eSuccess, Editor::eProcessed)));

  editor->SetFolderText(Editor::eError, Editor::eReport, GString("rel"), false);
  EXPECT_EQ("./rel", Utf8(editor->GetFolderText(Editor::eError, Editor::eReport))) << "kept relative as typed";
  EXPECT_EQ("", Utf8(editor->GetFolderText(Editor::eNonPDF, Editor::eProcessed))) << "non-PDF has no processed folder";
}

// Adding two lists selects the last one, index 1. Each removal takes the selected list, so the
// selection goes from 1 to 0 and then to -1, the value for an empty list.
TEST_F(EditorTest, RemovingTheLastActionListSelectsTheNewLastOne) {
  auto editor = MakeClean();
  GTable<GPathName> lists;
  lists.Append(Path(std::string(QX_RESOURCES_DIR) + "/Action Lists/Set title.qxactions"));
  lists.Append(Path(std::string(QX_RESOURCES_DIR) + "/Action Lists/Remove JavaScript.qxactions"));
  Take();
  editor->AddActionLists(lists);
  EXPECT_EQ((std::vector<int>{16, 17}), Take());
  EXPECT_EQ(1, editor->GetActionListSelection());
  editor->RemoveSelectedActionList();
  EXPECT_EQ(0, editor->GetActionListSelection());
  editor->RemoveSelectedActionList();
  EXPECT_EQ(-1, editor->GetActionListSelection());
  EXPECT_EQ(0, editor->GetActionListCount());
  GTable<GString> names;
  // Both lists are added again after the list ran empty. Names other than the not-found text show
  // that the files were really looked up in the resources folder.
  editor->AddActionLists(lists);
  editor->GetActionListNames(names);
  ASSERT_EQ(2, names.Count());
  EXPECT_FALSE(names[0].IsEmpty());
  EXPECT_NE("(Action List not found)", Utf8(names[0]));
}

// Covers the two forms of the profile text: below a known root folder it starts with that root's
// title, elsewhere it is the plain path.
TEST_F(EditorTest, ProfileTextsNameTheirRootFoldersAndTheLibrarysName) {
  auto editor = MakeClean();
  const std::string text = Utf8(editor->GetPdfProfileText());
  EXPECT_EQ(0u, text.find("Default PDF Profiles \xE2\x96\xB6 ")) << text;
  EXPECT_EQ(std::string::npos, text.find("qxprofile")) << "the library's name of the profile: " << text;
  EXPECT_NE("Invalid PDF Profile", Utf8(editor->GetPdfProfileName()));
  const std::string elsewhere = Root() + "/p.qxprofile";
  // The file exists but holds no profile, so the path is still shown while the name falls back to
  // the invalid text.
  WriteFile(elsewhere, "not a profile");
  editor->SetPdfProfile(Path(elsewhere));
  EXPECT_EQ(elsewhere, Utf8(editor->GetPdfProfileText()));
  EXPECT_EQ("Invalid PDF Profile", Utf8(editor->GetPdfProfileName()));
}

// The plain name without a number is expected, so no hot folder of that name may be known to the
// manager at this point.
TEST_F(EditorTest, ANewHotFolderGetsTheDefaultReportTemplateAndAFreeName) {
  GQXMTHotFolderMgrTool& manager = *GetHotFolderMgrTool();
  // NewHotFolder passes ownership to the caller, hence the unique_ptr.
  std::unique_ptr<Editor> first(manager.NewHotFolder());
  EXPECT_EQ("ServerReportDefault.prefs", Utf8(first->GetData().GetPdfReportLayoutPath().GetLeafName()));
  EXPECT_EQ("New hot folder", Utf8(first->GetName()));
  EXPECT_TRUE(first->GetErrorTool()->IsChecked()) << "a new hot folder is checked at once";
}

TEST_F(EditorTest, CreatingMissingFoldersReportsOnlyTheFirstFailure) {
  GQXCDataExtended data = CleanDefinition(Root() + "/hf", "HF");
  // A plain file takes the place of a parent folder, so neither folder below it can be created,
  // whatever rights the test runs with.
  WriteFile(Root() + "/blocker", "a file where folders should go");
  data.SetFolderPath(GQXCDataExtended::kSuccessOutput, Path(Root() + "/blocker/one"));
  data.SetFolderPath(GQXCDataExtended::kErrorOutput, Path(Root() + "/blocker/two"));
  data.SetFolderPath(GQXCDataExtended::kFixLog, Path(Root() + "/made/here"));
  auto editor = Make(data);
  GTable<GString> missing;
  editor->CollectMissingFolders(missing);
  // The exact count also requires that the other folders of CleanDefinition raise no entry, and it
  // guards the index below.
  ASSERT_EQ(3, missing.Count());
  EXPECT_EQ(Root() + "/blocker/one", Utf8(missing[0]));
  GString error;
  EXPECT_FALSE(editor->CreateMissingFolders(error));
  const std::string text = Utf8(error);
  EXPECT_EQ(0u, text.find("Failed to create " + Root() + "/blocker/one: ")) << text;
  EXPECT_EQ(std::string::npos, text.find("two")) << text;
  // This folder comes after the failing one in the missing list, so its existence shows that
  // creation went on past the first failure, while the error text names only that one.
  EXPECT_TRUE(fs::is_directory(Root() + "/made/here"));
}

// Checks the colour settings through the editor's index-based calls; 2 is the RGB space in the
// profile calls.
TEST_F(EditorTest, TheColourInterfaceSwitchesObjectTypesAndPicksCataloguedProfiles) {
  GQXCDataExtended data = CleanDefinition(Root() + "/hf", "HF");
  auto editor = Make(data);
  GTable<GPathName> rgb;
  editor->GetProfilePaths(2, rgb);
  ASSERT_GT(rgb.Count(), 0) << "the catalogue lists the generic RGB profile";
  EXPECT_EQ(0, editor->GetCurrentProfileIndex(Settings::kOtherData, 2)) << "empty profiles were filled at creation";
  // Images and other objects get different values on purpose, so that the later switch shows what
  // is copied and in which direction: engine 3 reaches the images, while their intent 2 survives.
  editor->SetRenderingIntentIndex(Settings::kImageData, 2);
  editor->SetEngineType(Settings::kOtherData, 3);
  Take();
  editor->SetProfileByIndex(Settings::kOtherData, 2, 0);
  EXPECT_TRUE(Take().empty()) << "the current profile";
  // One event 39 must cover the whole switch, even though the images' engine changes with it.
  editor->SetSameSettingsForAllObjects(true);
  EXPECT_EQ(std::vector<int>{39}, Take());
  EXPECT_EQ(3, editor->GetEngineType(Settings::kImageData)) << "the other objects' engine goes to images";
  EXPECT_EQ(2, editor->GetRenderingIntentIndex(Settings::kImageData)) << "the intent stays";
  EXPECT_TRUE(editor->IsSameSettingsForAllObjects());
  // A colour space index outside the known ones must give a text instead of failing.
  EXPECT_EQ("Invalid ICC Space", Utf8(editor->GetProfileName(Settings::kImageData, 9)));
}

// Tests both directions between the model and its editor: values set on the categories are read
// back from the editor, and at the end a value set on the editor is read from the category.
TEST_F(EditorTest, TheColorPanesModelWritesThroughToTheEditorAndFollowsIt) {
  auto editor = MakeClean();
  ColorSettingsHolder& model = *editor->GetColorModel();
  GovColorManagementCategoryModel& images = *model.GetImagesCategory();
  GovColorManagementCategoryModel& other = *model.GetOtherObjectsCategory();
  images.SetRenderingIntent(2);
  other.SetEngine(3);
  EXPECT_EQ(2, editor->GetRenderingIntentIndex(Settings::kImageData));
  EXPECT_EQ(3, editor->GetEngineType(Settings::kOtherData));
  GTable<GString> names;
  other.GetProfileList(2, names);
  // With an empty profile list the comparison of the selections below would say little, so the
  // test stops here in that case.
  ASSERT_GT(names.Count(), 0) << "the generic RGB profile";
  EXPECT_EQ(editor->GetCurrentProfileIndex(Settings::kOtherData, 2), other.GetProfileSelection(2));
  GString text;
  images.GetProfileText(text, 2);
  EXPECT_EQ(Utf8(editor->GetProfileName(Settings::kImageData, 2)), Utf8(text));
  model.SetSameForAllObjects(true);
  EXPECT_TRUE(editor->IsSameSettingsForAllObjects());
  // The change starts at the editor this time; the category must show intent 4 without being set
  // or refreshed by the test.
  editor->SetRenderingIntentIndex(Settings::kOtherData, 4);
  EXPECT_EQ(4, other.GetRenderingIntent()) << "the editor refreshes its model";
}

// Sends a real message to a local SMTP sink and inspects what arrived. Server, port and sender
// come from the preferences, the recipient from the hot folder itself.
TEST_F(EditorTest, ATestMailGoesToTheNotificationAddressThroughTheMailServerOfThePreferences) {
  SmtpSink sink;
  GQXMTPrefsMgrTool& prefs = *GetPrefsMgrTool();
  prefs.SetSmtpServerName(GString("127.0.0.1"));
  // The sink picks its port, so the preferences must take it from there before the mail is sent.
  prefs.SetSmtpServerPort(sink.Port());
  prefs.SetAdminEmailAddress(GString("admin@example.test"));
  auto editor = MakeClean();
  editor->SetNotificationEmailAddress(GString("ops@example.test"));
  GString error;
  ASSERT_TRUE(editor->SendTestMail(error)) << Utf8(error);
  const std::vector<SmtpSink::Session> sessions = sink.Sessions();
  // Exactly one session is required before the first is indexed; a second connection for the same
  // mail would fail here too.
  ASSERT_EQ(1u, sessions.size());
  EXPECT_EQ("admin@example.test", sessions[0].mailFrom);
  EXPECT_EQ(std::vector<std::string>{"ops@example.test"}, sessions[0].recipients);
  const std::string& data = sessions[0].data;
  EXPECT_NE(std::string::npos, data.find("From: Quarrix Server Test <admin@example.test>")) << data;
  // "Test Notification from Quarrix Server", encoded as the header's UTF-8 word.
  EXPECT_NE(std::string::npos, data.find("VGVzdCBOb3RpZmljYXRpb24gZnJvbSBRdWFycml4IFNlcnZlcg==")) << data;

  // The same editor sends again after only the port has changed. The failure shows that the
  // preferences are read at each sending and not kept from the first one.
  prefs.SetSmtpServerPort(FreePort());
  EXPECT_FALSE(editor->SendTestMail(error)) << "nobody listens there";
  EXPECT_FALSE(error.IsEmpty());
}

}  // namespace
