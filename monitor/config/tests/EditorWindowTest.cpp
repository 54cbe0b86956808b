// The hot folder editor window: its pages, title, help area and the ways it closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "EditorUiTestSupport.h"
#include "base/signal/GLibrarySignals.h"
#include "colour/panes/GovColorManagementCategoryPane.h"
#include "colour/panes/GovColorManagementPane.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "gui/splitview/NimUIPaneSplitView.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneCheckBox.h"
#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/control/NimUIPaneEditText.h"
#include "gui/control/NimUIPanePopup.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/control/NimUIPaneYesNo.h"
#include "gui/model/NimUITreePath.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/model/NimUITreeSelection.h"
#include "gui/testing/NimUITestChoiceImps.h"
#include "gui/testing/NimUITestDialogImps.h"
#include "gui/testing/NimUITestImps.h"
#include "gui/window/NimUIWindowList.h"
#include "monitor/config/GQXMUEditorCreateWindow.h"
#include "monitor/config/GQXMUEditorPaneColor.h"
#include "monitor/config/GQXMUEditorPaneGeneral.h"
#include "monitor/config/GQXMUEditorWindow.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"
#include "monitor/shell/GQXMUEditorWindowListener.h"
#include "monitor/widgets/GauAlertWindow.h"
#include "monitor/widgets/GauTree.h"

namespace {

namespace fs = std::filesystem;
using Editor = GQXMTHotFolderEditor;

// Stands in for the owner of the editor window and notes how each edit ended: mode 0 when the hot
// folder is submitted, mode 1 when the edit is given up. The two vectors grow together, one entry
// per call.
class RecordingListener : public EditorWindowListener {
 public:
  void EditorWindowDone(GQXMUEditorWindow*, GQXMTHotFolderEditor* editor, int mode, GString& error) override {
    modes.push_back(mode);
    names.push_back(Utf8(editor->GetName()));
    // Only a submission can be refused. A text in error keeps the window from closing by itself,
    // while an empty failure leaves error as it came and the submission goes through.
    if (mode == 0 && !failure.IsEmpty()) error = failure;
  }
  std::vector<int> modes;
  std::vector<std::string> names;
  GString failure;
};

class EditorWindowTest : public EditorUiTest {
 protected:
  void SetUp() override {
    EditorUiTest::SetUp();
    NimUITestAnswerer::Clear();
  }
  void TearDown() override {
    NimUITestAnswerer::Clear();
    EditorUiTest::TearDown();
  }
  // Opens the editor window next to the fixture's own mWindow. The editor made here is separate
  // from mEditor and is handed to the window; mEditorView lets a test change the data behind the
  // window's back while it is open.
  GQXMUEditorWindow* Open(const GQXCDataExtended& data) {
    auto* editor = new Editor(data, Editor::TakeSerial());
    mEditorView = editor;
    mEditorWindow = new GQXMUEditorWindow(&mListener, editor);
    mEditorWindow->Show();
    return mEditorWindow;
  }
  bool IsOpen() const {
    for (size_t i = 0; i < NimUIWindowList::CountWindows(); ++i) {
      // The pointer is compared with the listed windows before it is used, so a window that has
      // closed is not touched through it.
      if (NimUIWindowList::GetWindowAt(i) == mEditorWindow && mEditorWindow->IsVisible()) return true;
    }
    return false;
  }
  RecordingListener mListener;
  GQXMUEditorWindow* mEditorWindow = nullptr;
  Editor* mEditorView = nullptr;
};

TEST_F(EditorWindowTest, ThePagesComeInTheirOrderAndTheFirstOneObserves) {
  GQXMUEditorWindow* window = Open(Definition("Invoices"));
  EXPECT_EQ(u"Quarrix Server Hot Folder Editor - Invoices", window->GetTitle());
  std::vector<std::string> titles;
  for (GQXMUEditorPane* pane : window->GetPanes()) titles.push_back(Utf8(pane->GetTitle()));
  EXPECT_EQ((std::vector<std::string>{"General", "Folders", "Processing", "Action Lists and PDF Profile", "Vouched PDF",
                                      "Color Management", "Fonts", "E-mail Notification", "Summary"}),
            titles);
  EXPECT_EQ(0, window->GetCurrentCard());
  // A page observes the editor only while it is shown, so the first page does from the start and
  // the second does not yet.
  EXPECT_TRUE(window->GetPanes()[0]->IsObserving());
  EXPECT_FALSE(window->GetPanes()[1]->IsObserving());
  EXPECT_EQ(
      u"In this category you can enter a name for your hot folder and supply a description. It also provides "
      u"options for enabling the hot folder and setting the priority level.",
      window->GetHelpText()->GetText());
}

TEST_F(EditorWindowTest, TheTreeStandsLeftOfThePageAndShowsItsTitlesWhole) {
  GQXMUEditorWindow* window = Open(Definition("Invoices"));
  NimUIPaneSplitView* split = window->GetSplitView();
  EXPECT_EQ(NimUIPaneSplitView::kSideBySide, split->GetOrientation());
  ASSERT_EQ(2, split->CountViews());
  const NimUIRect tree = split->GetView(0)->GetFrame();
  const NimUIRect page = split->GetView(1)->GetFrame();
  EXPECT_LE(tree.right, page.left);
  EXPECT_EQ(tree.top, page.top);
  EXPECT_GE(split->GetViewSize(0), 100);
  // The tree's share must also hold the widest title, so the fixed minimum of 100 alone would not
  // do.
  EXPECT_GE(split->GetViewSize(0), window->GetNavigationTree()->GetPreferredColumnWidth(0));
}

TEST_F(EditorWindowTest, RenamingTheHotFolderRetitlesTheWindowAtOnce) {
  GQXMUEditorWindow* window = Open(Definition("HF"));
  auto* general = dynamic_cast<GQXMUEditorPaneGeneral*>(window->GetPanes()[0]);
  general->GetNameField()->TakeFocus();
  // The text is typed but not committed, so the new title shows that the editor is told while the
  // user types. The field holds "HF", and the "2" is added at its end.
  TypeInto(general->GetNameField(), u"2");
  EXPECT_EQ(u"Quarrix Server Hot Folder Editor - HF2", window->GetTitle());
}

TEST_F(EditorWindowTest, OnlyTheShownPageObservesAndCatchesUpWhenShownAgain) {
  GQXMUEditorWindow* window = Open(Definition("HF"));
  NimUITreeSelection* selection = window->GetNavigationTree()->GetSelection();
  // The old row is deselected first, so that the new path is the only selection. Paths count from
  // zero: {5} is the sixth page, Color Management.
  selection->Clear();
  selection->SetSelected(NimUITreePath{5}, true);
  EXPECT_EQ(5, window->GetCurrentCard());
  auto* general = dynamic_cast<GQXMUEditorPaneGeneral*>(window->GetPanes()[0]);
  auto* colour = dynamic_cast<GQXMUEditorPaneColor*>(window->GetPanes()[5]);
  EXPECT_FALSE(general->IsObserving());
  EXPECT_TRUE(colour->IsObserving());
  EXPECT_EQ(0u, window->GetHelpText()->GetText().find(u"A color management system"));

  // The override switch governs the settings pane.
  EXPECT_TRUE(colour->GetOverrideBox()->IsChecked());
  EXPECT_TRUE(colour->GetSettingsPane()->IsEnabled());
  // The definition comes with the override on, so switching it off in the editor must reach the
  // shown page and disable its settings.
  mEditorView->SetOverrideGeneralColorSettings(false);
  EXPECT_FALSE(colour->GetSettingsPane()->IsEnabled());

  // A change in the settings pane goes to the editor and leaves the override as it is.
  mEditorView->SetOverrideGeneralColorSettings(true);
  // The intent can be chosen once colour management is on; the pane shows that at the next tick.
  mEditorView->SetColorManagementEnabled(920152, 1);
  GovColorManagementPane* settings = colour->GetSettingsPane();
  // The settings pane does not follow the editor at once but marks itself for a refresh. The
  // repeater signal below plays the tick that carries it out; without it the intent popup would
  // still show the earlier state.
  EXPECT_TRUE(settings->IsRefreshPending());
  GSendRepeaterSignal();
  // The pane for other objects need not exist, in which case the first category takes its place.
  GovColorManagementCategoryPane* other =
      settings->GetOtherObjectsPane() != nullptr ? settings->GetOtherObjectsPane() : settings->GetFirstCategoryPane();
  NimUIPanePopup* intent = other->GetIntentPopup();
  const std::vector<std::u16string> intents = intent->GetItems();
  // The item is looked up by its title, not by a fixed position. The assertion stops the test when
  // it is missing, before the iterator is turned into an index.
  const auto saturation = std::find(intents.begin(), intents.end(), u"Saturation");
  ASSERT_NE(intents.end(), saturation);
  dynamic_cast<NimUITestPopupImp*>(intent->GetImp())->UserChoose(static_cast<int32_t>(saturation - intents.begin()));
  // The choice must have gone from the popup into the editor, under the same number that was
  // switched on above.
  EXPECT_EQ(2, mEditorView->GetRenderingIntentIndex(920152));
  EXPECT_TRUE(colour->GetOverrideBox()->IsChecked());

  // General is hidden and does not observe, so its field keeps "HF" through this change. It takes
  // the new name only when its row is selected again.
  mEditorView->SetName(GString("Changed meanwhile"));
  EXPECT_EQ(u"HF", general->GetNameField()->GetText());
  selection->Clear();
  selection->SetSelected(NimUITreePath{0}, true);
  EXPECT_EQ(u"Changed meanwhile", general->GetNameField()->GetText());
  EXPECT_FALSE(colour->IsObserving());
}

TEST_F(EditorWindowTest, HidingAndShowingTheHelpChangesTheHeightBy105) {
  GQXMUEditorWindow* window = Open(Definition("HF"));
  int32_t width = 0;
  int32_t height = 0;
  window->GetContentSize(&width, &height);
  // The window fits a 1280 x 800 screen: one taller with its help starts with the help hidden.
  EXPECT_LE(width, 1280);
  EXPECT_LE(height, 760);
  // The measurement has to start with the help shown. If the window opened without it, the help is
  // shown first and the height is read again, so that height always includes it.
  if (!window->GetHelpText()->GetVisibleFlag()) {
    EXPECT_EQ(u"Show Help", window->GetHelpButton()->GetText());
    ClickOn(window->GetHelpButton());
    window->GetContentSize(&width, &height);
  }
  ClickOn(window->GetHelpButton());
  int32_t hiddenWidth = 0;
  int32_t hiddenHeight = 0;
  window->GetContentSize(&hiddenWidth, &hiddenHeight);
  // With a height of 700, hiding the help must give 595, and showing it again must lead back to
  // 700 exactly.
  EXPECT_EQ(height - 105, hiddenHeight);
  EXPECT_EQ(u"Show Help", window->GetHelpButton()->GetText());
  EXPECT_FALSE(window->GetHelpText()->GetVisibleFlag());
  window->GetHelpButton()->DoHitAction(NimUIHitRecord{});
  // The variables are used again here and now hold the size with the help shown.
  window->GetContentSize(&hiddenWidth, &hiddenHeight);
  EXPECT_EQ(height, hiddenHeight);
  EXPECT_EQ(u"Hide Help", window->GetHelpButton()->GetText());
}

TEST_F(EditorWindowTest, CancelNeverAsksAboutFolders) {
  GQXCDataExtended data = Definition("HF");
  // This folder is never created, so there is something to ask about; pressing OK in this state
  // would bring up the question.
  data.SetFolderPath(0, Path(Root() + "/missing/one"));
  GQXMUEditorWindow* window = Open(data);
  // A bait: a dialog would use up this entry, so finding it still queued afterwards proves that
  // none came up.
  NimUITestAnswerer::AnswerWithButton(0);
  window->GetButtons()->GetNoButton()->DoHitAction(NimUIHitRecord{});
  EXPECT_EQ(std::vector<int>{1}, mListener.modes);
  EXPECT_EQ(1u, NimUITestAnswerer::CountScripted()) << "no dialog was shown";
  EXPECT_FALSE(IsOpen());
}

TEST_F(EditorWindowTest, OkWithMissingFoldersAndGoOnSubmitsWithoutCreatingThem) {
  GQXCDataExtended data = Definition("HF");
  const std::string one = Root() + "/missing/one";
  const std::string two = Root() + "/missing/two";
  // Both paths replace folders that Definition had created, and nothing creates these two.
  data.SetFolderPath(0, Path(one));
  data.SetFolderPath(1, Path(two));
  GQXMUEditorWindow* window = Open(data);
  NimUITestAnswerer::AnswerWith([](NimUIWindow* dialog) {
    auto* question = dynamic_cast<GQXMUEditorCreateWindow*>(dialog);
    ASSERT_NE(nullptr, question);
    ClickOn(question->GetButtons()->GetNoButton());
  });
  // The question is asked and answered inside this call, so the listener has its entry when it
  // returns.
  window->GetButtons()->GetYesButton()->DoHitAction(NimUIHitRecord{});
  // No in the question refuses only the creation, not the submission, so the edit still ends with
  // mode 0.
  EXPECT_EQ(std::vector<int>{0}, mListener.modes);
  EXPECT_FALSE(fs::exists(one));
  EXPECT_FALSE(fs::exists(two));
  EXPECT_FALSE(IsOpen());
}

TEST_F(EditorWindowTest, OkWithMissingFoldersAndCreateMakesThem) {
  GQXCDataExtended data = Definition("HF");
  const std::string one = Root() + "/missing/one";
  data.SetFolderPath(0, Path(one));
  GQXMUEditorWindow* window = Open(data);
  NimUITestAnswerer::AnswerWith([](NimUIWindow* dialog) {
    ClickOn(dynamic_cast<GQXMUEditorCreateWindow*>(dialog)->GetButtons()->GetYesButton());
  });
  window->GetButtons()->GetYesButton()->DoHitAction(NimUIHitRecord{});
  // The parent folder "missing" does not exist either, so the whole path has to be created, not
  // just its last part.
  EXPECT_TRUE(fs::is_directory(one));
  EXPECT_EQ(std::vector<int>{0}, mListener.modes);
}

TEST_F(EditorWindowTest, ARefusedSubmissionKeepsTheWindowOpenUnlessTheUserGivesUp) {
  GQXMUEditorWindow* window = Open(Definition("HF"));
  // The failure stays set for the whole test, so the second OK below is refused as well.
  mListener.failure = GString("Failed to add or update the hot folder");
  std::u16string shown;
  // This entry only reads the alert's title and leaves it open; the Return key queued next is what
  // answers it.
  NimUITestAnswerer::AnswerWith([&shown](NimUIWindow* dialog) {
    if (auto* alert = dynamic_cast<GauAlertWindow*>(dialog)) shown = alert->GetTitle();
  });
  NimUITestAnswerer::AnswerWithKey(kNimUIKeyReturn);
  window->GetButtons()->GetYesButton()->DoHitAction(NimUIHitRecord{});
  EXPECT_EQ(u"Failed to submit hot folder", shown);
  EXPECT_EQ(std::vector<int>{0}, mListener.modes);
  EXPECT_TRUE(IsOpen()) << "Return To Editor";

  // This button gives the edit up. The second OK therefore reports 0 again and then 1, which
  // together with the first refusal makes 0, 0, 1.
  NimUITestAnswerer::AnswerWithButton(NimSys::FourCharCode("no  "));
  window->GetButtons()->GetYesButton()->DoHitAction(NimUIHitRecord{});
  EXPECT_EQ((std::vector<int>{0, 0, 1}), mListener.modes);
  EXPECT_FALSE(IsOpen());
}

TEST_F(EditorWindowTest, TheCloseBoxGivesTheEditUp) {
  GQXMUEditorWindow* window = Open(Definition("HF"));
  // Nothing has been changed, so the window closes without a question and no answer is queued.
  EXPECT_TRUE(window->AttemptClose());
  EXPECT_EQ(std::vector<int>{1}, mListener.modes);
}

// A changed hot folder is not given up on one key: Escape, Cancel and the close box ask first, and
// only the explicit choice loses the work (Escape or Enter in the question return to the editor).
TEST_F(EditorWindowTest, GivingUpAChangedHotFolderAsksFirst) {
  GQXMUEditorWindow* window = Open(Definition("HF"));
  mEditorView->SetName(GString("Roadworks"));
  std::vector<std::u16string> asked;
  // Queued before each answer below, it collects the titles of the alerts, so the count at the end
  // shows that each of the three ways out asked.
  const auto record = [&asked](NimUIWindow* dialog) {
    if (auto* alert = dynamic_cast<GauAlertWindow*>(dialog)) asked.push_back(alert->GetTitle());
  };

  NimUITestAnswerer::AnswerWith(record);
  NimUITestAnswerer::AnswerWithKey(kNimUIKeyEscape);
  NimUIKeyRecord escape;
  escape.keyCode = kNimUIKeyEscape;
  // The key counts as handled although the window stays open: the second Escape, queued above,
  // answered the question with a return to the editor.
  EXPECT_TRUE(window->HandleKey(escape));
  EXPECT_TRUE(IsOpen());

  NimUITestAnswerer::AnswerWith(record);
  NimUITestAnswerer::AnswerWithKey(kNimUIKeyReturn);
  // False tells the caller that the close was turned down.
  EXPECT_FALSE(window->AttemptClose());
  EXPECT_TRUE(IsOpen());

  NimUITestAnswerer::AnswerWith(record);
  NimUITestAnswerer::AnswerWithButton(NimSys::FourCharCode("yesa"));
  window->GetButtons()->GetNoButton()->DoHitAction(NimUIHitRecord{});
  EXPECT_EQ((std::vector<std::u16string>(3, u"Unsaved Changes")), asked);
  // The two attempts that went back to the editor were not reported; only the real end of the edit
  // was.
  EXPECT_EQ(std::vector<int>{1}, mListener.modes);
  EXPECT_FALSE(IsOpen());
}

}  // namespace

TEST_F(EditorWindowTest, OnAScreenTooSmallForItEveryPageStaysInTheWindowAndScrollsToAllItHolds) {
  // A screen smaller than the editor asks for: the window is cut to it.
  NimUITestScreenImp::SetMonitors({NimUIRect{0, 0, 480, 640}}, NimUIRect{0, 0, 480, 640});
  // The window is cut to the screen when it is made, so the small screen has to be set first. The
  // rectangle runs top, left, bottom, right: 480 high and 640 wide.
  GQXMUEditorWindow* window = Open(Definition("Invoices"));
  NimUIPane* root = window->GetRootPane();
  EXPECT_LE(root->GetFrame().Width(), 640);
  EXPECT_LE(root->GetFrame().Height(), 480);
  const std::vector<GQXMUEditorPane*> pages = window->GetCardPanes();
  for (size_t card = 0; card < pages.size(); ++card) {
    // Each page is brought to the front before it is measured, so that the check sees it as the
    // user would.
    window->SelectCard(static_cast<int32_t>(card));
    GQXMUEditorPane* page = pages[card];
    SCOPED_TRACE(Utf8(page->GetTitle()));
    // The page lies in the window; what it holds lies in its image, which scrolls.
    EXPECT_LE(page->GetPortFrame().right, root->GetFrame().Width());
    EXPECT_LE(page->GetPortFrame().bottom, root->GetFrame().Height());
    // The image is the page's whole scrollable area and may be larger than its port. A control
    // beyond the image could not be reached by scrolling.
    const NimUIRect& image = page->GetImageRect();
    for (int32_t index = 0; index < page->CountSubPanes(); ++index) {
      NimUIPane* control = page->GetSubPane(index);
      // Hidden controls are left out, since the user cannot see them and their frames need not
      // fit.
      if (!control->GetVisibleFlag()) continue;
      EXPECT_LE(control->GetFrame().right, image.Width()) << index;
      EXPECT_LE(control->GetFrame().bottom, image.Height()) << index;
    }
  }
  // The screens are set through static calls and not held by the fixture, so they are put back for
  // the tests that follow.
  NimUITestScreenImp::Reset();
}
