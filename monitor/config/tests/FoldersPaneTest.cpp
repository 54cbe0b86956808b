// The Folders page: its two modes, the folder choosers, the relative folders and the basic setup.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "EditorUiTestSupport.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneCheckBox.h"
#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/control/NimUIPaneRadioButton.h"
#include "gui/control/NimUIPaneYesNo.h"
#include "gui/image/NimUIPaneImageMenuButton.h"
#include "gui/image/NimUIPaneImagePushButton.h"
#include "gui/layout/NimUICardLayout.h"
#include "gui/menu/NimUIMenuItem.h"
#include "gui/menu/NimUIPopupMenu.h"
#include "gui/splitview/NimUIPaneSplitView.h"
#include "gui/testing/NimUITestDialogImps.h"
#include "monitor/config/GQXMUEditorFolderFillWindow.h"
#include "monitor/config/GQXMUEditorFolderLessWindow.h"
#include "monitor/config/GQXMUEditorPaneFolders.h"
#include "monitor/hotfolders/GQXMTEditorErrorTool.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"
#include "monitor/widgets/GauImageMenuPushButton.h"

namespace {

using Editor = GQXMTHotFolderEditor;
using Pane = GQXMUEditorPaneFolders;

// Each test builds an editor from a definition and puts a Folders pane over it. It then works one
// side and reads the other: a click, a menu command or a typed path should reach mEditor, and a
// change made in the editor should show in the pane's menus and fields. Questions and folder
// choosers are answered from scripts, which have to be queued before the click that opens the
// window. The scripts are static state shared between tests, so they are emptied before and after
// each one.
class FoldersPaneTest : public EditorUiTest {
 protected:
  void SetUp() override {
    EditorUiTest::SetUp();
    NimUITestAnswerer::Clear();
    NimUITestFileBrowserImp::Reset();
  }
  void TearDown() override {
    NimUITestAnswerer::Clear();
    NimUITestFileBrowserImp::Reset();
    EditorUiTest::TearDown();
  }
  // Sets the warning/fix and the error behaviour together, so the pane opens with both custom or
  // with neither. A test that needs a mixture builds its own definition and calls Open directly.
  Pane* MakePane(bool custom) {
    GQXCDataExtended data = Definition("HF");
    data.SetWarningFixFoldersBehavior(custom ? GQXCDataExtended::kWarningFixUseCustom
                                             : GQXCDataExtended::kWarningFixUseSuccess);
    data.SetErrorFoldersBehavior(custom ? GQXCDataExtended::kErrorUseCustom : GQXCDataExtended::kErrorIsTemplate);
    return Open(data);
  }
  // The editor has to exist first because the pane keeps the raw pointer from mEditor.get().
  // Emptying the log last drops whatever the setup reported, so a later mLog.Take() returns just
  // what the test itself caused.
  Pane* Open(const GQXCDataExtended& data) {
    MakeEditor(data);
    auto* pane = new Pane(nullptr, mEditor.get(), mPaneRoot);
    Fill(pane);
    pane->StartObserving();
    mLog.Take();
    return pane;
  }
  // Hands the command straight to the menu button, as if the user had picked the item, without
  // opening the popup. The plain click on the same control goes through GetPushButton() instead.
  static void ChooseFromMenu(GauImageMenuPushButton* button, uint32_t command) {
    button->GetMenuButton()->MenuCommandChosen(command);
  }
  // Here item is the position in the menu counted from 0, not one of the Pane command values that
  // ChooseFromMenu takes.
  static bool MenuItemEnabled(GauImageMenuPushButton* button, int32_t item) {
    return button->GetMenuButton()->GetMenu()->GetItem(item)->IsEnabled();
  }
  // The kind follows the columns of the page: 0 is processed documents, 1 original documents and 2
  // reports.
  std::string FolderText(int group, int kind) { return Utf8(mEditor->GetFolderText(group, kind)); }
};

TEST_F(FoldersPaneTest, TheModeFollowsTheDefinitionWhenOpened) {
  Pane* simple = MakePane(false);
  EXPECT_EQ(Pane::eSimple, simple->GetMode());
  EXPECT_EQ(u"More Options...", simple->GetModeToggle()->GetText());
  // The mode value doubles as the index of the card that shows it, so the order of the cards and
  // the values of the enum have to stay in step.
  EXPECT_EQ(Pane::eSimple, simple->GetCards()->GetCurrentIndex());
  // The first pane goes before MakePane sets up the editor again, because it still holds the
  // pointer to the editor it was opened with.
  delete simple;
  Pane* advanced = MakePane(true);
  EXPECT_EQ(Pane::eAdvanced, advanced->GetMode());
  EXPECT_EQ(u"Less Options...", advanced->GetModeToggle()->GetText());
  // The Processed Documents column has no Non-PDF field in either view, nor a label without it;
  // the other columns have both.
  for (int view : {0, 1}) {
    EXPECT_EQ(nullptr, advanced->GetFolderControls(view, Editor::eNonPDF, 0).field);
    for (int kind = 0; kind < 3; ++kind) {
      std::vector<NimUIPane*> texts;
      // A label is not reachable through GetFolderControls, so the test collects the panes of kind
      // "text" in the column and looks for the title among them.
      advanced->GetView(view)->GetView(kind)->FindSubPanesOfKind(NimSys::FourCharCode("text"), texts);
      const bool labelled =
          std::any_of(texts.begin(), texts.end(), [](NimUIPane* text) { return text->GetText() == u"Non-PDF"; });
      // The expected value is worked out from the column: false for kind 0, true for kinds 1 and
      // 2.
      EXPECT_EQ(kind != 0, labelled) << "view " << view << ", column " << kind;
    }
  }
  // View 0 has a field for the warning folders and view 1 has none, in line with simple mode,
  // where warnings take the success folders.
  EXPECT_NE(nullptr, advanced->GetFolderControls(0, Editor::eWarning, 1).field);
  EXPECT_EQ(nullptr, advanced->GetFolderControls(1, Editor::eWarning, 1).field);
}

TEST_F(FoldersPaneTest, OpeningInSimpleModeKeepsCustomCriticalFailureFolders) {
  // This is the mixture MakePane cannot produce: warnings and fixes follow the success folders
  // while critical failures keep folders of their own.
  GQXCDataExtended data = Definition("HF");
  data.SetWarningFixFoldersBehavior(GQXCDataExtended::kWarningFixUseSuccess);
  data.SetErrorFoldersBehavior(GQXCDataExtended::kErrorUseCustom);
  Open(data);
  EXPECT_TRUE(mEditor->IsErrorFoldersCustom()) << "showing a mode changes nothing in the definition";
  // The flag alone would not show an overwritten path, so the folders are compared as well: had
  // the error folder been copied over the failure folder, both texts would be equal.
  EXPECT_NE(FolderText(Editor::eError, 0), FolderText(Editor::eFailure, 0));
}

TEST_F(FoldersPaneTest, SwitchingToSimpleAsksOnlyWhenFoldersWouldBeLost) {
  Pane* pane = MakePane(true);
  // The definition's folders all differ: the question comes, and No changes nothing.
  NimUITestAnswerer::AnswerWith([](NimUIWindow* window) {
    auto* dialog = dynamic_cast<GQXMUEditorFolderLessWindow*>(window);
    // A failed ASSERT leaves just this lambda, not the test around it. It keeps the next line from
    // using a null dialog.
    ASSERT_NE(nullptr, dialog);
    ClickOn(dialog->GetButtons()->GetNoButton());
  });
  ClickOn(pane->GetModeToggle());
  EXPECT_EQ(Pane::eAdvanced, pane->GetMode());
  EXPECT_TRUE(mEditor->IsWarningFixFoldersCustom());
  // An empty script proves that the question really came up and used the answer. An unchanged mode
  // would look the same if the click had done nothing.
  EXPECT_EQ(0u, NimUITestAnswerer::CountScripted());

  // Identical folders switch at once.
  for (int kind = 0; kind < 3; ++kind) {
    for (int group : {Editor::eNonCritFailure, Editor::eWarning, Editor::eFix}) {
      mEditor->SetFolderText(group, kind, mEditor->GetFolderText(Editor::eSuccess, kind), true);
    }
    mEditor->SetFolderText(Editor::eFailure, kind, mEditor->GetFolderText(Editor::eError, kind), true);
  }
  // No answer is queued for this click, since the switch is expected to go through without a
  // question.
  ClickOn(pane->GetModeToggle());
  EXPECT_EQ(Pane::eSimple, pane->GetMode());
  EXPECT_FALSE(mEditor->IsWarningFixFoldersCustom());
  EXPECT_FALSE(mEditor->IsErrorFoldersCustom());
  EXPECT_EQ(u"More Options...", pane->GetModeToggle()->GetText());

  // The way back to advanced needs no question either, as it adds choices and drops none. The
  // custom flag has to come back on with it.
  ClickOn(pane->GetModeToggle());
  EXPECT_EQ(Pane::eAdvanced, pane->GetMode());
  EXPECT_TRUE(mEditor->IsWarningFixFoldersCustom());
}

TEST_F(FoldersPaneTest, BrowsingBelowTheBaseFolderStoresTheFolderRelative) {
  Pane* pane = MakePane(true);
  // The three folders cover the cases for a base folder "hf": one below it, one elsewhere, and one
  // beside it whose name merely starts with the same letters.
  const std::string inside = Folder("hf/picked");
  const std::string outside = Folder("elsewhere");
  const std::string lookalike = Folder("hf2");
  NimUITestFileBrowserImp::ScriptChoice({U16(inside)});
  HitOn(pane->GetFolderControls(0, Editor::eWarning, 1).button->GetPushButton());
  // The part of the path up to the base folder is replaced by a dot, so "hf/picked" under the base
  // "hf" becomes "./picked". The next check makes sure the field shows the same text as the editor
  // stores.
  EXPECT_EQ("./picked", FolderText(Editor::eWarning, 1));
  EXPECT_EQ(u"./picked", pane->GetFolderControls(0, Editor::eWarning, 1).field->GetText());
  ASSERT_EQ(1u, NimUITestFileBrowserImp::GetShown().size());

  NimUITestFileBrowserImp::ScriptChoice({U16(outside)});
  // The same chooser is reached through the menu this time. A folder outside the base keeps its
  // full path and replaces the relative one stored before.
  ChooseFromMenu(pane->GetFolderControls(0, Editor::eWarning, 1).button, Pane::eBrowseOrChange);
  EXPECT_EQ(outside, FolderText(Editor::eWarning, 1));

  // A sibling whose name only begins like the base folder is not inside it.
  NimUITestFileBrowserImp::ScriptChoice({U16(lookalike)});
  HitOn(pane->GetFolderControls(0, Editor::eSuccess, 0).button->GetPushButton());
  // The comparison with the base has to end at a path separator. A plain prefix test would accept
  // "hf2" for "hf" and store a relative path that leads to a different folder.
  EXPECT_EQ(lookalike, FolderText(Editor::eSuccess, 0));

  // A cancelled chooser changes nothing.
  mLog.Take();
  NimUITestFileBrowserImp::ScriptCancel();
  HitOn(pane->GetFolderControls(0, Editor::eSuccess, 0).button->GetPushButton());
  EXPECT_TRUE(mLog.Take().empty());
}

TEST_F(FoldersPaneTest, TheMenusOfferWhatTheFoldersAllow) {
  Pane* pane = MakePane(true);
  GauImageMenuPushButton* base = pane->GetBaseButton();
  // Going by how their states change below, item 1 of the base menu needs at least one relative
  // folder, and item 2 needs a folder that can still be made relative.
  EXPECT_TRUE(MenuItemEnabled(base, 0));
  EXPECT_FALSE(MenuItemEnabled(base, 1)) << "no folder is relative yet";
  EXPECT_TRUE(MenuItemEnabled(base, 2));

  // Sent to the base button, the command reaches the input folder as well as the outcome folders.
  // With nothing absolute left, item 2 goes off while item 1 comes on.
  ChooseFromMenu(base, Pane::eMakeRelative);
  EXPECT_TRUE(mEditor->IsFolderRelative(Editor::eSuccess, 0));
  EXPECT_TRUE(mEditor->IsInputFolderRelative());
  EXPECT_TRUE(MenuItemEnabled(base, 1));
  EXPECT_FALSE(MenuItemEnabled(base, 2));
  GauImageMenuPushButton* folder = pane->GetFolderControls(0, Editor::eError, 2).button;
  // A single folder has one menu item for both directions, and its title tells which one applies.
  // The text is therefore read again after the command.
  EXPECT_EQ(u"Make subfolder absolute", folder->GetMenuButton()->GetMenu()->GetItem(1)->GetText());
  ChooseFromMenu(folder, Pane::eMakeAbsolute);
  EXPECT_FALSE(mEditor->IsFolderRelative(Editor::eError, 2));
  EXPECT_EQ(u"Make subfolder relative to the base folder", folder->GetMenuButton()->GetMenu()->GetItem(1)->GetText());

  // Without a base folder nothing can be made relative.
  mEditor->SetBaseFolder(GPathName());
  // One folder is absolute again after the step above, so item 2 would have something to work on.
  // The empty base folder is what turns it off.
  EXPECT_FALSE(MenuItemEnabled(base, 2));
}

TEST_F(FoldersPaneTest, TypedFoldersAreStoredWhenCommittedAndTheClearButtonEmptiesThem) {
  Pane* pane = MakePane(true);
  NimUIPaneDataEntry* field = pane->GetFolderControls(0, Editor::eFix, 2).field;
  field->TakeFocus();
  field->SetText(u"./typed");
  // TypeInto adds to the text that SetText left, which gives "./typedx". ValueAccepted then
  // commits it, and the leading "./" makes the editor treat the folder as relative.
  TypeInto(field, u"x");
  field->ValueAccepted();
  EXPECT_EQ("./typedx", FolderText(Editor::eFix, 2));
  EXPECT_TRUE(mEditor->IsFolderRelative(Editor::eFix, 2));
  // The clear button writes through to the editor at once, with no ValueAccepted as typing needs.
  HitOn(pane->GetFolderControls(0, Editor::eFix, 2).clear);
  EXPECT_EQ("", FolderText(Editor::eFix, 2));
  HitOn(pane->GetInputControls().clear);
  EXPECT_EQ("", Utf8(mEditor->GetInputFolderText()));
}

TEST_F(FoldersPaneTest, BasicSetupSetsTwentyFoldersForAllAndEightForTheMinimalSet) {
  // The counts are one higher than in the test's name because the input folder is in the list too.
  // Seven outcome groups with three kinds make 21, less the processed Non-PDF folder makes 20,
  // plus the input folder makes 21. The minimal set has 8 and the input folder, so 9.
  struct Case {
    bool custom;
    bool pickAll;
    int mode;
    int folders;
  };
  // Each case starts in the mode opposite to the one it should end in, so the setup has to switch
  // the page as well as fill in the folders.
  for (const Case& c : {Case{false, true, Pane::eAdvanced, 21}, Case{true, false, Pane::eSimple, 9}}) {
    SCOPED_TRACE(c.pickAll ? "all" : "minimal");
    Pane* pane = MakePane(c.custom);
    const std::string base = Root() + "/new base";
    NimUITestFileBrowserImp::ScriptChoice({U16(Folder("new base"))});
    // Capturing c by reference works because the lambda runs during the click below, inside the
    // same pass of the loop. Its browse button uses up the folder choice queued just before.
    NimUITestAnswerer::AnswerWith([&c](NimUIWindow* window) {
      auto* dialog = dynamic_cast<GQXMUEditorFolderFillWindow*>(window);
      ASSERT_NE(nullptr, dialog);
      HitOn(dialog->GetBrowseButton());
      ClickOn(c.pickAll ? dialog->GetAllButton() : dialog->GetMinimalButton());
      ClickOn(dialog->GetButtons()->GetYesButton());
    });
    ClickOn(pane->GetBasicSetupButton());
    EXPECT_EQ(c.mode, pane->GetMode());
    EXPECT_EQ(base, Utf8(mEditor->GetBaseFolder().GetNativePath()));
    EXPECT_EQ("./Input Folder", Utf8(mEditor->GetInputFolderText()));
    EXPECT_EQ("./Processed Docs on Success", FolderText(Editor::eSuccess, 0));
    EXPECT_EQ("./Non-PDF Error Logs", FolderText(Editor::eNonPDF, 2));
    if (c.pickAll) {
      EXPECT_EQ("./Reports on Critical Failure", FolderText(Editor::eFailure, 2));
      EXPECT_EQ("./Original Docs on Non-Critical Failure", FolderText(Editor::eNonCritFailure, 1));
    } else {
      EXPECT_EQ("./Processed Docs on Success", FolderText(Editor::eWarning, 0)) << "simple mode follows success";
      // In the minimal set the critical failure reports share the error folder, just as the
      // warning folder above shares the success one.
      EXPECT_EQ("./Reports on Error", FolderText(Editor::eFailure, 2));
    }
    EXPECT_EQ(c.folders, mEditor->GetFoldersToCreate().Count());
    // The list holds full paths although the editor stores the folders relative, and the input
    // folder is its first entry.
    EXPECT_EQ(base + "/Input Folder", Utf8(mEditor->GetFoldersToCreate()[0].GetNativePath()));
    EXPECT_EQ(u"./Input Folder", pane->GetInputField()->GetText());
    // Removes the pane before the next pass calls MakeEditor, since the pane works on the editor
    // of this pass.
    delete pane;
  }
}

}  // namespace

namespace {

// Switches to simple mode, agreeing to lose the advanced folders.
void ChooseSimpleMode(Pane* pane) {
  // The queued answer presumes that the question comes, so this fits just a pane in advanced mode
  // whose folders differ. Otherwise the answer would stay queued for the next window.
  NimUITestAnswerer::AnswerWith([](NimUIWindow* window) {
    ClickOn(dynamic_cast<GQXMUEditorFolderLessWindow*>(window)->GetButtons()->GetYesButton());
  });
  ClickOn(pane->GetModeToggle());
}

TEST_F(FoldersPaneTest, TheColumnsStandSideBySideAndTheInputRowEndsWhereTheOriginalColumnEnds) {
  Pane* pane = MakePane(true);
  // Frames are compared below, so the window gets a definite size and the layout is run by hand
  // before anything is read.
  mWindow->SetContentSize(1600, 900);
  mPaneRoot->Layout();
  // Advanced has to come first: the pane opens in that mode, and ChooseSimpleMode switches in one
  // direction.
  for (int mode : {Pane::eAdvanced, Pane::eSimple}) {
    if (mode == Pane::eSimple) ChooseSimpleMode(pane);
    NimUIPaneSplitView* view = pane->GetView(pane->GetMode());
    // The three columns stand side by side: Processed, Original, Reports.
    EXPECT_EQ(NimUIPaneSplitView::kSideBySide, view->GetOrientation());
    ASSERT_EQ(3, view->CountViews());
    // The added 1 lets the columns touch: a right edge of 500 next to a left edge of 500 passes,
    // while 501 next to 500 is an overlap and fails.
    EXPECT_LT(view->GetView(0)->GetFrame().right, view->GetView(1)->GetFrame().left + 1);
    EXPECT_EQ(view->GetView(0)->GetFrame().top, view->GetView(2)->GetFrame().top);
    // The right edge of the second column, measured from the left of the split view: two column
    // widths and the one divider between them. Widths of 500 and 500 with a divider of 6 would
    // give 1006.
    const int32_t edge = view->GetViewSize(0) + view->GetViewSize(1) + view->GetDividerWidth();
    const NimUIRect field = pane->GetInputField()->GetFrame();
    const NimUIRect clear = pane->GetInputControls().clear->GetFrame();
    EXPECT_EQ(view->GetFrame().left, field.left);
    // The field, then the buttons (as wide as their titles without their image files), the
    // clear button last at the column's edge.
    EXPECT_EQ(view->GetFrame().left + edge, clear.right);
    EXPECT_LT(field.left, field.right);
    EXPECT_GE(clear.left, field.right);
  }
}

}  // namespace
