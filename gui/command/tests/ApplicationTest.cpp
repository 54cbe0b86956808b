/*
 * Drives the application object with hand-made key, mouse, focus and activation input and checks
 * what reaches panes and windows. Small subclasses and a broadcast recorder log the notifications,
 * so the tests can check their number and order as well as the final state. Mouse tracking has to
 * come before the modifier checks, because the pane under the mouse is the one expected to hear of
 * the change.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gui/cursor/NimUICursorManager.h"
#include "gui/menu/NimUIMenu.h"
#include "gui/menu/NimUIMenuItem.h"
#include "gui/pane/NimUIPane.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/testing/BroadcastRecorder.h"
#include "gui/testing/NimUITestFixture.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
using ApplicationTest = NimUITestFixture;

// Logs each modifier value it is given, so a repeated notification would show up as an extra
// entry.
class ModifierPane : public NimUIPaneContaining {
 public:
  explicit ModifierPane(NimUIPane* super) : NimUIPaneContaining(super, NimUIRect{0, 0, 50, 50}) {}
  bool ModifiersChanged(uint32_t modifiers) override {
    seen.push_back(modifiers);
    return true;
  }
  std::vector<uint32_t> seen;
};

// Counts mouse crossings of the window as a whole, separately from those of its panes.
class TrackedWindow : public NimUIWindow {
 public:
  TrackedWindow() : NimUIWindow(0, FourCharCode("trak")) {}
  void MouseEntered(uint8_t, uint32_t) override { ++entered; }
  void MouseExited(uint8_t, uint32_t) override { ++exited; }
  int entered = 0;
  int exited = 0;
};

TEST_F(ApplicationTest, TheSpaceBarSetsBit31OnceAndReleasingItClearsIt) {
  auto* window = new TrackedWindow();
  window->Show();
  auto* pane = new ModifierPane(window->GetRootPane());
  NimUIMouseRecord move;
  move.v = 60;
  move.h = 60;
  mApplication->TrackMouse(move);
  // Stops the test at once if the pane was not hit, since the log checks below would then mean
  // nothing.
  ASSERT_EQ(pane, NimUIApplication::GetPaneUnderMouse());
  NimUIKeyRecord space;
  space.keyCode = kNimUIKeySpace;
  mApplication->HandleKeyDown(space);
  // The second press stands for key repeat and must not add a second entry to the log.
  mApplication->HandleKeyDown(space);
  EXPECT_EQ((std::vector<uint32_t>{kNimUIModifierSpace}), pane->seen);
  NimUIKeyRecord other;
  other.keyCode = 'A';
  // The shift bit in this key's record must neither replace the space bit nor reach the pane.
  other.modifiers = kNimUIModifierShift;
  mApplication->HandleKeyDown(other);
  EXPECT_EQ(kNimUIModifierSpace, NimUIApplication::GetModifiers());
  EXPECT_FALSE(mApplication->HandleKeyUp(space));
  // The release adds one more entry, 0, after the single entry from the two presses.
  EXPECT_EQ((std::vector<uint32_t>{kNimUIModifierSpace, 0}), pane->seen);
  EXPECT_EQ(0u, NimUIApplication::GetModifiers());
}

TEST_F(ApplicationTest, MouseTrackingSendsExitAndEnterToPanesAndWindows) {
  auto* window = new TrackedWindow();
  window->Show();
  auto* left = new NimUIPaneContaining(window->GetRootPane(), NimUIRect{0, 0, 50, 50});
  // The rectangle reads top, left, bottom, right: this pane lies beside the first with a gap of 10
  // between them, so moving h from 60 to 120 at the same v goes from one to the other.
  auto* right = new NimUIPaneContaining(window->GetRootPane(), NimUIRect{0, 60, 50, 110});
  right->SetCursorID(10);
  BroadcastRecorder recorder{left, right};
  NimUIMouseRecord move;
  move.v = 60;
  move.h = 60;
  mApplication->TrackMouse(move);
  move.h = 120;
  mApplication->TrackMouse(move);
  // Left is entered, left is exited, right is entered, in that order. The window counts one entry
  // and no exit, because the mouse stayed inside it throughout.
  EXPECT_EQ("pmen pmex pmen", recorder.Describe());
  EXPECT_EQ(1, window->entered);
  EXPECT_EQ(0, window->exited);
  EXPECT_EQ(10, NimUICursorManager::Get()->GetCurrentCursorID());
  // Off every window: the last pane and window are left and the cursor is the arrow again.
  move.v = 1000;
  mApplication->TrackMouse(move);
  EXPECT_EQ("pmen pmex pmen pmex", recorder.Describe());
  EXPECT_EQ(1, window->exited);
  EXPECT_EQ(1, NimUICursorManager::Get()->GetCurrentCursorID());
  EXPECT_EQ(nullptr, NimUIApplication::GetPaneUnderMouse());
  // With the pane gone, the point that used to hit it must resolve to the root pane behind it.
  delete right;
  move.v = 60;
  move.h = 120;
  mApplication->TrackMouse(move);
  EXPECT_EQ(window->GetRootPane(), NimUIApplication::GetPaneUnderMouse());
}

TEST_F(ApplicationTest, ActivationSendsANullActivationToBlockedWindowsAndNewDocumentIsClaimed) {
  struct Counting : public NimUIWindow {
    Counting() : NimUIWindow(0, FourCharCode("cnt ")) {}
    bool HandleEvent(NimUIEvent* event) override {
      // The cast comes first because other events pass through here too; a null pointer is counted
      // only on an activation event that carries a window pointer.
      auto* windowEvent = dynamic_cast<NimUIPointerEvent<NimUIWindow>*>(event);
      if (windowEvent != nullptr && event->GetCode() == FourCharCode("actw") && windowEvent->GetPointer() == nullptr) {
        ++nullActivations;
      }
      return NimUIWindow::HandleEvent(event);
    }
    int nullActivations = 0;
  };
  auto* blocked = new Counting();
  auto* dialog = new Counting();
  // Blocks both windows through the application, then frees the dialog, leaving one window of each
  // kind for the activation below.
  mApplication->BeginModal(dialog);
  NimUIEvent activate(FourCharCode("acta"));
  mApplication->HandleEvent(&activate);
  EXPECT_EQ(1, blocked->nullActivations);
  EXPECT_EQ(0, dialog->nullActivations);
  // The modal state has to end before the menu check: a blocked application would claim the item
  // but disable it.
  mApplication->EndModal(dialog);

  NimUICommand command;
  command.code = FourCharCode("newd");
  EXPECT_TRUE(mApplication->DispatchEvent(command));
  NimUIMenu menu;
  auto* item = new NimUIMenuItem(u"New", &menu);
  item->SetCommand(FourCharCode("newd"));
  EXPECT_TRUE(item->Update());
  EXPECT_TRUE(item->IsEnabled());
}

TEST_F(ApplicationTest, FocusEventsRecordTheTargetPaneAndALateFocusOutKeepsTheNewOne) {
  auto* window = new TrackedWindow();
  NimUIPane* first = NimUIPane::Create(window->GetRootPane(), 0, nullptr);
  NimUIPane* second = NimUIPane::Create(window->GetRootPane(), 0, nullptr);
  first->TakeFocus();
  EXPECT_EQ(first, mApplication->GetTargetPane());
  second->TakeFocus();
  EXPECT_EQ(second, mApplication->GetTargetPane());
  EXPECT_FALSE(first->HasFocus());
  // A focus-out for the first pane that arrives after the second took the focus. It names a pane
  // that is no longer the target, so the target must stay.
  NimUIPointerEvent<NimUIPane> late(FourCharCode("foou"), first);
  mApplication->HandleEvent(&late);
  EXPECT_EQ(second, mApplication->GetTargetPane());
  // A focused pane that goes hands the focus to the top of its tree, as hiding it would.
  delete second;
  EXPECT_EQ(window->GetRootPane(), mApplication->GetTargetPane());
  // The application's target pane and the window's own focused pane are separate records and must
  // agree after the deletion.
  EXPECT_EQ(window->GetRootPane(), window->GetFocusedPane());
}
}  // namespace
