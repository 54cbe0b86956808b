// The Action Lists and PDF Profile page: the list and its buttons, the profile, and the chooser.
#include <gtest/gtest.h>

#include <cstdio>

#include "EditorUiTestSupport.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/control/NimUIPaneEditText.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/image/NimUIPaneImagePushButton.h"
#include "gui/testing/NimUITestDialogImps.h"
#include "monitor/config/GQXMUEditorPaneMutators.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"
#include "gui/model/NimUIStringListModel.h"
#include "monitor/widgets/GauListBox.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "platform/profilelib/CQMLibrary.h"
#include "platform/profilelib/CQMLibraryTest.h"

namespace {

using Pane = GQXMUEditorPaneMutators;

// Builds the path of one of the sample action lists in the build's resources. The caller wraps it
// in Path for the editor, or in U16 for the scripted file chooser.
std::string ActionList(const std::string& name) { return std::string(QX_RESOURCES_DIR) + "/Action Lists/" + name; }
std::string Profile(const std::string& name) { return std::string(QX_RESOURCES_DIR) + "/PDF Profiles/" + name; }

// Puts a mutators pane on a live editor, so a test can click in the pane and read the result from
// the editor, or change the editor and read the pane.
class MutatorsPaneTest : public EditorUiTest {
 protected:
  void SetUp() override {
    EditorUiTest::SetUp();
    // The file chooser's script and its record of shown choosers are static, so without a reset on
    // both sides they would leak from one test into the next.
    NimUITestFileBrowserImp::Reset();
  }
  void TearDown() override {
    NimUITestFileBrowserImp::Reset();
    EditorUiTest::TearDown();
  }
  // The count must lie between 0 and 3, because it indexes the three names below.
  Pane* Open(int lists) {
    GQXCDataExtended data = Definition("HF");
    MakeEditor(data);
    if (lists > 0) {
      GTable<GPathName> paths;
      const char* const names[] = {"Clean for print.qxactions", "Convert to PDF 1.4.qxactions",
                                   "Remove JavaScript.qxactions"};
      for (int i = 0; i < lists; ++i) paths.Append(Path(ActionList(names[i])));
      mEditor->AddActionLists(paths);
    }
    // The lists are in the editor before the pane exists, so their rows come from the first fill
    // and not from an event.
    auto* pane = new Pane(nullptr, mEditor.get(), mPaneRoot);
    Fill(pane);
    pane->StartObserving();
    // Events raised while setting up are dropped here, so a later look at the log sees only what
    // the test itself caused.
    mLog.Take();
    return pane;
  }
  // Up, Down and Remove enabled.
  static std::vector<bool> States(Pane* pane) {
    // The order of the three values is the one the expectations use: {false, true, true} means
    // that only Up is disabled.
    return {pane->GetUpButton()->IsEnabled(), pane->GetDownButton()->IsEnabled(),
            pane->GetRemoveListButton()->IsEnabled()};
  }
};

TEST_F(MutatorsPaneTest, TheButtonsFollowTheSelectedActionList) {
  Pane* pane = Open(3);
  EXPECT_EQ(3, pane->GetActionList()->GetModel()->GetSize());
  // Clearing first makes the next selection a change, whatever row was selected before.
  pane->GetActionList()->ClearSelection();
  pane->GetActionList()->SelectIndex(0);
  EXPECT_EQ(0, mEditor->GetActionListSelection());
  EXPECT_EQ((std::vector<bool>{false, true, true}), States(pane));
  pane->GetActionList()->ClearSelection();
  pane->GetActionList()->SelectIndex(2);
  EXPECT_EQ((std::vector<bool>{true, false, true}), States(pane));
  EXPECT_TRUE(pane->GetListAuthor()->GetVisibleFlag());
  // A find result of 0 means the text starts with the prefix; the name after it is left open.
  EXPECT_EQ(0u, pane->GetListAuthor()->GetText().find(u"Created by: "));

  HitOn(pane->GetUpButton());
  // The list at index 2 moves to 1 and the selection travels with it. In the middle of three it
  // can go both ways.
  EXPECT_EQ(1, mEditor->GetActionListSelection());
  EXPECT_EQ((std::vector<bool>{true, true, true}), States(pane));
  EXPECT_EQ(1, pane->GetActionList()->GetSelectedIndex());
}

TEST_F(MutatorsPaneTest, RemovingTheLastActionListShowsThatNoneIsSelected) {
  Pane* pane = Open(1);
  pane->GetActionList()->SelectIndex(0);
  // A single list is first and last at once, so it can be removed but not moved.
  EXPECT_EQ((std::vector<bool>{false, false, true}), States(pane));
  HitOn(pane->GetRemoveListButton());
  EXPECT_EQ(0, mEditor->GetActionListCount());
  EXPECT_EQ(u"No Action List selected", pane->GetListDescription()->GetText());
  EXPECT_FALSE(pane->GetListAuthor()->GetVisibleFlag());
  EXPECT_FALSE(pane->GetListLocation()->GetVisibleFlag());
  EXPECT_EQ((std::vector<bool>{false, false, false}), States(pane));
  EXPECT_TRUE(pane->GetAddListButton()->IsEnabled());
}

TEST_F(MutatorsPaneTest, AddingGoesThroughTheFileChooserWhereTheLibraryHasNone) {
  Pane* pane = Open(0);
  // The choice is scripted before the click, because the chooser opens and is answered inside it.
  NimUITestFileBrowserImp::ScriptChoice(
      {U16(ActionList("Remove JavaScript.qxactions")), U16(ActionList("Clean for print.qxactions"))});
  HitOn(pane->GetAddListButton());
  EXPECT_EQ(2, mEditor->GetActionListCount());
  EXPECT_EQ(2, pane->GetActionList()->GetModel()->GetSize());

  // Several profiles chosen: the first becomes the hot folder's profile.
  NimUITestFileBrowserImp::ScriptChoice(
      {U16(Profile("Print ready A4.qxprofile")), U16(Profile("Fonts embedded.qxprofile"))});
  HitOn(pane->GetAddProfileButton());
  EXPECT_EQ(Profile("Print ready A4.qxprofile"), Utf8(mEditor->GetPdfProfile().GetNativePath()));
  EXPECT_EQ(mEditor->GetPdfProfileName(), WStringToGString(pane->GetProfileName()->GetText()));
  EXPECT_TRUE(pane->GetRemoveProfileButton()->IsEnabled());
  EXPECT_TRUE(pane->GetProfileLocation()->GetVisibleFlag());

  HitOn(pane->GetRemoveProfileButton());
  EXPECT_EQ(u"No PDF Profile selected", pane->GetProfileDescription()->GetText());
  EXPECT_FALSE(pane->GetRemoveProfileButton()->IsEnabled());
  EXPECT_FALSE(pane->GetProfileAuthor()->GetVisibleFlag());
}

TEST_F(MutatorsPaneTest, AChooserThatFailsOrIsCancelledChangesNothing) {
  Pane* pane = Open(1);
  // The library's own chooser is made to fail, which must not be taken for a missing chooser: the
  // file chooser stays closed.
  ASSERT_EQ(CQM_OK, CQM_Test_SetForcedResult("CQM_ShowMutatorChooserDialog", 3, 1));
  HitOn(pane->GetAddListButton());
  EXPECT_TRUE(NimUITestFileBrowserImp::GetShown().empty()) << "a library failure shows nothing";
  NimUITestFileBrowserImp::ScriptCancel();
  HitOn(pane->GetAddProfileButton());
  // One shown chooser proves that the second click reached the cancelled dialog and did not simply
  // do nothing.
  EXPECT_EQ(1u, NimUITestFileBrowserImp::GetShown().size());
  // Nothing has emptied the log since Open, so this covers both clicks.
  EXPECT_TRUE(mLog.Take().empty());
}

}  // namespace

namespace {

TEST_F(MutatorsPaneTest, AnActionListWithoutInformationSaysSo) {
  Pane* pane = Open(0);
  const std::string file = Folder("lists") + "/Quiet.qxactions";
  {
    std::FILE* out = std::fopen(file.c_str(), "w");
    ASSERT_NE(nullptr, out);
    // The description holds only blanks and a tab, which has to count as no description.
    std::fputs("QXPDF-ACTIONS 1\nname: Quiet\ndescription:  \t \nauthor: Tester\n", out);
    // Closing flushes the buffered text, so the file is complete before the editor gets its path.
    std::fclose(out);
  }
  GTable<GPathName> paths;
  paths.Append(Path(file));
  // Here the pane is already observing, so the new row must arrive through the editor's event,
  // unlike the lists added by Open.
  mEditor->AddActionLists(paths);
  pane->GetActionList()->ClearSelection();
  pane->GetActionList()->SelectIndex(0);
  EXPECT_EQ(u"No information has been provided", pane->GetListDescription()->GetText());
  EXPECT_TRUE(pane->GetListLocation()->GetVisibleFlag());
  EXPECT_FALSE(pane->GetListLocation()->GetText().empty());
}

}  // namespace
