// The hot folder view against the real hot folder manager and command-state tools, fed as the
// engine's callbacks feed them; editor windows and the import wizard are fakes behind the view's
// window hooks.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ViewTestSupport.h"
#include "base/path/GPathName.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/image/NimUIPaneImagePushButton.h"
#include "gui/menu/NimUIMenuItem.h"
#include "gui/menu/NimUIPopupMenu.h"
#include "gui/image/NimUIPaneImage.h"
#include "gui/model/NimUIModelRenderer.h"
#include "gui/model/NimUIPersistentStringModel.h"
#include "gui/model/NimUIListSelection.h"
#include "gui/model/NimUIStringTableModel.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/testing/NimUITestDialogImps.h"
#include "gui/view/NimUIPaneListHeader.h"
#include "monitor/hotfolders/GQXMTExpandedHotfolder.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"
#include "monitor/hotfolders/GQXMTHotFolderMgrTool.h"
#include "monitor/shell/GQXMUMainHotFolderView.h"
#include "monitor/tools/GQXMTCommandStateTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "monitor/widgets/GauSecureImagePushButton.h"
#include "monitor/widgets/GauSecurity.h"
#include "monitor/widgets/GauSecurityClient.h"
#include "monitor/widgets/GauWidgetHelpers.h"

namespace {

namespace fs = std::filesystem;

// Editor windows and the import wizard as the view sees them: each opened window is a token that
// holds its editor, as a real window owns it.
class FakeWindows : public GQXMUHotFolderViewWindows {
 public:
  // Takes ownership of the editor and records its name at once, because a test may look at the
  // names after the view has forgotten the window.
  GQXMUEditorWindow* OpenEditorWindow(EditorWindowListener* listener, GQXMTHotFolderEditor* editor) override {
    mListener = listener;
    mEditors.emplace_back(editor);
    opened.push_back(Utf8(editor->GetName()));
    return Token(mEditors.size() - 1);
  }
  void BringEditorWindowToFront(GQXMUEditorWindow* window) override { fronted.push_back(window); }
  // Reads no files: it notes how many paths came in and hands back the definitions the test
  // prepared. That is why the import tests can pass paths that do not exist.
  void RunImportWizard(const std::vector<GPathName>& paths, GTable<GQXMTExpandedHotfolder>& imported,
                       bool& openInEditors) override {
    wizardPaths = paths.size();
    for (const GQXMTExpandedHotfolder& definition : toImport) imported.Append(definition);
    openInEditors = openImported;
  }
  // Makes a distinct, non-null address for each index, 0x1000 for the first and 0x1010 for the
  // second. No object lies there, so a token may be compared but never dereferenced.
  static GQXMUEditorWindow* Token(size_t index) { return reinterpret_cast<GQXMUEditorWindow*>(0x1000 + 16 * index); }
  // Editors are never taken out of mEditors, so an index stays valid after its window was
  // abandoned, and the second window opened is always index 1.
  GQXMTHotFolderEditor* EditorOf(size_t index) { return mEditors[index].get(); }
  // The user abandons the window's edit; the window closes when the listener reports no error.
  bool Abandon(size_t index) {
    GString error;
    // The view reports a problem through this string; left empty, it means the window may close.
    mListener->EditorWindowDone(Token(index), EditorOf(index), EditorWindowListener::eAbandon, error);
    return error.IsEmpty();
  }

  std::vector<std::string> opened;
  std::vector<GQXMUEditorWindow*> fronted;
  std::vector<GQXMTExpandedHotfolder> toImport;
  bool openImported = false;
  size_t wizardPaths = 0;

 private:
  // Null until the first window opens, so Abandon may be called only after that.
  EditorWindowListener* mListener = nullptr;
  std::vector<std::unique_ptr<GQXMTHotFolderEditor>> mEditors;
};

// The lock test needs a client registered for the root pane before it can lock that pane; this is
// the least that will do.
class LockClient : public GauSecurityClient {
 public:
  int32_t ClientValue() override { return 0; }
};

class HotFolderViewTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    // The hooks are global and now point into this fixture. The earlier ones are kept so that
    // TearDown can put them back before mWindows is destroyed.
    mPrevious = GQXMUSetHotFolderViewWindows(&mWindows);
  }
  void TearDown() override {
    GQXMUSetHotFolderViewWindows(mPrevious);
    // Scripted answers, the log and the file browser's requests are static, so whatever one test
    // leaves would be met by the next.
    NimUITestAnswerer::Clear();
    NimUITestFileBrowserImp::Reset();
    ViewTest::TearDown();
  }
  GQXMTHotFolderMgrTool& Tool() { return *GetHotFolderMgrTool(); }
  GQXMTCommandStateTool& Commands() { return *GetMonitorTools()->mCommandStateTool; }

  // A definition whose folders all exist below the test's root; warning, fix and failure folders
  // follow the success and error folders unless made custom.
  GQXCDataExtended Definition(const std::string& name, bool active = true, int priority = 50) {
    // Every folder lies below one named after the definition, so definitions with different names
    // never share an input folder unless a test arranges it.
    const std::string base = mRoot->File("hf/" + name);
    GQXCDataExtended d;
    d.SetName(GString::FromUTF8(name.c_str()));
    d.SetActive(active);
    d.SetPriority(priority);
    d.SetBaseFolderPath(GPathName(GString::FromUTF8(base.c_str())));
    fs::create_directories(base + "/in");
    d.SetInputFolderPath(GPathName(GString::FromUTF8((base + "/in").c_str())));
    // Each folder type from 0 to 20 gets a folder of its own that really exists. When a command
    // for a folder stays disabled, a missing folder is therefore not the reason.
    for (int type = 0; type <= 20; ++type) {
      const std::string folder = base + "/f" + std::to_string(type);
      fs::create_directories(folder);
      d.SetFolderPath(type, GPathName(GString::FromUTF8(folder.c_str())));
    }
    return d;
  }
  // Feeds the tool as an update from the engine, with "id-" and the name as the id, so "Gamma"
  // becomes "id-Gamma". Hot folders missing from the table stay in the tool: pushing Gamma after
  // Alpha and Beta gives three rows.
  void Push(const std::vector<GQXCDataExtended>& definitions) {
    GQXMTHotFolderTable table;
    for (const GQXCDataExtended& d : definitions) {
      GString id("id-");
      id += d.GetName();
      table.emplace_back(id, d);
    }
    Tool().UpdateHotFolders(table);
  }
  // Replaces the selection instead of adding to it; an empty list of rows clears it.
  void Select(GQXMUMainHotFolderView& view, const std::vector<int>& rows) {
    view.GetSelection()->Clear();
    for (int row : rows) view.GetSelection()->SetSelected(row, true);
  }
  // Keeps the order of the commands passed in, so the result can be compared directly with a
  // literal list.
  std::vector<int> Enabled(const std::vector<int>& commands) {
    std::vector<int> enabled;
    for (int command : commands)
      if (Commands().IsCommandEnabled(command)) enabled.push_back(command);
    return enabled;
  }
  static std::vector<std::string> Titles(NimUIMenu* menu) {
    std::vector<std::string> titles;
    for (int i = 0; i < menu->CountItems(); ++i) titles.push_back(Utf8(menu->GetItem(i)->GetText()));
    return titles;
  }

  FakeWindows mWindows;
  GQXMUHotFolderViewWindows* mPrevious = nullptr;
};

TEST_F(HotFolderViewTest, ListAndStatusLinesFollowTheTool) {
  GQXMUMainHotFolderView view;
  BuildPanes(view);
  Push({Definition("Alpha"), Definition("Beta", false, 100)});
  EXPECT_EQ(0, view.GetModel()->GetSize()) << "a hidden view does not follow the tool";

  view.StartObserving();
  ASSERT_EQ(2, view.GetModel()->GetSize());
  // Column 2 holds the name, column 0 the status and column 1 the priority. Beta is inactive with
  // priority 100, hence "Stop" and "+" in row 1.
  EXPECT_EQ("Alpha", Utf8(view.GetModel()->GetItemText(0, 2)));
  EXPECT_EQ("Stop", Utf8(view.GetModel()->GetItemText(1, 0)));
  EXPECT_EQ("+", Utf8(view.GetModel()->GetItemText(1, 1)));
  EXPECT_EQ("Files processed by: (unknown)", Utf8(view.GetProcessorLine()->GetText()));
  EXPECT_EQ(0u, Utf8(view.GetViewerLine()->GetText()).find("Monitor viewed by: "));

  // The view is not asked to refresh: the line has to change through the observer alone.
  Tool().SetProcessControllerName(GString("quarrix"));
  EXPECT_EQ("Files processed by: quarrix", Utf8(view.GetProcessorLine()->GetText()));

  // A new hot folder arrives as a change of a row beyond the model: the model grows first.
  Push({Definition("Gamma")});
  ASSERT_EQ(3, view.GetModel()->GetSize());
  EXPECT_EQ("Gamma", Utf8(view.GetModel()->GetItemText(2, 2)));

  // The engine drops a selected hot folder: its row leaves the selection with the model.
  Select(view, {2});
  // Removal goes by id, not by the name shown in the list.
  GTable<GString> gone;
  gone.Append(GString("id-Gamma"));
  Tool().RemoveHotFolderData(gone);
  EXPECT_EQ(2, view.GetModel()->GetSize());
  EXPECT_TRUE(view.GetSelection()->IsEmpty());

  view.StopObserving();
  // The view is a local object while the tool lives on, so an observer left behind would later be
  // called on a destroyed view.
  EXPECT_EQ(0, Tool().ObserverCount());
}

TEST_F(HotFolderViewTest, CommandStatesFollowTheSelectionAndTheCustomFolders) {
  GQXMUMainHotFolderView view;
  BuildPanes(view);
  GQXCDataExtended custom = Definition("Custom");
  custom.SetWarningFixFoldersBehavior(GQXCDataExtended::kWarningFixUseCustom);
  Push({Definition("Plain"), custom});
  // The candidates for every check below. A command that is in this list but not in an expected
  // result must be disabled.
  const std::vector<int> all = {20, 21, 22, 23, 24, 25, 26, 30, 31, 32, 34, 35, 40, 41, 46, 47, 50, 51};
  EXPECT_EQ((std::vector<int>{20, 22}), Enabled(all)) << "a hidden view disables its whole set";

  view.StartObserving();
  EXPECT_EQ((std::vector<int>{20, 22}), Enabled(all));
  EXPECT_FALSE(view.GetButton(1)->IsEnabled());
  EXPECT_FALSE(view.GetExportButton()->IsEnabled());

  // Fix and warning folders that follow the success folders are never revealed, though they exist.
  Select(view, {0});
  EXPECT_EQ((std::vector<int>{20, 21, 22, 23, 24, 25, 26, 30, 31, 32, 34, 47, 50, 51}), Enabled(all));
  EXPECT_TRUE(view.GetButton(1)->IsEnabled());
  EXPECT_TRUE(view.GetExportButton()->IsEnabled());
  Select(view, {1});
  // The custom folders add 35 and 40 to what the plain hot folder allows; 41 and 46 stay disabled
  // for both.
  EXPECT_EQ((std::vector<int>{20, 21, 22, 23, 24, 25, 26, 30, 31, 32, 34, 35, 40, 47, 50, 51}), Enabled(all));

  Select(view, {0, 1});
  // With two rows, Export (23) and the commands from 31 upwards drop out, while 30 and the editing
  // commands still apply.
  EXPECT_EQ((std::vector<int>{20, 21, 22, 24, 25, 26, 30}), Enabled(all));
  EXPECT_FALSE(view.GetExportButton()->IsEnabled());

  // Command 19 clears the selection and 18 selects every row, which leaves both rows selected for
  // the check after StopObserving.
  Commands().ExecuteCommand(19);
  EXPECT_TRUE(view.GetSelection()->IsEmpty());
  Commands().ExecuteCommand(18);
  EXPECT_EQ(2, view.GetSelection()->GetSelectedCount());

  view.StopObserving();
  // Both rows are still selected, yet the commands that need a selection are off: a view that no
  // longer observes must not keep them enabled.
  EXPECT_EQ((std::vector<int>{20, 22}), Enabled(all));
}

TEST_F(HotFolderViewTest, OneHitOnTheNewButtonOpensOneEditor) {
  // An image button's hit says 'pvlu' and then 'phit', as a click or Space gives it.
  GQXMUMainHotFolderView view;
  BuildPanes(view);
  view.StartObserving();
  // One hit sends two messages, and a view that acted on both would open two editors.
  view.GetButton(0)->DoHitAction(NimUIHitRecord{});
  EXPECT_EQ(1u, mWindows.opened.size());
}

TEST_F(HotFolderViewTest, EditKeepsOneWindowPerHotFolderAndDoubleClickObeysTheLock) {
  GQXMUMainHotFolderView view;
  BuildPanes(view);
  Push({Definition("Alpha"), Definition("Beta")});
  view.StartObserving();
  Select(view, {1});

  // Goes through the command tool as a menu does. The calls of RunCommand below go straight to the
  // view, so they need no enabled command.
  Commands().ExecuteCommand(21);
  EXPECT_EQ((std::vector<std::string>{"Beta"}), mWindows.opened);
  EXPECT_EQ((std::vector<int>{0}), mWindow->mSelected) << "a menu command brings the view to the front";
  EXPECT_EQ(1, view.OpenWindowCount());
  view.RunCommand(21, false);
  // Beta's window is still open, so the second edit brings it forward and opens nothing.
  EXPECT_EQ(1u, mWindows.opened.size());
  EXPECT_EQ((std::vector<GQXMUEditorWindow*>{FakeWindows::Token(0)}), mWindows.fronted);

  // Abandoning the edit forgets the window; the next edit opens a new one.
  EXPECT_TRUE(mWindows.Abandon(0));
  EXPECT_EQ(0, view.OpenWindowCount());
  view.RunCommand(21, false);
  EXPECT_EQ((std::vector<std::string>{"Beta", "Beta"}), mWindows.opened);

  // With the settings lock on, the lockable buttons and the double click do nothing; Export stays.
  GauSecurity* lock = GauSecurity::GetInstance();
  // The client is registered before the pane is locked, and unregistered at the end because
  // GetInstance hands out a shared object that would otherwise keep this test's root pane.
  lock->RegisterClient(mWindow->GetRootPane(), new LockClient);
  lock->SetLocked(mWindow->GetRootPane(), true);
  EXPECT_FALSE(view.GetButton(0)->IsEnabled());
  EXPECT_TRUE(view.GetExportButton()->IsEnabled());
  NimUIPane::BroadcastClickActionParameters click(NimUIClickRecord{});
  // A count of 2 makes this a double click. The message is handed to the view directly, so no
  // mouse events are needed.
  click.clickCount = 2;
  view.ListenToMessage(view.GetList(), NimSys::FourCharCode("pclc"), &click);
  EXPECT_EQ(2u, mWindows.opened.size());
  lock->SetLocked(mWindow->GetRootPane(), false);
  view.ListenToMessage(view.GetList(), NimSys::FourCharCode("pclc"), &click);
  EXPECT_EQ(2u, mWindows.opened.size()) << "the window of Beta is open: it comes to the front";
  // One comes from the second edit above and one from the double click after unlocking. A double
  // click that got through the lock would have made it three, which the count of opened windows
  // alone could not show.
  EXPECT_EQ(2u, mWindows.fronted.size());
  lock->Unregister(mWindow->GetRootPane());
}

TEST_F(HotFolderViewTest, ContextMenuOffersWhatTheSelectionAllows) {
  GQXMUMainHotFolderView view;
  BuildPanes(view);
  Push({Definition("Alpha", true, 100), Definition("Beta", false, 100), Definition("Gamma")});
  view.StartObserving();

  // Alpha is active and Beta is not, so the menu offers "Enabling" here, where the single active
  // Gamma below gets a plain "Disable".
  Select(view, {0, 1});
  NimUIContextualMenu menu;
  view.GetList()->SetupContextMenu(&menu, NimUIPoint{});
  EXPECT_EQ((std::vector<std::string>{"Enabling", "Priority", "Manage...", "Selection"}), Titles(&menu));
  NimUIMenu* priority = menu.GetItem(1)->GetSubMenu();
  ASSERT_NE(nullptr, priority);
  EXPECT_EQ((std::vector<std::string>{"Low", "Medium", "High"}), Titles(priority));
  // Both selected hot folders have priority 100, so "High" carries the check mark.
  EXPECT_TRUE(priority->GetItem(2)->IsChecked());
  EXPECT_FALSE(priority->GetItem(1)->IsChecked());
  EXPECT_EQ((std::vector<std::string>{"New...", "Duplicate", "Remove", "Import..."}),
            Titles(menu.GetItem(2)->GetSubMenu()));
  // The menu holds one editor for each selected hot folder, here two, until a choice is made or
  // another menu is set up.
  EXPECT_EQ(2u, view.GetList()->GetMenuEditors().size());

  // One hot folder: the explore items leave out the fix and warning folders that are not its own.
  Select(view, {2});
  NimUIContextualMenu single;
  view.GetList()->SetupContextMenu(&single, NimUIPoint{});
  EXPECT_EQ((std::vector<std::string>{"Disable", "Priority", "Manage...", "Explore Folders", "Selection"}),
            Titles(&single));
  const std::vector<std::string> explore = Titles(single.GetItem(3)->GetSubMenu());
  EXPECT_EQ((std::vector<std::string>{"Input Folder", "Processed Documents On Success", "Processed Documents On Error",
                                      "Original Documents On Success", "Original Documents On Error",
                                      "Original Documents On Non-PDF", "Reports On Success", "Reports On Error",
                                      "Reports On Non-PDF"}),
            explore);

  // Choosing Edit hands the menu's editor to the new window; the others are released.
  view.GetList()->ExecuteContextMenu(GQXMUMainHotFolderView::kMenuEdit);
  // Only Gamma opens, so setting up the second menu has replaced the editors for Alpha and Beta
  // that the first one held.
  EXPECT_EQ((std::vector<std::string>{"Gamma"}), mWindows.opened);
  EXPECT_TRUE(view.GetList()->GetMenuEditors().empty());
  EXPECT_EQ(1, view.OpenWindowCount());
}

TEST_F(HotFolderViewTest, RemoveAsksFirstAndExportProposesASafeName) {
  GQXMUMainHotFolderView view;
  BuildPanes(view);
  Push({Definition("A:B*C")});
  view.StartObserving();
  Select(view, {0});

  // Escape answers the question with No, so the hot folder must still be there afterwards.
  NimUITestAnswerer::AnswerWithKey(kNimUIKeyEscape);
  view.RunCommand(24, false);
  EXPECT_EQ(1u, NimUITestAnswerer::GetLog().size());
  EXPECT_EQ(1, Tool().GetCount()) << "the question was answered No";

  // Cancelling ends the export after the file browser was asked, which is enough to read the
  // proposed name.
  NimUITestFileBrowserImp::ScriptCancel();
  view.RunCommand(23, false);
  ASSERT_EQ(1u, NimUITestFileBrowserImp::GetShown().size());
  const auto& request = NimUITestFileBrowserImp::GetShown()[0].request;
  EXPECT_EQ("Export Hot Folder", Utf8(request.title));
  // The colon and the star, which some file systems refuse, become underscores. Only the start is
  // compared, so an extension may follow.
  EXPECT_EQ(0u, Utf8(request.initialName).find("A_B_C"));
}

TEST_F(HotFolderViewTest, ImportOpensEditorsOrAddsAtOnce) {
  GQXMUMainHotFolderView view;
  BuildPanes(view);
  view.StartObserving();
  GQXMTExpandedHotfolder imported;
  imported.SetName(GString("Imported"));
  mWindows.toImport = {imported};

  // The wizard's answer decides the way: true opens an editor for each imported definition, false
  // adds the definitions without one.
  mWindows.openImported = true;
  view.ImportFiles({GPathName(GString("/nowhere/a.chf"))});
  EXPECT_EQ(1u, mWindows.wizardPaths);
  EXPECT_EQ((std::vector<std::string>{"Imported"}), mWindows.opened);
  EXPECT_EQ(0, view.OpenWindowCount()) << "imported editors are not listed as open windows";

  // Without the engine the direct add fails quietly: the list shows the engine's last state.
  mWindows.openImported = false;
  view.ImportFiles({GPathName(GString("/nowhere/b.chf"))});
  // Still the one editor from the first import; the second must not open another.
  EXPECT_EQ(1u, mWindows.opened.size());
  EXPECT_EQ(0, Tool().GetCount());
}

TEST_F(HotFolderViewTest, DeleteInTheListRemovesTheSelectionAfterAsking) {
  GQXMUMainHotFolderView view;
  BuildPanes(view);
  Push({Definition("A")});
  view.StartObserving();
  NimUIKeyRecord deleteKey;
  deleteKey.keyCode = 46;

  // Nothing selected: Remove is disabled, so Delete asks nothing.
  Select(view, {});
  // The list reports the key as handled even when Remove is disabled and nothing happens.
  EXPECT_TRUE(view.GetList()->HandleKey(deleteKey));
  EXPECT_TRUE(NimUITestAnswerer::GetLog().empty());

  Select(view, {0});
  NimUITestAnswerer::AnswerWithKey(kNimUIKeyEscape);
  EXPECT_TRUE(view.GetList()->HandleKey(deleteKey));
  ASSERT_EQ(1u, NimUITestAnswerer::GetLog().size()) << "the user is asked as Remove asks";
  EXPECT_EQ(1, Tool().GetCount()) << "the question was answered No";

  // The settings lock holds Remove back, and Delete with it.
  Commands().SetLocked(true);
  EXPECT_TRUE(view.GetList()->HandleKey(deleteKey));
  // No answer is scripted for this key press, and the log stays at the one question asked before.
  EXPECT_EQ(1u, NimUITestAnswerer::GetLog().size());
  Commands().SetLocked(false);
}

TEST_F(HotFolderViewTest, AnImportOnAWatchedInputFolderIsImportedInactiveOrLeftOutAsTheUserSays) {
  GQXMUMainHotFolderView view;
  BuildPanes(view);
  const GQXCDataExtended existing = Definition("Here");
  Push({existing});
  view.StartObserving();
  GQXMTExpandedHotfolder same;
  same.SetName(GString("Exported Here"));
  same.SetActive(true);
  // The name differs from the existing one; the shared input folder alone makes this a clash.
  same.SetInputFolderPath(existing.GetInputFolderPath());
  GQXMTExpandedHotfolder elsewhere;
  elsewhere.SetName(GString("Elsewhere"));
  elsewhere.SetActive(true);
  elsewhere.SetInputFolderPath(GPathName(GString::FromUTF8(mRoot->File("other/in").c_str())));
  // The clashing definition comes first, so the order checked below also shows that asking about
  // it does not move it behind the other.
  mWindows.toImport = {same, elsewhere};
  mWindows.openImported = true;

  // Enter takes the default: the clashing one comes in inactive, the other one as it was.
  NimUITestAnswerer::AnswerWithKey(kNimUIKeyReturn);
  view.ImportFiles({GPathName(GString("/nowhere/a.chf"))});
  ASSERT_EQ(1u, NimUITestAnswerer::GetLog().size()) << "only the clash is asked about";
  ASSERT_EQ((std::vector<std::string>{"Exported Here", "Elsewhere"}), mWindows.opened);
  EXPECT_FALSE(mWindows.EditorOf(0)->IsActive());
  EXPECT_TRUE(mWindows.EditorOf(1)->IsActive());

  // Escape leaves the clashing one out.
  NimUITestAnswerer::Clear();
  NimUITestAnswerer::AnswerWithKey(kNimUIKeyEscape);
  mWindows.toImport = {same};
  view.ImportFiles({GPathName(GString("/nowhere/b.chf"))});
  EXPECT_EQ(1u, NimUITestAnswerer::GetLog().size());
  // The two windows of the first import are still the only ones, so the definition left out opened
  // none.
  EXPECT_EQ(2u, mWindows.opened.size());

  // An inactive export and one beside a stopped hot folder are no clash.
  NimUITestAnswerer::Clear();
  same.SetActive(false);
  mWindows.toImport = {same};
  view.ImportFiles({GPathName(GString("/nowhere/c.chf"))});
  EXPECT_TRUE(NimUITestAnswerer::GetLog().empty());
  // The inactive definition opens its editor without a question, as the third window.
  EXPECT_EQ(3u, mWindows.opened.size());
}

TEST_F(HotFolderViewTest, TheStatusCellShowsAWordWhereItsImageIsMissing) {
  GQXMUMainHotFolderView view;
  BuildPanes(view);
  ImageRenderer renderer;
  // One cell pane serves all four values in turn, so each update must also undo what the value
  // before it showed.
  NimUIPane* cell = renderer.CreateCellPane(view.GetList());
  const struct {
    const char16_t* value;
    const char* word;
  } cases[] = {{u"OK", "Active"}, {u"Stop", "Stopped"}, {u"Error", "Error"}, {u"ErrorStop", "Error, stopped"}};
  for (const auto& c : cases) {
    NimUIPersistentStringModel model(c.value);
    renderer.UpdateCellPane(cell, &model, NimUICellState());
    // The cell keeps its image in sub pane 0 and its text in sub pane 1; the renderer and this
    // test both rely on that order.
    auto* image = dynamic_cast<NimUIPaneImage*>(cell->GetSubPane(0));
    auto* text = dynamic_cast<NimUIPaneStaticText*>(cell->GetSubPane(1));
    ASSERT_NE(nullptr, image);
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(c.word, Utf8(text->GetText())) << c.word;
    // The test's resources have no status images: the word stands in the image's place.
    EXPECT_EQ(image->GetImage() == nullptr, text->GetVisibleFlag()) << c.word;
    // Exactly one of the two may be visible, so a cell is never blank and never shows both.
    EXPECT_NE(image->GetVisibleFlag(), text->GetVisibleFlag()) << c.word;
  }
  // The pane was made by calling the renderer directly, so the test deletes it itself.
  delete cell;
}

TEST(HotFolderImageRendererTest, StatusValuesNameTheirImages) {
  EXPECT_EQ("StatusOK", ImageRenderer::ImageNameFor(u"OK"));
  EXPECT_EQ("StatusErrorStop", ImageRenderer::ImageNameFor(u"ErrorStop"));
  // An empty status falls back to the error image instead of producing a name that no image has.
  EXPECT_EQ("StatusError", ImageRenderer::ImageNameFor(u""));
}

}  // namespace
