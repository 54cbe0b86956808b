/*
 * Checks the multi-line editor: which keys it keeps, its context menu and edit commands, the
 * read-only flag, the font command and loading a rich text file. The fixture holds the pane as
 * mEdit and the test control behind it as mImp; tests type and select through mImp and read the
 * text back through mEdit. Commands reach the editor either directly by ObeyCommand or through the
 * application's dispatch, which needs the editor to have the focus.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "gui/command/NimUICommand.h"
#include "gui/control/NimUIPaneEditText.h"
#include "gui/control/tests/ControlMessages.h"
#include "gui/control/tests/ControlTestWindow.h"
#include "gui/menu/NimUIMenuItem.h"
#include "gui/menu/NimUIPopupMenu.h"
#include "gui/testing/BroadcastRecorder.h"
#include "gui/testing/NimUIClickDriver.h"
#include "gui/testing/NimUITestTextImps.h"
#include "sysframework/file/NoxFileSpec.h"
#include "testing/TempFolder.h"

using NimSys::FourCharCode;

namespace {
class EditTextTest : public ControlTest {
 protected:
  void SetUp() override {
    // Has to run first, because it creates the window and mRoot, the parent of the editor.
    ControlTest::SetUp();
    mEdit = new NimUIPaneEditText(mRoot, 0, true);
    mEdit->SetFrame(NimUIRect{10, 10, 150, 190});
    mImp = dynamic_cast<NimUITestEditTextImp*>(mEdit->GetImp());
  }
  // The context menu's items as the user would see them: command and enabled state.
  std::vector<std::pair<uint32_t, bool>> ContextItems() {
    // A fresh menu is filled on each call, so the result shows the editor's state at that moment.
    // Its order is the menu's order.
    NimUIContextualMenu menu;
    mEdit->SetupContextMenu(&menu, NimUIPoint{5, 5});
    std::vector<std::pair<uint32_t, bool>> items;
    for (int32_t i = 0; i < menu.CountItems(); ++i) {
      items.emplace_back(menu.GetItem(i)->GetCommand(), menu.GetItem(i)->IsEnabled());
    }
    return items;
  }
  static NimUICommand Command(uint32_t code) {
    NimUICommand command;
    command.code = code;
    return command;
  }
  NimUIPaneEditText* mEdit = nullptr;
  NimUITestEditTextImp* mImp = nullptr;
};

TEST_F(EditTextTest, TheEditorKeepsEnterLeavesTabToTheWindowAndReportsEveryChange) {
  EXPECT_EQ(FourCharCode("etxt"), mEdit->GetPaneKind());
  EXPECT_TRUE(mImp->Wraps());
  EXPECT_FALSE(mEdit->ShowsToolTip());
  mEdit->TakeFocus();
  BroadcastRecorder recorder({mEdit});
  EXPECT_TRUE(NimUIClickDriver::PressKey(kNimUIKeyReturn));
  // False leaves the Tab key to the window for moving the focus. A tab character can still be part
  // of the text, as the typing below shows.
  EXPECT_FALSE(mEdit->HandleKey(NimUIKeyRecord{kNimUIKeyTab}));
  EXPECT_FALSE(NimUIClickDriver::PressKey(kNimUIKeyF8));

  mImp->Type(u"a\tb\n");
  EXPECT_EQ(u"a\tb\n", mEdit->GetText());
  // Position 1 lies between "a" and the tab, so the insertion gives "a!", tab, "b".
  mEdit->SetCaret(1);
  mEdit->InsertText(u"!");
  EXPECT_EQ(u"a!\tb\n", mEdit->GetText());
  // Four typed characters and one insertion. The Return pressed above adds neither text nor a
  // 'vale' with the test control.
  EXPECT_EQ(5, recorder.Count(FourCharCode("vale")));

  int32_t w = 0;
  int32_t h = 0;
  mEdit->GetMinimumSize(&w, &h);
  EXPECT_EQ(120, w);
  EXPECT_EQ(100, h);
  auto* lines = new NimUIPaneEditText(mRoot, 0, false);
  EXPECT_FALSE(dynamic_cast<NimUITestEditTextImp*>(lines->GetImp())->Wraps());
}

TEST_F(EditTextTest, AReadOnlyEditorOffersOnlyCopy) {
  // Typed before the flag is set, because a read-only editor takes no typing.
  mImp->Type(u"hello");
  mEdit->SetReadOnly(true);
  mImp->SetSelection(0, 5);
  const auto expected = std::vector<std::pair<uint32_t, bool>>{
      {FourCharCode("cut "), false}, {FourCharCode("copy"), true}, {FourCharCode("past"), false}};
  EXPECT_EQ(expected, ContextItems());

  // Copying works while read-only and fills the clipboard for the paste below.
  mEdit->ExecuteContextMenu(FourCharCode("copy"));
  mEdit->SetReadOnly(false);
  // An empty selection at the end makes the paste append: "hello" becomes "hellohello". Cutting
  // the first five characters then leaves "hello".
  mImp->SetSelection(5, 5);
  EXPECT_TRUE(mImp->CanPaste());
  EXPECT_TRUE(mEdit->ObeyCommand(Command(FourCharCode("past"))));
  EXPECT_EQ(u"hellohello", mEdit->GetText());
  mImp->SetSelection(0, 5);
  EXPECT_TRUE(mEdit->ObeyCommand(Command(FourCharCode("cut "))));
  EXPECT_EQ(u"hello", mEdit->GetText());
}

TEST_F(EditTextTest, SettingTheSameReadOnlyFlagLeavesTheControlAlone) {
  // The editor starts writable, so this call is not passed on to the control. Of the two calls
  // with true only the first is, hence the count of 1.
  mEdit->SetReadOnly(false);
  EXPECT_EQ(0, mImp->GetReadOnlyCount());
  mEdit->SetReadOnly(true);
  mEdit->SetReadOnly(true);
  EXPECT_EQ(1, mImp->GetReadOnlyCount());
  EXPECT_TRUE(mEdit->IsReadOnly());
  mImp->Type(u"x");
  EXPECT_EQ(u"", mEdit->GetText());
}

TEST_F(EditTextTest, TheFontCommandGoesOnAlongTheChain) {
  mEdit->TakeFocus();
  NimUIMenuItem item;
  item.SetCommand(FourCharCode("shfp"));
  // Disabled first, so that an enabled item afterwards proves that the editor updated it.
  item.Disable();
  EXPECT_TRUE(mApplication->DispatchMenuItemUpdate(&item));
  EXPECT_TRUE(item.IsEnabled());
  // The editor opens the font chooser and still answers false, so the command goes on to later
  // handlers in the chain.
  EXPECT_FALSE(mApplication->DispatchEvent(Command(FourCharCode("shfp"))));
  EXPECT_EQ(1, mImp->GetChooseFontCount());
}

TEST_F(EditTextTest, ARichTextFileReplacesTheTextAndAMissingOneChangesNothing) {
  TempFolder dir("qx-edittext");
  ASSERT_FALSE(dir.Path().empty());
  const std::string path = dir.File("about.rtf");
  // The unnamed stream closes at the end of the statement, so the file is complete before it is
  // loaded.
  std::ofstream(path) << "Quarrix";
  mImp->Type(u"before");
  // The missing file comes first, while "before" is still there to show that nothing was lost. The
  // later load replaces that text instead of adding to it.
  mEdit->LoadRichTextFile(NimSys::NoxFileSpec(dir.File("missing.rtf").c_str()));
  EXPECT_EQ(u"before", mEdit->GetText());
  mEdit->LoadRichTextFile(NimSys::NoxFileSpec(path.c_str()));
  EXPECT_EQ(u"Quarrix", mEdit->GetText());
}
}  // namespace
