// The small dialogs of the editor: basic setup, switching to simple mode, missing folders.
#include <gtest/gtest.h>

#include "EditorUiTestSupport.h"
#include "base/prefs/GPrefs.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "monitor/tools/GQXMTTools.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneCheckBox.h"
#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/control/NimUIPaneEditText.h"
#include "gui/control/NimUIPaneRadioButton.h"
#include "gui/control/NimUIPaneYesNo.h"
#include "gui/image/NimUIPaneImagePushButton.h"
#include "gui/testing/NimUITestDialogImps.h"
#include "monitor/config/GQXMUEditorCreateWindow.h"
#include "monitor/config/GQXMUEditorFolderFillWindow.h"
#include "monitor/config/GQXMUEditorFolderLessWindow.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"

namespace {

// Drives the dialogs through answers queued beforehand: a test queues what the user will do, then
// calls the function that shows the dialog. Several entries queued in a row can serve one dialog,
// for example one that ticks a box and a second that presses a button.
class EditorDialogTest : public EditorUiTest {
 protected:
  void SetUp() override {
    EditorUiTest::SetUp();
    NimUITestAnswerer::Clear();
    NimUITestFileBrowserImp::Reset();
  }
  // A test may end with entries still queued, as the one that proves no dialog came up does on
  // purpose, so the queue is emptied here too.
  void TearDown() override {
    NimUITestAnswerer::Clear();
    NimUITestFileBrowserImp::Reset();
    EditorUiTest::TearDown();
  }
  // Only queues the press; the button is hit when the next dialog comes up. The getter is passed
  // as a member pointer, so one template serves Yes, No and Cancel. A dialog of another type fails
  // the assertion, which leaves the lambda without clicking.
  template <class Dialog>
  static void Press(NimUIPaneButton* (NimUIPaneYesNo::*which)() const) {
    NimUITestAnswerer::AnswerWith([which](NimUIWindow* window) {
      auto* dialog = dynamic_cast<Dialog*>(window);
      ASSERT_NE(nullptr, dialog);
      ClickOn((dialog->GetButtons()->*which)());
    });
  }
  // The basic setup dialog's preselection, then the user's action and OK.
  int32_t RunSetup(int32_t type, int32_t* preselected, bool pickOther) {
    // The lambda runs inside RunBasicSetup below. It reads the selection before it clicks
    // anything, so the value is the dialog's own preselection: 1 for all folders, 2 for the
    // minimal set, 0 for neither.
    NimUITestAnswerer::AnswerWith([preselected, pickOther](NimUIWindow* window) {
      auto* dialog = dynamic_cast<GQXMUEditorFolderFillWindow*>(window);
      *preselected = dialog->GetAllButton()->IsSelected() ? 1 : dialog->GetMinimalButton()->IsSelected() ? 2 : 0;
      // A preselection of 1 leads to the minimal button; 2 and 0 both lead to the all button.
      if (pickOther) ClickOn(*preselected == 1 ? dialog->GetMinimalButton() : dialog->GetAllButton());
      ClickOn(dialog->GetButtons()->GetYesButton());
    });
    // RunBasicSetup can write a browsed folder back into this path, so it needs a variable even
    // though the result is dropped here.
    GPathName base = Path(Root());
    return RunBasicSetup(mWindow, base, type);
  }
};

TEST_F(EditorDialogTest, BasicSetupPreselectsByModeAndRemembersTheLastChoicePerMode) {
  int32_t preselected = -1;
  EXPECT_EQ(1, RunSetup(1, &preselected, false));
  EXPECT_EQ(1, preselected) << "from advanced mode: create all subfolders";
  EXPECT_EQ(2, RunSetup(2, &preselected, false));
  EXPECT_EQ(2, preselected) << "from simple mode: the minimal set";

  // The advanced mode choice is still 1 here, so picking the other one clicks the minimal button
  // and stores 2 for that mode.
  EXPECT_EQ(2, RunSetup(1, &preselected, true)) << "the user picks the minimal set in advanced mode";
  EXPECT_EQ(2, RunSetup(1, &preselected, false));
  EXPECT_EQ(2, preselected) << "and finds it preselected there next time";
  EXPECT_EQ(2, RunSetup(2, &preselected, false));
  EXPECT_EQ(2, preselected) << "simple mode keeps its own choice";
}

TEST_F(EditorDialogTest, ARememberedValueOtherThanOneOrTwoPreselectsNothingAndOkThenCancels) {
  // This is the entry that type 2 reads. With "7" in it neither radio button is selected, and OK
  // returns 0, the same result as Cancel.
  GPrefs::SetString(GPrefs::kUserLevel, GBuffer(kMonitorLocalPrefsGroup),
                    GBuffer("GQXMUEditorFolderFillWindow default value if less"), GString("7"));
  int32_t preselected = -1;
  EXPECT_EQ(0, RunSetup(2, &preselected, false));
  EXPECT_EQ(0, preselected);
}

TEST_F(EditorDialogTest, CancelAfterBrowsingStillHandsBackTheBrowsedFolder) {
  const std::string chosen = Folder("chosen base");
  // The browser's answer has to be scripted before the browse button is hit in the lambda below.
  NimUITestFileBrowserImp::ScriptChoice({U16(chosen)});
  NimUITestAnswerer::AnswerWith([&chosen](NimUIWindow* window) {
    auto* dialog = dynamic_cast<GQXMUEditorFolderFillWindow*>(window);
    HitOn(dialog->GetBrowseButton());
    EXPECT_EQ(U16(chosen), dialog->GetBaseField()->GetText());
    EXPECT_FALSE(dialog->GetBaseField()->IsEnabled());
  });
  Press<GQXMUEditorFolderFillWindow>(&NimUIPaneYesNo::GetNoButton);
  GPathName base = Path(Root());
  EXPECT_EQ(0, RunBasicSetup(mWindow, base, 1));
  // The result 0 does not mean that the path is untouched: the browsed folder is in it even after
  // Cancel.
  EXPECT_EQ(chosen, Utf8(base.GetNativePath()));
  ASSERT_EQ(1u, NimUITestFileBrowserImp::GetShown().size());
}

TEST_F(EditorDialogTest, DontAskAgainWithYesSwitchesTheQuestionOffButNoKeepsIt) {
  NimUITestAnswerer::AnswerWith([](NimUIWindow* window) {
    auto* dialog = dynamic_cast<GQXMUEditorFolderLessWindow*>(window);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(u"Switching To Simple Mode", dialog->GetTitle());
    ClickOn(dialog->GetDontAskBox());
  });
  Press<GQXMUEditorFolderLessWindow>(&NimUIPaneYesNo::GetNoButton);
  EXPECT_FALSE(AskSwitchToSimpleMode(mWindow));
  EXPECT_TRUE(Prefs()->ShouldShowWarning(1));

  // The second dialog is a new one, so the box has to be ticked again.
  NimUITestAnswerer::AnswerWith(
      [](NimUIWindow* window) { ClickOn(dynamic_cast<GQXMUEditorFolderLessWindow*>(window)->GetDontAskBox()); });
  Press<GQXMUEditorFolderLessWindow>(&NimUIPaneYesNo::GetYesButton);
  EXPECT_TRUE(AskSwitchToSimpleMode(mWindow));
  EXPECT_FALSE(Prefs()->ShouldShowWarning(1));

  // No dialog any more: nothing scripted is played.
  NimUITestAnswerer::AnswerWithButton(0);
  EXPECT_TRUE(AskSwitchToSimpleMode(mWindow));
  // The entry queued above is still there, which shows that the last call answered without a
  // dialog.
  EXPECT_EQ(1u, NimUITestAnswerer::CountScripted());
}

TEST_F(EditorDialogTest, TheMissingFoldersQuestionListsTheFoldersAndRemembersYesOrNo) {
  GTable<GString> folders;
  folders.Append(GString("/a"));
  folders.Append(GString("/b"));
  NimUITestAnswerer::AnswerWith([](NimUIWindow* window) {
    auto* dialog = dynamic_cast<GQXMUEditorCreateWindow*>(window);
    ASSERT_NE(nullptr, dialog);
    // The paths are joined by line feeds, with none after the last one.
    EXPECT_EQ(u"/a\n/b", dialog->GetFolderList()->GetText());
    ClickOn(dialog->GetRememberBox());
  });
  Press<GQXMUEditorCreateWindow>(&NimUIPaneYesNo::GetCancelButton);
  // The results are 0 for cancel, 1 for going on without the folders and 2 for creating them.
  EXPECT_EQ(0, AskCreateMissingFolders(mWindow, folders));
  EXPECT_EQ(GQXMTPrefsMgrTool::eTriNotSet, Prefs()->GetRememberToMakeHotFolders()) << "cancel stores nothing";

  NimUITestAnswerer::AnswerWith(
      [](NimUIWindow* window) { ClickOn(dynamic_cast<GQXMUEditorCreateWindow*>(window)->GetRememberBox()); });
  Press<GQXMUEditorCreateWindow>(&NimUIPaneYesNo::GetYesButton);
  EXPECT_EQ(2, AskCreateMissingFolders(mWindow, folders));
  EXPECT_EQ(GQXMTPrefsMgrTool::eTriTrue, Prefs()->GetRememberToMakeHotFolders());
  EXPECT_EQ(2, AskCreateMissingFolders(mWindow, folders)) << "remembered: no dialog";

  // A remembered no answers 1 without a dialog, just as a remembered yes answered 2 above.
  Prefs()->SetRememberToMakeHotFolders(false);
  EXPECT_EQ(1, AskCreateMissingFolders(mWindow, folders));
  EXPECT_EQ(0u, NimUITestAnswerer::CountScripted());
}

TEST_F(EditorDialogTest, ASingleMissingFolderHasNoLineFeedAndNoGoesOnWithoutCreating) {
  GTable<GString> folders;
  folders.Append(GString("/only"));
  NimUITestAnswerer::AnswerWith([](NimUIWindow* window) {
    EXPECT_EQ(u"/only", dynamic_cast<GQXMUEditorCreateWindow*>(window)->GetFolderList()->GetText());
  });
  Press<GQXMUEditorCreateWindow>(&NimUIPaneYesNo::GetNoButton);
  EXPECT_EQ(1, AskCreateMissingFolders(mWindow, folders));
}

}  // namespace
