/*
 * Runs windows on the test platform classes and checks how they handle keys, focus, closing,
 * sizes, list order, preference groups and cursors. Keys go in through the click driver, and the
 * outcome is read from the application, the window list or small panes that record what the window
 * did to them. Closing takes two steps, hiding at once and deleting when the events are pumped, so
 * after a pump a closed window's pointer is only compared, not followed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gui/cursor/NimUICursorManager.h"
#include "gui/pane/NimUIButtonRole.h"
#include "gui/pane/NimUIPane.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/pane/NimUITextSelectable.h"
#include "gui/testing/BroadcastRecorder.h"
#include "gui/testing/NimUIClickDriver.h"
#include "gui/testing/NimUITestFixture.h"
#include "gui/testing/NimUITestImps.h"
#include "sysframework/core/NimSysFourCharCode.h"
#include "sysframework/file/NoxFileSpec.h"
#include "sysframework/prefs/NoxPreferencesBasic.h"
#include "sysframework/prefs/PreferenceStoreRegistry.h"
#include "testing/TempFolder.h"

using NimSys::FourCharCode;

namespace {
using WindowTest = NimUITestFixture;

// A push button as far as the window sees one: a default or cancel mark and a hit action.
class FakeButton : public NimUIPaneContaining, public NimUIButtonRole {
 public:
  FakeButton(NimUIPane* super, uint32_t id) : NimUIPaneContaining(super, id, nullptr) {}
  uint32_t GetPaneKind() const override { return FourCharCode("butt"); }
  void SetDefault(bool on) override { isDefault = on; }
  void SetCancel(bool on) override { isCancel = on; }
  void HitAction(const NimUIHitRecord&) override { ++hits; }
  bool isDefault = false;
  bool isCancel = false;
  // A count and not a flag, so that a key which must not hit the button a second time can be
  // checked too.
  int hits = 0;
};

// An edit field as far as tabbing sees it. It keeps the last range it was asked to select; the
// vector stays empty until then.
class FakeEntry : public NimUIPaneContaining, public NimUITextSelectable {
 public:
  FakeEntry(NimUIPane* super, const NimUIRect& frame) : NimUIPaneContaining(super, frame) {}
  uint32_t GetPaneKind() const override { return FourCharCode("nter"); }
  void SelectText(int32_t from, int32_t to) override { selection = {from, to}; }
  std::vector<int32_t> selection;
};

// Follows Enter and Escape through each state of the two buttons: named but not yet there,
// present, disabled, and one button in both roles.
TEST_F(WindowTest, EnterAndEscapeHitTheDefaultAndCancelButtons) {
  static const NimUIDescriptionEntry description[] = {{0, FourCharCode("acpt"), FourCharCode("ok  ")},
                                                      {0, FourCharCode("titu"), reinterpret_cast<intptr_t>(u"Ask")},
                                                      {0, FourCharCode("left"), 100},
                                                      {0, FourCharCode("righ"), 400},
                                                      {0, 0, 0}};
  auto* window = new NimUIWindow(0, FourCharCode("dlg "), nullptr, description);
  EXPECT_EQ(u"Ask", window->GetTitle());
  EXPECT_EQ(300, window->GetContentRect().Width());
  window->ShowAndActivate();
  NimUIKeyRecord enter;
  enter.keyCode = kNimUIKeyReturn;
  // The id names no pane yet: the key is consumed anyway.
  EXPECT_TRUE(window->HandleKey(enter));
  // The description named this id before the pane existed. The hit below shows that a button added
  // later is still found by it.
  auto* ok = new FakeButton(window->GetRootPane(), FourCharCode("ok  "));
  auto* cancel = new FakeButton(window->GetRootPane(), FourCharCode("cncl"));
  EXPECT_TRUE(NimUIClickDriver::PressKey(kNimUIKeyKeypadEnter));
  EXPECT_EQ(1, ok->hits);
  // This window has no cancel button yet and, unlike the dialog in a later test, is not dismissed
  // by Escape, so the key is left unhandled.
  EXPECT_FALSE(NimUIClickDriver::PressKey(kNimUIKeyEscape));
  window->SetCancelButton(FourCharCode("cncl"));
  EXPECT_TRUE(cancel->isCancel);
  EXPECT_TRUE(NimUIClickDriver::PressKey(kNimUIKeyEscape));
  EXPECT_EQ(1, cancel->hits);
  cancel->Disable();
  // A disabled cancel button still uses up the key, but its count stays at 1.
  EXPECT_TRUE(NimUIClickDriver::PressKey(kNimUIKeyEscape));
  EXPECT_EQ(1, cancel->hits);
  // Moving the default role to another button must leave the old one unmarked; cancel now holds
  // both roles.
  window->SetDefaultButton(FourCharCode("cncl"));
  EXPECT_FALSE(ok->isDefault);
  EXPECT_TRUE(cancel->isDefault);
  // Enter with a modifier is not the default button's.
  EXPECT_FALSE(NimUIClickDriver::PressKey(kNimUIKeyReturn, kNimUIModifierShift));
}

// The panes are created in an order that differs from their places on screen, so creation order
// cannot pass for reading order. Frames are top, left, bottom, right: topLeft and topRight share
// top 10 and are ordered by left 10 and 100, then comes bottom at top 100.
TEST_F(WindowTest, TabMovesTheFocusInReadingOrderAndWraps) {
  auto* window = new NimUIWindow(0, FourCharCode("tabs"));
  window->ShowAndActivate();
  NimUIPane* root = window->GetRootPane();
  auto* bottom = new FakeEntry(root, NimUIRect{100, 10, 120, 90});
  auto* topRight = new FakeEntry(root, NimUIRect{10, 100, 30, 190});
  auto* topLeft = new FakeEntry(root, NimUIRect{10, 10, 30, 90});
  auto* hidden = new FakeEntry(root, NimUIRect{50, 10, 70, 90});
  // At top 50 this entry would come between topRight and bottom; the focus has to pass over it
  // because it is hidden.
  hidden->Hide();
  EXPECT_TRUE(NimUIClickDriver::PressKey(kNimUIKeyTab));
  EXPECT_EQ(topLeft, mApplication->GetTargetPane());
  // Arriving by Tab also selects the entry's text, asked for as the range 0 to -1.
  EXPECT_EQ((std::vector<int32_t>{0, -1}), topLeft->selection);
  NimUIClickDriver::PressKey(kNimUIKeyTab);
  EXPECT_EQ(topRight, mApplication->GetTargetPane());
  NimUIClickDriver::PressKey(kNimUIKeyTab);
  EXPECT_EQ(bottom, mApplication->GetTargetPane());
  NimUIClickDriver::PressKey(kNimUIKeyTab);
  EXPECT_EQ(topLeft, mApplication->GetTargetPane());
  // The wrap works backwards as well: from the first entry, Shift-Tab goes to the last.
  NimUIClickDriver::PressKey(kNimUIKeyTab, kNimUIModifierShift);
  EXPECT_EQ(bottom, mApplication->GetTargetPane());
}

// A pane of a kind only.
class KindPane : public NimUIPaneContaining {
 public:
  KindPane(NimUIPane* super, const NimUIRect& frame, uint32_t kind) : NimUIPaneContaining(super, frame), mKind(kind) {}
  uint32_t GetPaneKind() const override { return mKind; }

 private:
  uint32_t mKind;
};

// These panes offer nothing but their kind code and have no text selection interface, so Tab must
// accept them without one.
TEST_F(WindowTest, TabReachesDropDownChoicesAndTextAreas) {
  auto* window = new NimUIWindow(0x308, FourCharCode("tabk"));
  window->ShowAndActivate();
  NimUIPane* root = window->GetRootPane();
  auto* choice = new KindPane(root, NimUIRect{10, 10, 30, 90}, FourCharCode("popp"));
  auto* area = new KindPane(root, NimUIRect{40, 10, 90, 90}, FourCharCode("etxt"));
  NimUIClickDriver::PressKey(kNimUIKeyTab);
  EXPECT_EQ(choice, mApplication->GetTargetPane());
  NimUIClickDriver::PressKey(kNimUIKeyTab);
  EXPECT_EQ(area, mApplication->GetTargetPane());
}

// A focused push button comes before the default button on Return, and Escape closes windows that
// have no cancel button, except the main one.
TEST_F(WindowTest, EnterPressesAFocusedPushButtonAndEscapeDismissesADialogWithoutACancelButton) {
  auto* dialog = new NimUIWindow(0x308, FourCharCode("dial"));
  dialog->ShowAndActivate();
  auto* next = new FakeButton(dialog->GetRootPane(), FourCharCode("next"));
  auto* ok = new FakeButton(dialog->GetRootPane(), FourCharCode("ok  "));
  dialog->SetDefaultButton(FourCharCode("ok  "));
  // No push button has been given the focus yet, so Return goes to the default button.
  EXPECT_TRUE(NimUIClickDriver::PressKey(kNimUIKeyReturn));
  EXPECT_EQ(1, ok->hits);
  next->TakeFocus();
  ASSERT_EQ(next, mApplication->GetTargetPane());
  EXPECT_TRUE(NimUIClickDriver::PressKey(kNimUIKeyReturn));
  EXPECT_EQ(1, next->hits);
  // Still 1: the focused button took the key in place of the default one, not in addition to it.
  EXPECT_EQ(1, ok->hits);

  // No cancel button: Escape closes the dialog as its close box would.
  EXPECT_TRUE(NimUIClickDriver::PressKey(kNimUIKeyEscape));
  EXPECT_FALSE(dialog->IsVisible());
  // The dialog is hidden by now but deleted only here; afterwards its address serves just for the
  // lookup in the list.
  AppImp()->PumpEvents();
  EXPECT_FALSE(NimUIWindowList::Contains(dialog));

  // The program's main window stays.
  auto* frame = new NimUIWindow(0x1102, FourCharCode("main"));
  // Registration is what sets this window apart: the second one below has the same attributes but
  // is not registered, and Escape closes it.
  mApplication->RegisterWindow(frame);
  frame->ShowAndActivate();
  EXPECT_FALSE(NimUIClickDriver::PressKey(kNimUIKeyEscape));
  EXPECT_TRUE(frame->IsVisible());
  // A secondary window of the same kind goes.
  auto* figures = new NimUIWindow(0x1102, FourCharCode("figs"));
  figures->ShowAndActivate();
  EXPECT_TRUE(NimUIClickDriver::PressKey(kNimUIKeyEscape));
  EXPECT_FALSE(figures->IsVisible());
}

TEST_F(WindowTest, ClosingHidesAHideOnCloseWindowAndDeletesTheOthersLater) {
  auto* keeper = new NimUIWindow(0, FourCharCode("keep"));
  keeper->SetHideOnClose(true);
  keeper->Show();
  // False because the window was only hidden; it stays listed and can be shown again.
  EXPECT_FALSE(keeper->AttemptClose());
  EXPECT_FALSE(keeper->IsVisible());
  EXPECT_TRUE(NimUIWindowList::Contains(keeper));
  // The floating class alone turns on hiding on close, sets the persist flags to 0x0101 and lowers
  // the spacing from 5 to 4.
  auto* floating = new NimUIWindow(NimUIWindow::kClassFloating, FourCharCode("flot"));
  EXPECT_TRUE(floating->GetHideOnClose());
  EXPECT_EQ(0x0101u, floating->GetPersistFlags());
  EXPECT_EQ(4, floating->GetSpacing());
  EXPECT_EQ(5, keeper->GetSpacing());

  auto* plain = new NimUIWindow(0, FourCharCode("plan"));
  plain->ShowAndActivate();
  NimUICommand close;
  close.code = FourCharCode("clos");
  // The command is given to the application without naming a window and ends up closing the active
  // one.
  EXPECT_TRUE(mApplication->DispatchEvent(close));
  EXPECT_FALSE(plain->IsVisible());
  EXPECT_EQ(nullptr, mApplication->GetActiveWindow());
  // One event is handled, the delayed deletion, which takes the window off the list.
  EXPECT_EQ(1, AppImp()->PumpEvents());
  EXPECT_FALSE(NimUIWindowList::Contains(plain));
}

// Limits are given as least width, least height, greatest width, greatest height, where a 0 sets
// no bound: height 200 passes under the greatest height of 0.
TEST_F(WindowTest, ContentSizeFollowsTheLimitsButZeroStaysZero) {
  auto* window = new NimUIWindow(NimUIWindow::kResizable, FourCharCode("size"));
  auto* bound = new NimUIPaneContaining(window->GetRootPane(), NimUIRect{10, 10, 30, 190});
  bound->SetFlags(NimUIPane::kBindLeft | NimUIPane::kBindRight);
  // The limits apply at once to the present size: width 200 is raised to 250, height 200 stays.
  window->SetSizeLimits(250, 100, 400, 0);
  int32_t width = 0;
  int32_t height = 0;
  window->GetContentSize(&width, &height);
  EXPECT_EQ(250, width);
  EXPECT_EQ(200, height);
  // Bound on both sides, the pane keeps its margins of 10: the window grew by 50, so its right
  // edge goes from 190 to 240.
  EXPECT_EQ((NimUIRect{10, 10, 30, 240}), bound->GetFrame());
  // Each side is held by its own limit: 900 comes down to 400 and 50 goes up to 100.
  window->SetContentSize(900, 50);
  window->GetContentSize(&width, &height);
  EXPECT_EQ(400, width);
  EXPECT_EQ(100, height);
  // A width of 0 is taken as it is and not raised to the least width of 250.
  window->SetContentSize(0, 120);
  window->GetContentSize(&width, &height);
  EXPECT_EQ(0, width);
  EXPECT_EQ(0, window->GetRootPane()->GetFrame().Width());
  int32_t minWidth = 0;
  // Starts at -1 so that the 0 expected below must have been written by the call.
  int32_t maxHeight = -1;
  window->GetSizeLimits(&minWidth, nullptr, nullptr, &maxHeight);
  EXPECT_EQ(250, minWidth);
  EXPECT_EQ(0, maxHeight);
}

// The broadcast strings give the exact order of messages, so a change to the steps in the window
// list shows up here.
TEST_F(WindowTest, TheListPutsNewWindowsInFrontAndActivatedOnesLast) {
  BroadcastRecorder recorder{NimUIWindowList::GetBroadcaster()};
  auto* first = new NimUIWindow(NimUIWindow::kKindDocument, FourCharCode("doc "));
  auto* second = new NimUIWindow(NimUIWindow::kKindDocument, FourCharCode("doc "));
  EXPECT_EQ(second, NimUIWindowList::GetWindowAt(0));
  EXPECT_EQ(first, NimUIWindowList::GetWindowAt(1));
  // The count includes the window that is asked about.
  EXPECT_EQ(2, NimUIWindowList::CountWindowsWithContext(first));
  EXPECT_EQ("awin awin", recorder.Describe());
  recorder.Clear();
  first->ShowAndActivate();
  second->ShowAndActivate();
  EXPECT_EQ(second, NimUIWindowList::GetWindowAt(NimUIWindowList::GetLastWindowIndex()));
  EXPECT_EQ(second, NimUIWindowList::GetFrontDocumentWindow());
  // The first activation gives 'wlch fdwc'. The second gives 'wlch' for the deactivated first
  // window, whose front place is unchanged, and then 'wlch fdwc' for the new front.
  EXPECT_EQ("wlch fdwc wlch wlch fdwc", recorder.Describe());
  recorder.Clear();
  // Hiding the active window deactivates it: the front document window changes once it has left
  // the list.
  delete second;
  // The 'wlch fdwc' in the middle comes from hiding the window, between 'pwin' and 'rwin'. The
  // last 'wlch' is the closing check, which finds the front already recorded.
  EXPECT_EQ("pwin wlch fdwc rwin wlch", recorder.Describe());
  EXPECT_EQ(first, NimUIWindowList::GetFrontDocumentWindow());
  // The default content spans 50 to 250 both ways, so (60, 60) is inside the first window and
  // (600, 600) outside.
  EXPECT_EQ(first, NimUIWindowList::FindWindowAtPoint(60, 60));
  EXPECT_EQ(nullptr, NimUIWindowList::FindWindowAtPoint(600, 600));
  // The broadcaster is static and outlives the recorder, which is local to this test.
  NimUIWindowList::GetBroadcaster()->RemoveListener(&recorder);
}

// The argument of GetPrefsGroup decides about missing groups: true only looks for an existing one,
// false creates it. With no preference store, neither gives a group.
TEST_F(WindowTest, PreferenceGroupsAreNamedByWindowIdAndInstance) {
  auto* window = new NimUIWindow(0, FourCharCode("pref"));
  EXPECT_FALSE(window->GetPrefsGroup(false));
  EXPECT_FALSE(mApplication->GetPrefsGroup());

  TempFolder folder("qx-gui-prefs");
  auto* store = new NimSys::NoxPreferencesBasic();
  store->SetFileSpec(NimSys::NoxFileSpec(folder.File("Test Prefs").c_str()));
  NimSys::SetUserPreferencesStore(store);
  EXPECT_FALSE(window->GetPrefsGroup(true));
  NimSys::NoxPreferencesGroupRef first = window->GetPrefsGroup(false);
  ASSERT_TRUE(first);
  first->SetInteger("OriginX", 11);
  auto* second = new NimUIWindow(0, FourCharCode("pref"));
  NimSys::NoxPreferencesGroupRef secondGroup = second->GetPrefsGroup(false);
  secondGroup->SetInteger("OriginX", 22);
  NimSys::NoxPreferencesGroupRef windows = mApplication->GetPrefsGroup()->GetGroup("Windows")->GetGroup("pref");
  EXPECT_EQ(11, windows->GetGroup(1)->GetInteger("OriginX"));
  EXPECT_EQ(22, windows->GetGroup(2)->GetInteger("OriginX"));
  delete second;
  // Removed only after the window is deleted, since a window leaving the list may save its
  // geometry.
  windows->RemoveItem("2");
  auto* third = new NimUIWindow(0, FourCharCode("pref"));
  // A second instance with no group of its own finds the first's.
  EXPECT_EQ(11, third->GetPrefsGroup(true)->GetInteger("OriginX"));
  // With this flag the window uses the group of the window id itself, without an instance number.
  third->SetPersistFlags(0x0001);
  EXPECT_EQ(windows, third->GetPrefsGroup(true));
  // The windows go while the store is still set, and the group references are let go before it is
  // taken away.
  delete third;
  delete window;
  first = NimSys::NoxPreferencesGroupRef();
  secondGroup = NimSys::NoxPreferencesGroupRef();
  windows = NimSys::NoxPreferencesGroupRef();
  NimSys::SetUserPreferencesStore(nullptr);
}

TEST_F(WindowTest, CursorsByNumberAndByName) {
  NimUICursorManager* cursors = NimUICursorManager::Get();
  EXPECT_FALSE(cursors->SetCursorByID(0));
  EXPECT_FALSE(cursors->SetCursorByID(99));
  EXPECT_TRUE(cursors->SetCursorByID(12));
  EXPECT_EQ(12, NimUITestCursorImp::GetAppliedStandard());
  // Number 12 is already taken, so adding this cursor under it changes nothing: standard cursor 12
  // is still applied, not 5.
  auto* replacement = new NimUITestCursorImp();
  replacement->LoadStandard(5);
  cursors->Add(12, replacement);
  cursors->SetCursorByID(12);
  EXPECT_EQ(12, NimUITestCursorImp::GetAppliedStandard());
  // An unknown name gives cursor 1 and not an error value.
  EXPECT_EQ(1, cursors->GetCursorIDByName("Missing", ""));
  static const NimUICursorTableEntry table[] = {
      {"Grab", "NimUI", 3, 4}, {"Missing", "", 0, 0}, {nullptr, nullptr, 0, 0}};
  int image = 0;
  cursors->SetImageLookup([&image](const std::string& name, const std::string&) {
    return name == "Grab" ? reinterpret_cast<NimUIDrawingImage*>(&image) : nullptr;
  });
  cursors->RegisterCursorTable(table);
  // Registering the table again adds nothing, and "Missing" gets no number because the lookup has
  // no image for it. So "Grab" is 16 and 17 stays free.
  cursors->RegisterCursorTable(table);
  EXPECT_EQ(16, cursors->GetCursorIDByName("Grab", "NimUI"));
  EXPECT_EQ(nullptr, cursors->Find(17));

  // A pane's cursor applies while it is enabled; the window's cursor is the fallback.
  auto* window = new NimUIWindow(0, FourCharCode("curs"));
  NimUIPane* pane = NimUIPane::Create(window->GetRootPane(), 0, nullptr);
  pane->SetCursorID(10);
  // UpdateCursor leaves its choice in the shared manager, so the number is read back there and not
  // from the pane.
  pane->UpdateCursor(0);
  EXPECT_EQ(10, cursors->GetCurrentCursorID());
  pane->Disable();
  window->SetCursorID(5);
  pane->UpdateCursor(0);
  EXPECT_EQ(5, cursors->GetCurrentCursorID());
}
}  // namespace
