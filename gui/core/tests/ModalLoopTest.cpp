/*
 * Runs modal loops, menu shortcuts and the application's main loop against the test back end.
 * NimUITestAnswerer supplies what a user would do: each registered answer runs while a loop is
 * running, and an answer may register further ones or run a nested loop itself. Most checks
 * compare a log or a counter with the exact expected order, so they catch events that run twice or
 * in the wrong loop. The loops are locals captured by reference, so each Run has to return before
 * they go out of scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/core/NimUIApplicationModalLoop.h"
#include "gui/core/NimUIEvent.h"
#include "gui/desktop/NimUIDesktop.h"
#include "gui/menu/NimUIMenu.h"
#include "gui/menu/NimUIMenuBar.h"
#include "gui/menu/NimUIMenuItem.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/testing/NimUITestDialogImps.h"
#include "gui/testing/NimUITestFixture.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
using ModalLoopTest = NimUITestFixture;

// The inner loop runs from within the outer loop's answer, so both are on the running list when
// the count of 2 is read. The log then proves that ending the inner loop left the outer one able
// to dispatch 'late'.
TEST_F(ModalLoopTest, EndReturnsTheInnerRunOnlyAndTheOuterLoopGoesOn) {
  auto* outerWindow = new NimUIWindow(0x300, FourCharCode("outr"));
  auto* innerWindow = new NimUIWindow(0x300, FourCharCode("innr"));
  NimUIApplicationModalLoop outer(outerWindow);
  NimUIApplicationModalLoop inner(innerWindow);
  std::vector<std::string> log;
  NimUITestAnswerer::AnswerWith([&](NimUIWindow* window) {
    log.push_back(window == outerWindow ? "outer answers" : "?");
    NimUITestAnswerer::AnswerWith([&](NimUIWindow* answered) {
      log.push_back(answered == innerWindow ? "inner answers" : "?");
      EXPECT_EQ(2, NimUIApplicationModalLoop::CountRunning());
      EXPECT_EQ(&inner, NimUIApplicationModalLoop::FindRunning(innerWindow));
      inner.End();
      // Queued behind the end: it runs in the outer loop, after the inner one returned.
      mApplication->PostEvent(new NimUIEvent(FourCharCode("late")), [&](NimUIEvent*) { log.push_back("late"); });
    });
    EXPECT_EQ(0, inner.Run());
    log.push_back("inner returned");
    // The outer loop's first answer is this very lambda, so it needs a second one to end it.
    NimUITestAnswerer::AnswerWith([&](NimUIWindow*) { outer.End(); });
  });
  EXPECT_EQ(0, outer.Run());
  EXPECT_EQ((std::vector<std::string>{"outer answers", "inner answers", "inner returned", "late"}), log);
  EXPECT_EQ(0, NimUIApplicationModalLoop::CountRunning());
  EXPECT_FALSE(outer.IsRunning());
  // A loop with nothing left to do gives up instead of waiting for ever.
  EXPECT_EQ(-1, outer.Run());
  EXPECT_EQ(1, AppImp()->GetStarvedCount());
}

TEST_F(ModalLoopTest, QuitEndsEveryLoopAfterTheEventsPostedBeforeIt) {
  std::vector<std::string> log;
  auto note = [&log](const char* text) { log.push_back(text); };
  // Everything happens inside a posted event, so the two modal loops are nested in the
  // application's own Run and the quit has three levels to end.
  mApplication->PostEvent(new NimUIEvent(FourCharCode("open")), [&](NimUIEvent*) {
    auto* outerWindow = new NimUIWindow(0x300, FourCharCode("outr"));
    auto* innerWindow = new NimUIWindow(0x300, FourCharCode("innr"));
    NimUIApplicationModalLoop outer(outerWindow);
    NimUIApplicationModalLoop inner(innerWindow);
    NimUITestAnswerer::AnswerWith([&](NimUIWindow*) {
      NimUITestAnswerer::AnswerWith([&](NimUIWindow*) {
        mApplication->PostEvent(new NimUIEvent(FourCharCode("befo")), [&](NimUIEvent*) { note("before quit"); });
        // Neither loop has End called on it: the quit alone makes both of them return 0.
        EXPECT_TRUE(mApplication->Quit());
        mApplication->PostEvent(new NimUIEvent(FourCharCode("aftr")), [&](NimUIEvent*) { note("after quit"); });
      });
      EXPECT_EQ(0, inner.Run());
      note("inner returned");
      // The quit is still in force between the loops, which is what makes the outer one return
      // too. It is cleared by the time the application's Run has returned.
      EXPECT_TRUE(mApplication->IsQuitting());
    });
    EXPECT_EQ(0, outer.Run());
    note("outer returned");
  });
  mApplication->Run();
  // The event posted after the quit ran in the shutdown, once every loop had ended.
  EXPECT_EQ((std::vector<std::string>{"before quit", "inner returned", "outer returned", "after quit"}), log);
  EXPECT_FALSE(mApplication->IsQuitting());
  // No loop gave up for lack of events, so the zeros above really come from the quit.
  EXPECT_EQ(0, AppImp()->GetStarvedCount());
}

TEST_F(ModalLoopTest, RunModalBlocksTheApplicationUntilTheWindowCloses) {
  auto* other = new NimUIWindow(0, FourCharCode("othr"));
  auto* dialog = new NimUIWindow(0x300, FourCharCode("dlog"));
  // RunModal begins the modal state before it runs its loop, so the block is already in place when
  // this answer looks. The dialog itself must stay usable while the other window is blocked.
  NimUITestAnswerer::AnswerWith([&](NimUIWindow* window) {
    EXPECT_EQ(dialog, window);
    EXPECT_TRUE(mApplication->IsBlocked());
    EXPECT_TRUE(other->IsBlocked());
    EXPECT_FALSE(dialog->IsBlocked());
    EXPECT_TRUE(dialog->IsVisible());
  });
  // Used after the answer registered above, as the log shows: first the action, then the close
  // box.
  NimUITestAnswerer::AnswerWithCloseBox();
  EXPECT_EQ(0, NimUIApplicationModalLoop::RunModal(dialog));
  EXPECT_EQ((std::vector<std::string>{"action", "close box"}), NimUITestAnswerer::GetLog());
  EXPECT_FALSE(mApplication->IsBlocked());
  EXPECT_FALSE(other->IsBlocked());
  // Closed and hidden, deleted once the loop's caller returns to the main loop.
  EXPECT_FALSE(dialog->IsVisible());
  EXPECT_TRUE(dialog->IsDeletePending());
  // The deletion waits in the event queue, so the dialog may still be examined until this pump
  // carries it out.
  EXPECT_EQ(1, AppImp()->PumpEvents());
  EXPECT_FALSE(NimUIWindowList::Contains(dialog));

  // A dialog deleted directly while its loop runs ends the loop and the block.
  auto* doomed = new NimUIWindow(0x300, FourCharCode("doom"));
  NimUITestAnswerer::AnswerWith([](NimUIWindow* window) { delete window; });
  // RunModal asks the loop for its window after the run. WindowGone has set that to null by then,
  // so the deleted dialog is not touched again.
  EXPECT_EQ(0, NimUIApplicationModalLoop::RunModal(doomed));
  EXPECT_FALSE(mApplication->IsBlocked());
}

// A pane that holds the focus and logs the keys it is offered.
class KeyPane : public NimUIPaneContaining {
 public:
  explicit KeyPane(NimUIPane* super) : NimUIPaneContaining(super, NimUIRect{0, 0, 20, 20}) {
    SetFocusFlags(kFocusOnClick);
  }
  bool HandleKey(const NimUIKeyRecord& key) override {
    // Every delivery is recorded, so a key offered twice would show up twice.
    keys.push_back(key.keyCode);
    return true;
  }
  std::vector<uint32_t> keys;
};

// Claims the command 'save' while its flag allows it.
class SavingWindow : public NimUIWindow {
 public:
  SavingWindow() : NimUIWindow(0, FourCharCode("save")) {}
  bool UpdateMenuItem(NimUIMenuItem* item) override {
    if (item->GetCommand() != FourCharCode("save")) return NimUIWindow::UpdateMenuItem(item);
    // Sets the state both ways, so whatever the item had before the update is overwritten.
    item->SetEnabled(canSave);
    return true;
  }
  bool ObeyCommand(const NimUICommand& command) override {
    if (command.code != FourCharCode("save")) return NimUIWindow::ObeyCommand(command);
    ++saves;
    return true;
  }
  bool canSave = true;
  int saves = 0;
};

// Follows one key, Ctrl+S, through four situations: no menu bar, an enabled item, a disabled item
// and a modal loop. The save counter tells whether the command ran, and the pane's list how often
// the focus was offered the key.
TEST_F(ModalLoopTest, AShortcutChoosesItsEnabledItemAndTheKeyReachesTheFocusOnce) {
  auto* window = new SavingWindow();
  window->ShowAndActivate();
  auto* pane = new KeyPane(window->GetRootPane());
  ASSERT_TRUE(pane->TakeFocus());
  NimUIKeyRecord save;
  save.keyCode = 'S';
  save.modifiers = kNimUIModifierControl;
  // Without a menu bar no key is a shortcut.
  EXPECT_FALSE(mApplication->TranslateAccelerator(save));

  NimUIMenuBar bar;
  NimUIMenuBar::SetCurrent(&bar);
  auto* menu = new NimUIMenu(u"File");
  bar.AppendMenu(menu);
  auto* item = new NimUIMenuItem(u"Save", menu);
  item->SetCommand(FourCharCode("save"));
  item->SetShortcut('S', kNimUIModifierControl);
  // The item starts out disabled, so the save below can happen only if the window's update enables
  // it before the choice is made.
  item->Disable();
  AppImp()->QueueKey(save);
  AppImp()->PumpEvents();
  EXPECT_EQ(1, window->saves);
  EXPECT_TRUE(item->IsEnabled());
  EXPECT_EQ((std::vector<uint32_t>{'S'}), pane->keys);
  // The update disables it: it is not chosen, and the key still reaches the focus once.
  window->canSave = false;
  // True although nothing is saved: the shortcut matched, and this call itself offered the key to
  // the focus. A caller that delivered the key again after true would add another 'S'.
  EXPECT_TRUE(mApplication->TranslateAccelerator(save));
  EXPECT_EQ(1, window->saves);
  EXPECT_EQ((std::vector<uint32_t>{'S', 'S'}), pane->keys);
  // Other modifiers make another key.
  save.modifiers = kNimUIModifierControl | kNimUIModifierShift;
  EXPECT_FALSE(mApplication->TranslateAccelerator(save));

  // A modal loop translates no shortcuts: the key goes to the focus only.
  window->canSave = true;
  save.modifiers = kNimUIModifierControl;
  NimUIApplicationModalLoop loop(window);
  AppImp()->QueueKey(save);
  NimUITestAnswerer::AnswerWith([&](NimUIWindow*) { loop.End(); });
  EXPECT_EQ(0, loop.Run());
  // The window allows saving again, so the count stays at 1 because the loop tried no shortcut,
  // not because the item was disabled.
  EXPECT_EQ(1, window->saves);
  // Three entries in all, so the calls that answered false offered the key to nobody.
  EXPECT_EQ((std::vector<uint32_t>{'S', 'S', 'S'}), pane->keys);
  // The loop object outlives its window here. It no longer runs, so WindowGone does not clear its
  // window pointer, and GetWindow must not be used from now on.
  delete window;
  // The menu bar lives on the stack, so it must stop being the current one before it is destroyed.
  NimUIMenuBar::SetCurrent(nullptr);
}

TEST_F(ModalLoopTest, ARunHasTheDesktopInTheApplicationsSideChain) {
  EXPECT_EQ(nullptr, NimUIDesktop::Get());
  NimUIDesktop* seen = nullptr;
  bool inSideChain = false;
  mApplication->PostEvent(new NimUIEvent(FourCharCode("look")), [&](NimUIEvent*) {
    seen = NimUIDesktop::Get();
    inSideChain =
        seen != nullptr && mApplication->GetSideChain() != nullptr && mApplication->GetSideChain()->GetTarget() == seen;
    // Without the quit, Run would not be told to return to the checks below.
    mApplication->Quit();
  });
  mApplication->Run();
  // Compared with null only: Get answers null again after Run, so the pointer must not be
  // followed.
  EXPECT_NE(nullptr, seen);
  EXPECT_TRUE(inSideChain);
  EXPECT_EQ(nullptr, NimUIDesktop::Get());
  // The side chain object stays after the run and only its target is cleared.
  EXPECT_EQ(nullptr, mApplication->GetSideChain()->GetTarget());
}
}  // namespace
