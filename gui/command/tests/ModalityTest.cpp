/*
 * Checks how modal states and the command chain work together: who gets keys, how blocks are
 * counted, how menu items are disabled and how the window branch is ordered. KeyWindow logs its
 * name whenever a key is offered, even if it declines, so the log shows the path a key took. The
 * fixture points the shared log at a fresh vector for each test. Real windows are shown, selected
 * and closed, and the application runs the modal states.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/menu/NimUIMenu.h"
#include "gui/menu/NimUIMenuItem.h"
#include "gui/pane/NimUIPane.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/testing/NimUIClickDriver.h"
#include "gui/testing/NimUITestFixture.h"
#include "gui/testing/NimUITestMenuImps.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
// Null outside a running test, in which case KeyWindow logs nothing.
std::vector<std::string>* gKeyLog = nullptr;

// A window that logs the keys it is offered and claims the menu command 'save'.
class KeyWindow : public NimUIWindow {
 public:
  KeyWindow(const char* name, uint32_t attributes = 0) : NimUIWindow(attributes, FourCharCode("keyw")), mName(name) {}
  bool HandleKey(const NimUIKeyRecord& key) override {
    if (gKeyLog != nullptr) gKeyLog->push_back(mName);
    // Just 'K' is taken. Any other key, such as 'X', is logged and passed on, which reveals the
    // rest of the path.
    return key.keyCode == 'K';
  }
  bool UpdateMenuItem(NimUIMenuItem* item) override {
    if (item->GetCommand() != FourCharCode("save")) return NimUIWindow::UpdateMenuItem(item);
    item->Enable();
    return true;
  }
  bool ObeyCommand(const NimUICommand& command) override {
    if (command.code != FourCharCode("save")) return NimUIWindow::ObeyCommand(command);
    ++saves;
    return true;
  }
  std::string mName;
  int saves = 0;
};

class ModalityTest : public NimUITestFixture {
 protected:
  void SetUp() override {
    NimUITestFixture::SetUp();
    gKeyLog = &mKeys;
  }
  void TearDown() override {
    // Cleared before the base teardown, so a window that is offered a key during cleanup cannot
    // write to the log.
    gKeyLog = nullptr;
    NimUITestFixture::TearDown();
  }
  std::vector<std::string> mKeys;
};

TEST_F(ModalityTest, WhileModalKeysReachTheModalWindowOnly) {
  auto* document = new KeyWindow("document");
  document->ShowAndActivate();
  EXPECT_TRUE(NimUIClickDriver::PressKey('K'));
  EXPECT_EQ((std::vector<std::string>{"document"}), mKeys);

  auto* dialog = new KeyWindow("dialog", NimUIWindow::kClassModal);
  mApplication->BeginModal(dialog);
  EXPECT_TRUE(mApplication->IsBlocked());
  EXPECT_TRUE(document->IsBlocked());
  EXPECT_FALSE(dialog->IsBlocked());
  EXPECT_TRUE(dialog->IsVisible());
  // Puts the dialog on the window branch, where keys can reach it.
  dialog->Select();
  mKeys.clear();
  EXPECT_TRUE(NimUIClickDriver::PressKey('K'));
  EXPECT_FALSE(NimUIClickDriver::PressKey('X'));
  // Two presses, two entries: 'K' is taken and 'X' is declined, and neither gets as far as the
  // document.
  EXPECT_EQ((std::vector<std::string>{"dialog", "dialog"}), mKeys);
  // The blocked document does not take part even when it is brought to the front.
  document->Select();
  mKeys.clear();
  EXPECT_FALSE(NimUIClickDriver::PressKey('K'));
  EXPECT_TRUE(mKeys.empty());

  // Closing the dialog ends the modal state and frees every window.
  dialog->Select();
  EXPECT_TRUE(dialog->AttemptClose());
  EXPECT_FALSE(mApplication->IsBlocked());
  EXPECT_FALSE(document->IsBlocked());
  EXPECT_FALSE(dialog->IsVisible());
  document->Select();
  mKeys.clear();
  EXPECT_TRUE(NimUIClickDriver::PressKey('K'));
  EXPECT_EQ((std::vector<std::string>{"document"}), mKeys);
}

TEST_F(ModalityTest, NestedModalStatesLeaveTheOuterBlocksInPlace) {
  auto* document = new KeyWindow("document");
  auto* first = new KeyWindow("first", NimUIWindow::kClassModal);
  auto* second = new KeyWindow("second", NimUIWindow::kClassModal);
  mApplication->BeginModal(first);
  // The second dialog was blocked along with the other windows by the first modal state, and is
  // freed here by its own.
  mApplication->BeginModal(second);
  EXPECT_EQ(2, mApplication->GetBlockCount());
  // The application's count goes from 1 to 2, which runs no OnBlocked, so the windows are not
  // blocked a second time.
  EXPECT_EQ(1, document->GetBlockCount());
  mApplication->EndModal(second);
  EXPECT_EQ(1, mApplication->GetBlockCount());
  EXPECT_TRUE(document->IsBlocked());
  mApplication->EndModal(first);
  EXPECT_EQ(0, document->GetBlockCount());
  // The first dialog was freed when its modal state began, so the final unblocking finds it at 0
  // and must leave it there.
  EXPECT_EQ(0, first->GetBlockCount());
  EXPECT_EQ(0, second->GetBlockCount());
}

TEST_F(ModalityTest, AMenuItemThatABlockedCommanderClaimsIsDisabled) {
  NimUIMenu menu(u"File");
  auto* save = new NimUIMenuItem(u"Save", &menu);
  save->SetCommand(FourCharCode("save"));
  auto* about = new NimUIMenuItem(u"About", &menu);
  about->SetCommand(FourCharCode("abou"));
  about->Enable();
  auto* other = new NimUIMenuItem(u"Other", &menu);
  other->SetCommand(FourCharCode("othr"));

  auto* document = new KeyWindow("document");
  document->ShowAndActivate();
  menu.UpdateItems();
  EXPECT_TRUE(save->IsEnabled());
  EXPECT_TRUE(about->IsEnabled());
  // Nobody on the chain claims this command, so the update leaves the item disabled.
  EXPECT_FALSE(other->IsEnabled());

  // The window's updater enables the item, but a modal state blocks the window.
  NimUICommander holder;
  // Moves the document from the application's branch to a commander that is not blocked itself.
  // The disabling below can then come from the document's own block alone.
  holder.AppendToTargetChain(document);
  auto* dialog = new KeyWindow("dialog", NimUIWindow::kClassModal);
  mApplication->BeginModal(dialog);
  save->Enable();
  EXPECT_TRUE(holder.DispatchMenuItemUpdate(save));
  EXPECT_FALSE(save->IsEnabled());
  // The application itself claims 'abou' while it is blocked.
  menu.UpdateItems();
  EXPECT_FALSE(about->IsEnabled());
  // Commands are not stopped by blocks.
  NimUICommand command;
  command.code = FourCharCode("save");
  // The same blocked window whose menu item was just disabled still obeys the command when it is
  // sent directly.
  EXPECT_TRUE(holder.DispatchEvent(command));
  EXPECT_EQ(1, document->saves);
  mApplication->EndModal(dialog);
  holder.RemoveFromChain();
}

TEST_F(ModalityTest, RebuildingTheWindowBranchRefreshesTheMenuBarOnce) {
  auto* bar = new NimUIMenuBar();
  NimUIMenuBar::SetCurrent(bar);
  auto* imp = dynamic_cast<NimUITestMenuBarImp*>(bar->GetImp());
  auto* window = new KeyWindow("document");
  window->ShowAndActivate();
  // Read after the window is shown, so refreshes caused by activation are not counted.
  const int32_t before = imp->GetRefreshCount();
  NimUICommander::RebuildWindowBranch();
  // Detaching the old branch and appending the window each report a change; the lock merges them
  // into a single refresh.
  EXPECT_EQ(before + 1, imp->GetRefreshCount());
  // The bar stops being the current one before it is deleted, so no later refresh can reach it.
  NimUIMenuBar::SetCurrent(nullptr);
  delete bar;
}

TEST_F(ModalityTest, AFloatingPaletteKeepsTheFrontDocumentOnTheBranchBelowIt) {
  auto* document = new KeyWindow("document", NimUIWindow::kKindDocument);
  document->ShowAndActivate();
  auto* palette = new KeyWindow("palette", NimUIWindow::kClassFloating);
  palette->ShowAndActivate();
  EXPECT_EQ(document, NimUIWindowList::GetFrontDocumentWindow());
  EXPECT_FALSE(NimUIClickDriver::PressKey('X'));
  // Both windows decline 'X', so the log shows the whole path: the branch holds the document with
  // the palette below it, and the deepest commander is asked first.
  EXPECT_EQ((std::vector<std::string>{"palette", "document"}), mKeys);
}
}  // namespace
