// The integrity check of an edited hot folder: the monitor's wording and order of messages, which
// changes run which checks, and when its observers hear of it.
#include <memory>
#include <string>
#include <vector>

#include "HotFolderTestSupport.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "common/message/GQXCDataString.h"
#include "monitor/hotfolders/GQXMTEditorErrorTool.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"

namespace {

using Editor = GQXMTHotFolderEditor;

// Reducing messages to their ids lets one comparison check content, count and order of a list
// together.
std::vector<int> Ids(const GTable<GQXCDataString>& list) {
  std::vector<int> ids;
  for (const GQXCDataString& message : list) ids.push_back(message.GetStringID());
  return ids;
}

void Messages(const std::vector<int>& ids, GTable<GQXCDataString>& list) {
  list.RemoveAll();
  for (int id : ids) list.Append(GQXCDataString(id));
}

// Validations and CommonChecks count trace lines that the error tool writes to the debug output,
// which Start routes to mLines. They compare the whole line, so a changed trace text in the tool
// would turn the counts into zeros.
class ErrorToolTest : public HotFolderToolsTest {
 protected:
  // The log is attached after the editor is built, so whatever construction notifies is not in
  // mEvents. The log belongs to the fixture and outlives the editor, which is a local of the test
  // body.
  std::unique_ptr<Editor> Make(const GQXCDataExtended& data) {
    std::unique_ptr<Editor> editor(new Editor(data, Editor::TakeSerial()));
    editor->GetErrorTool()->GSubject::Attach(&mEvents);
    return editor;
  }
  int Validations() const { return mLines.Count("GQXMTEditorErrorTool::GQXLPInterface"); }
  int CommonChecks() const { return mLines.Count("GQXMTEditorErrorTool::CheckDataIntegrity"); }
  EventLog mEvents;
};

TEST_F(ErrorToolTest, CleaningReplacesLibraryWordsDropsRepeatsAndSortsByImportance) {
  struct Case {
    const char* what;
    std::vector<int> errors;
    std::vector<int> warnings;
    std::vector<int> cleanErrors;
    std::vector<int> cleanWarnings;
  };
  // In the second case 40720010 stands in both lists and stays an error alone, while the doubled
  // 40720027 shrinks to one warning. In the third, 10003605 becomes 40720002 and 10003606 becomes
  // 10003608. 40720002 comes first although its number is larger, so the order is one of
  // importance and not of ids.
  const Case cases[] = {
      {"order", {40720012, 40720172, 40720000}, {}, {40720000, 40720012, 40720172}, {}},
      {"an error beats an equal warning", {40720010}, {40720010, 40720027, 40720027}, {40720010}, {40720027}},
      {"library wording", {10003606, 10003605}, {10002213}, {40720002, 10003608}, {41102030}},
      {"outside the table by id", {40720172, 40720054, 40720004}, {}, {40720004, 40720054, 40720172}, {}},
  };
  for (const Case& c : cases) {
    GTable<GQXCDataString> errors;
    GTable<GQXCDataString> warnings;
    Messages(c.errors, errors);
    Messages(c.warnings, warnings);
    // Both lists are rewritten in place and have to be passed together, because a warning can be
    // dropped on account of an error.
    GQXMTEditorErrorTool::CleanAndSort(errors, warnings);
    EXPECT_EQ(c.cleanErrors, Ids(errors)) << c.what;
    EXPECT_EQ(c.cleanWarnings, Ids(warnings)) << c.what;
  }
}

TEST_F(ErrorToolTest, TheListsStoredWithADefinitionShowInTheMonitorsWordsUntilTheFirstCheck) {
  GQXCDataExtended data = CleanDefinition(Root() + "/hf", "HF");
  GTable<GQXCDataString> stored;
  Messages({10003606}, stored);
  // The list has to be in the definition before the editor is made from it. Stored as 10003606, it
  // reads back as 10003608 while IsChecked is still false, so the rewording needs no check.
  data.SetErrorStringIDs(stored);
  auto editor = Make(data);
  const GQXMTEditorErrorTool& tool = *editor->GetErrorTool();
  EXPECT_EQ(std::vector<int>{10003608}, Ids(tool.GetErrors()));
  EXPECT_FALSE(tool.IsChecked());
}

TEST_F(ErrorToolTest, TheLibraryValidatesOnlyTheFirstCheckAndTheChangesItReads) {
  auto editor = Make(CleanDefinition(Root() + "/hf", "HF"));
  GQXMTEditorErrorTool& tool = *editor->GetErrorTool();
  GQXMTPrefsMgrTool& prefs = *GetPrefsMgrTool();
  // The first check runs the library whatever changed. Doing it before the table leaves the counts
  // below to the changes alone.
  tool.CheckDataIntegrity(editor.get(), Editor::eHFE_All);
  ASSERT_TRUE(tool.IsChecked());
  struct Case {
    const char* what;
    // The preferences come as a second argument because some settings a check depends on are
    // global. Those cases touch no editor setter, and the tool still has to check again.
    void (*change)(Editor&, GQXMTPrefsMgrTool&);
    int validations;
    int checks;
  };
  // The numbers are library validations, then common checks. A new name costs a common check alone
  // (0, 1), a description nothing (0, 0), and a cleared PDF profile both (1, 1). The cases share
  // one editor, so their changes add up from row to row.
  const Case cases[] = {
      {"name", [](Editor& e, GQXMTPrefsMgrTool&) { e.SetName(GString("Renamed")); }, 0, 1},
      {"description", [](Editor& e, GQXMTPrefsMgrTool&) { e.SetDescription(GString("about")); }, 0, 0},
      {"rollback", [](Editor& e, GQXMTPrefsMgrTool&) { e.SetAllowRollbackToPreviousSession(true); }, 0, 0},
      {"session comment", [](Editor& e, GQXMTPrefsMgrTool&) { e.SetSessionComment(GString("c")); }, 0, 0},
      {"history logging", [](Editor& e, GQXMTPrefsMgrTool&) { e.SetHistoryLogging(1); }, 0, 0},
      {"PDF profile", [](Editor& e, GQXMTPrefsMgrTool&) { e.ClearPdfProfile(); }, 1, 1},
      {"input folder", [](Editor& e, GQXMTPrefsMgrTool&) { e.SetInputFolderText(GString("/nowhere"), true); }, 0, 1},
      {"mail server", [](Editor&, GQXMTPrefsMgrTool& p) { p.SetSmtpServerName(GString("smtp")); }, 0, 1},
      {"server language", [](Editor&, GQXMTPrefsMgrTool& p) { p.SetServerLanguage(GString("deDE")); }, 1, 1},
  };
  for (const Case& c : cases) {
    // Without this the counts would include the checks of the rows before.
    mLines.Clear();
    c.change(*editor, prefs);
    EXPECT_EQ(c.validations, Validations()) << c.what;
    EXPECT_EQ(c.checks, CommonChecks()) << c.what;
  }
}

TEST_F(ErrorToolTest, ObserversHearOfRealChangesOnlyAndSuspensionMakesOneCheck) {
  // The empty name is the one thing wrong with this definition, which makes 40720172 the whole
  // warning list.
  GQXCDataExtended data = CleanDefinition(Root() + "/hf", "");
  auto editor = Make(data);
  GQXMTEditorErrorTool& tool = *editor->GetErrorTool();
  tool.CheckDataIntegrity(editor.get(), Editor::eHFE_All);
  EXPECT_EQ(std::vector<int>{40720172}, Ids(tool.GetWarnings())) << "no name";
  mEvents.mEvents.clear();
  editor->SetName(GString("Named"));
  EXPECT_EQ(std::vector<int>{11}, mEvents.mEvents);
  EXPECT_EQ(0, tool.GetProblemFlags());
  editor->SetName(GString("Renamed"));
  // The log was not cleared after the first rename, so a single 11 means the second one added
  // nothing.
  EXPECT_EQ(std::vector<int>{11}, mEvents.mEvents) << "the same results send nothing";

  mLines.Clear();
  tool.Resume();
  EXPECT_EQ(0, CommonChecks()) << "nothing pending";
  // While suspended, changes are collected. The name alone would need no validation, but the
  // profile does, so Resume makes one common check and one validation for both changes together.
  tool.Suspend();
  editor->SetName(GString(""));
  editor->ClearPdfProfile();
  EXPECT_EQ(0, CommonChecks());
  tool.Resume();
  EXPECT_EQ(1, CommonChecks());
  EXPECT_EQ(1, Validations());
  EXPECT_EQ((std::vector<int>{40720002}), Ids(tool.GetErrors()));
  GString text;
  // The flag starts as true so that the false expected below must have been written by
  // GetFirstProblem.
  bool flag = true;
  GString help;
  int kind = 0;
  ASSERT_TRUE(tool.GetFirstProblem(text, flag, help, kind));
  EXPECT_EQ(GQXMTEditorErrorTool::eError, kind);
  EXPECT_EQ("No Action List or PDF Profile selected", Utf8(text));
  EXPECT_FALSE(flag);
  EXPECT_FALSE(tool.IsClean(text));
}

class ErrorToolWithoutLibraryTest : public ErrorToolTest {
 protected:
  // Replaces the base SetUp, so the monitor's tools run but the PDF library is not started until
  // the test does it.
  void SetUp() override { Start(false); }
};

TEST_F(ErrorToolWithoutLibraryTest, AValidationThatCannotRunKeepsTheListsAndThePendingChanges) {
  GQXCDataExtended data = CleanDefinition(Root() + "/hf", "HF");
  GTable<GQXCDataString> stored;
  Messages({40720011}, stored);
  data.SetErrorStringIDs(stored);
  auto editor = Make(data);
  GQXMTEditorErrorTool& tool = *editor->GetErrorTool();
  mEvents.mEvents.clear();
  editor->SetName(GString("Other"));
  // The validation is attempted, which leaves its trace line, but it cannot run. The common checks
  // are then skipped, the stored error stays and observers hear nothing.
  EXPECT_EQ(1, Validations());
  EXPECT_EQ(0, CommonChecks());
  EXPECT_EQ(std::vector<int>{40720011}, Ids(tool.GetErrors()));
  EXPECT_FALSE(tool.IsChecked());
  EXPECT_TRUE(mEvents.mEvents.empty());

  StartLibrary();
  // No editor and no change flags are passed, so what drives this check is the work left pending
  // by the failed attempt. It empties the list, and the single 11 is the first event since the log
  // was cleared.
  tool.CheckDataIntegrity(nullptr, 0);
  EXPECT_TRUE(tool.IsChecked());
  EXPECT_TRUE(tool.GetErrors().IsEmpty()) << "the input folder exists: the stored error was stale";
  EXPECT_EQ(std::vector<int>{11}, mEvents.mEvents);
}

}  // namespace
