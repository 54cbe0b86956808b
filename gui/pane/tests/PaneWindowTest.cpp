/*
 * Drives panes inside a shown window and checks how input, focus, enabling, context menus, saved
 * state, tooltips, themes and drop registration travel through the pane tree. The fixture opens a
 * RecordingWindow, and each test hangs its panes below the window's root pane. Mouse events enter
 * in screen coordinates, through NimUIClickDriver or the window's own dispatch calls, and pass
 * from the pane that is hit up to the root. Results are read from the counters of MousePane, from
 * recorded broadcasts, whose order shows the path taken, and from the imps of the test back end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gui/menu/NimUIPopupMenu.h"
#include "gui/pane/NimUIPane.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/pane/NimUIScrollingControl.h"
#include "gui/cursor/NimUIDragManager.h"
#include "gui/testing/BroadcastRecorder.h"
#include "gui/testing/NimUIClickDriver.h"
#include "gui/testing/NimUITestFixture.h"
#include "gui/testing/NimUITestMenuImps.h"
#include "gui/testing/NimUITestThemeImp.h"
#include "gui/theme/NimUITheme.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
// A window that records the context-menu stops and the messages its root pane sends it.
class RecordingWindow : public NimUIWindow {
 public:
  RecordingWindow() : NimUIWindow(0, FourCharCode("test")) {}
  // Notes the message before handing it on, so the window still reacts as an ordinary one.
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override {
    heard.push_back(message);
    return NimUIWindow::ListenToMessage(sender, message, parameter);
  }
  // Without offerItem the menu stays empty, which lets a test see that it was set up but not
  // shown.
  void SetupContextMenu(NimUIContextualMenu* menu, const NimUIPoint&) override {
    ++setups;
    if (offerItem) menu->AddCommand(u"Window item", FourCharCode("wind"));
  }
  void ExecuteContextMenu(uint32_t command) override { executed = command; }

  std::vector<uint32_t> heard;
  int setups = 0;
  bool offerItem = false;
  uint32_t executed = 0;
};

// A pane that counts the mouse input it gets.
class MousePane : public NimUIPaneContaining {
 public:
  MousePane(NimUIPane* super, const NimUIRect& frame) : NimUIPaneContaining(super, frame) { EnableMouseInput(true); }
  void MouseButton(const NimUIMouseRecord& mouse) override { (mouse.pressed != 0 ? presses : releases)++; }
  void MouseMove(const NimUIMouseRecord&) override { ++moves; }
  // Keeps a copy of the record; its coordinates are local to this pane, so the same click reads
  // differently at each level.
  void ClickAction(const NimUIClickRecord& click) override {
    ++clicks;
    lastClick = click;
  }
  int presses = 0;
  int releases = 0;
  int moves = 0;
  int clicks = 0;
  NimUIClickRecord lastClick;
};

class PaneWindowTest : public NimUITestFixture {
 protected:
  void SetUp() override {
    NimUITestFixture::SetUp();
    mWindow = new RecordingWindow();
    mWindow->Show();
    mWindow->Select();
    mRoot = mWindow->GetRootPane();
  }
  // The screen point of a pane's local point.
  static void Screen(NimUIPane* pane, double v, double h, int32_t* sv, int32_t* sh) {
    NimUIClickDriver::LocalToScreen(pane, v, h, sv, sh);
  }
  RecordingWindow* mWindow = nullptr;
  NimUIPane* mRoot = nullptr;
};

TEST_F(PaneWindowTest, TheWindowPaneCoversTheContentAndOwnsEveryPane) {
  // In screen coordinates: the content is 200 by 200 with its corner at 50, 50. The port frame has
  // the same size but starts at 0, 0.
  EXPECT_EQ((NimUIRect{50, 50, 250, 250}), mRoot->GetFrame());
  EXPECT_EQ((NimUIRect{0, 0, 200, 200}), mRoot->GetPortFrame());
  auto* imp = dynamic_cast<NimUITestWindowPaneImp*>(mRoot->GetImp());
  EXPECT_EQ(mWindow, imp->GetCreatedIn());
  EXPECT_EQ((NimUIRect{0, 0, 200, 200}), imp->GetBounds());
  EXPECT_EQ(FourCharCode("cont"), mRoot->GetPaneKind());
  EXPECT_EQ(FourCharCode("dlog"), mRoot->GetThemeID());

  NimUIPane* child = new NimUIPaneContaining(mRoot, NimUIRect{10, 10, 50, 50});
  EXPECT_EQ(mRoot->GetTheme(), child->GetTheme());
  EXPECT_EQ((NimUIRect{10, 10, 50, 50}), ImpOf(child)->GetBounds());
  BroadcastRecorder recorder{child};
  mWindow->SetContentSize(300, 250);
  // The corner stays, so the new width 300 and height 250 give right 50 + 300 = 350 and bottom 50
  // + 250 = 300.
  EXPECT_EQ((NimUIRect{50, 50, 300, 350}), mRoot->GetFrame());
  mWindow->MoveBy(10, 0);
  EXPECT_EQ((NimUIRect{50, 60, 300, 360}), mRoot->GetFrame());
  // Port coordinates start at the content's corner, so moving the window leaves them as they were.
  EXPECT_EQ((NimUIRect{10, 10, 50, 50}), child->GetPortFrame());
  EXPECT_GE(recorder.Count(FourCharCode("pgeo")), 1);
  delete mWindow;
  EXPECT_EQ(0u, NimUIWindowList::CountWindows());
}

TEST_F(PaneWindowTest, DisablingASuperPaneDisablesEveryControlBelowAndKeepsTheirFlags) {
  NimUIPane* group = new NimUIPaneContaining(mRoot, NimUIRect{0, 0, 100, 100});
  NimUIPane* child = new NimUIPaneContaining(group, NimUIRect{0, 0, 50, 50});
  NimUIPane* grandChild = NimUIPane::Create(child, 0, nullptr);
  group->Disable();
  for (NimUIPane* pane : {group, child, grandChild}) EXPECT_FALSE(ImpOf(pane)->IsEnabled());
  // The flag is the pane's own setting and survives, while IsEnabled also counts the panes above;
  // keeping them apart lets Enable restore the former state.
  EXPECT_TRUE(child->GetEnabledFlag());
  EXPECT_FALSE(grandChild->IsEnabled());
  // A control made below a disabled pane starts disabled as well.
  NimUIPane* late = NimUIPane::Create(child, 0, nullptr);
  EXPECT_FALSE(ImpOf(late)->IsEnabled());
  group->Enable();
  for (NimUIPane* pane : {group, child, grandChild, late}) EXPECT_TRUE(ImpOf(pane)->IsEnabled());
  child->Disable();
  group->Disable();
  group->Enable();
  // The child was disabled by itself before the group was, so enabling the group must not bring
  // back what lies below the child.
  EXPECT_FALSE(ImpOf(grandChild)->IsEnabled());
}

TEST_F(PaneWindowTest, AClickBubblesToTheRootThroughEnabledPanesOnly) {
  auto* outer = new MousePane(mRoot, NimUIRect{20, 20, 120, 120});
  auto* inner = new MousePane(outer, NimUIRect{10, 10, 40, 40});
  BroadcastRecorder recorder{inner, outer, mRoot};
  int32_t v = 0;
  int32_t h = 0;
  Screen(inner, 5, 6, &v, &h);
  EXPECT_EQ(inner, NimUIClickDriver::Click(mWindow, v, h));
  EXPECT_EQ(1, inner->clicks);
  EXPECT_DOUBLE_EQ(5, inner->lastClick.v);
  // The inner pane starts 10 to the right within the outer one, so its horizontal 6 becomes 16
  // there.
  EXPECT_DOUBLE_EQ(16, outer->lastClick.h);
  EXPECT_EQ((std::vector<NimSys::Broadcaster*>{inner, outer, mRoot}), recorder.SendersOf(FourCharCode("pclc")));
  EXPECT_EQ(1, inner->presses);
  EXPECT_EQ(1, inner->releases);

  recorder.Clear();
  inner->Disable();
  NimUIClickDriver::Click(mWindow, v, h);
  EXPECT_EQ(1, inner->clicks);
  EXPECT_EQ(2, outer->clicks);
  // The point still lies on the disabled inner pane, but the click starts its way at the outer
  // one.
  EXPECT_EQ((std::vector<NimSys::Broadcaster*>{outer, mRoot}), recorder.SendersOf(FourCharCode("pclc")));
  EXPECT_EQ(1, inner->presses);
  // The window hears the click that reached its root pane.
  EXPECT_NE(mWindow->heard.end(), std::find(mWindow->heard.begin(), mWindow->heard.end(), FourCharCode("pclc")));
}

TEST_F(PaneWindowTest, EdgesAreInsideAndAReleaseOutsideReachesOnlyTheTrackedPane) {
  auto* pane = new MousePane(mRoot, NimUIRect{20, 20, 60, 60});
  auto* other = new MousePane(mRoot, NimUIRect{100, 100, 140, 140});
  int32_t v = 0;
  int32_t h = 0;
  // The pane is 40 by 40, so this point lies exactly on its lower right edge and must still count
  // as inside.
  Screen(pane, 40, 40, &v, &h);
  NimUIMouseRecord press;
  press.pressed = 1;
  press.v = v;
  press.h = h;
  mWindow->DispatchMouseButton(press);
  EXPECT_EQ(1, pane->presses);
  EXPECT_EQ(pane, mWindow->GetClickedPane());

  // While the button is held, moves go to the tracked pane wherever they are.
  NimUIMouseRecord move = press;
  // The point moves to 20 + 40 + 120 = 180 both ways within the content, well outside the pressed
  // pane.
  move.v += 120;
  move.h += 120;
  mWindow->HandleMouseMoved(move);
  EXPECT_EQ(1, pane->moves);
  EXPECT_EQ(0, other->moves);
  // Copied from the move, so the button comes up at the far position.
  NimUIMouseRecord release = move;
  release.pressed = 0;
  mWindow->DispatchMouseUp(release);
  EXPECT_EQ(1, pane->releases);
  EXPECT_EQ(0, other->releases);
  EXPECT_EQ(nullptr, mWindow->GetClickedPane());
  // A release away from a pane that was not pressed does not reach it.
  mWindow->DispatchMouseUp(release);
  EXPECT_EQ(1, pane->releases);
}

TEST_F(PaneWindowTest, ContextMenusAreFilledUpTheTreeAndShownOnlyWithItems) {
  auto* pane = new MousePane(mRoot, NimUIRect{20, 20, 60, 60});
  BroadcastRecorder recorder{pane, mRoot};
  int32_t v = 0;
  int32_t h = 0;
  Screen(pane, 5, 5, &v, &h);
  // The menu is set up along the whole path but gets no item, so it is not shown and the command
  // is 0.
  EXPECT_EQ(0u, NimUIClickDriver::ContextClick(mWindow, v, h));
  EXPECT_EQ(0, NimUITestMenuImp::GetPopupCount());
  EXPECT_EQ(1, mWindow->setups);
  EXPECT_EQ((std::vector<NimSys::Broadcaster*>{pane, mRoot}), recorder.SendersOf(FourCharCode("cmms")));

  mWindow->offerItem = true;
  // Has to be set before the click, whose return value already is the chosen command.
  NimUITestMenuImp::ScriptChoice(FourCharCode("wind"));
  EXPECT_EQ(FourCharCode("wind"), NimUIClickDriver::ContextClick(mWindow, v, h));
  EXPECT_EQ(1, NimUITestMenuImp::GetPopupCount());
  EXPECT_EQ(v, NimUITestMenuImp::GetLastPopupV());
  EXPECT_EQ(FourCharCode("wind"), mWindow->executed);
  EXPECT_EQ((std::vector<NimSys::Broadcaster*>{pane, mRoot}), recorder.SendersOf(FourCharCode("cmme")));
  EXPECT_NE(mWindow->heard.end(), std::find(mWindow->heard.begin(), mWindow->heard.end(), FourCharCode("cmme")));
}

TEST_F(PaneWindowTest, FocusFollowsClicksRebuildsTheChainAndLeavesHiddenPanes) {
  auto* group = new NimUIPaneContaining(mRoot, NimUIRect{10, 10, 100, 100});
  auto* field = new MousePane(group, NimUIRect{5, 5, 25, 80});
  field->SetFocusFlags(NimUIPane::kFocusOnClick);
  BroadcastRecorder recorder{field, mWindow};
  int32_t v = 0;
  int32_t h = 0;
  Screen(field, 3, 3, &v, &h);
  NimUIClickDriver::Click(mWindow, v, h);
  EXPECT_TRUE(field->HasFocus());
  EXPECT_EQ(field, mApplication->GetTargetPane());
  EXPECT_EQ(field, mWindow->GetFocusedPane());
  // The window reports the change of focus before the pane that gains it.
  EXPECT_EQ((std::vector<NimSys::Broadcaster*>{mWindow, field}), recorder.SendersOf(FourCharCode("pgfo")));
  // The chain runs from the window's side chain through the root and the group to the field.
  EXPECT_EQ(mRoot, mWindow->GetSideChain()->GetTarget());
  EXPECT_EQ(group, mRoot->GetTarget());
  EXPECT_EQ(field, group->GetTarget());

  group->Hide();
  EXPECT_FALSE(field->HasFocus());
  // The group is hidden together with its field, so the focus goes to the root above them, and the
  // chain below the root is cut.
  EXPECT_EQ(mRoot, mApplication->GetTargetPane());
  EXPECT_EQ(1, recorder.Count(FourCharCode("plfo")));
  EXPECT_EQ(nullptr, mRoot->GetTarget());
  group->Show();
  EXPECT_EQ(nullptr, mRoot->FindSubPaneAt(NimUIPoint{-1, -1}));
  field->Hide();
  // The field spans 15 to 35 down and 15 to 90 across, so the point lies on it; being hidden, it
  // leaves the hit to its group.
  EXPECT_EQ(group, mRoot->FindSubPaneAt(NimUIPoint{20, 20}));
}

TEST_F(PaneWindowTest, ArrowKeysScrollByTheStepsUnlessAModifierIsHeld) {
  auto* pane = new NimUIPaneContaining(mRoot, NimUIRect{0, 0, 100, 100});
  pane->SetFocusFlags(NimUIPane::kFocusOnClick);
  pane->TakeFocus();
  // The image is no larger than the frame yet, so there is nothing to scroll and the key is left
  // unhandled.
  EXPECT_FALSE(NimUIClickDriver::PressKey(kNimUIKeyRight));
  pane->SetImageSize(125, 100);
  EXPECT_TRUE(NimUIClickDriver::PressKey(kNimUIKeyRight));
  EXPECT_EQ(-10, pane->GetImageRect().left);
  EXPECT_FALSE(NimUIClickDriver::PressKey(kNimUIKeyRight, kNimUIModifierShift));
  EXPECT_TRUE(NimUIClickDriver::PressKey(kNimUIKeyRight));
  EXPECT_TRUE(NimUIClickDriver::PressKey(kNimUIKeyRight));
  // The room to scroll is 125 - 100 = 25: the steps lead to 10, 20 and then only 25, and the
  // shortened last step still counts as handled. The step back is a full 10 again, to 15.
  EXPECT_EQ(-25, pane->GetImageRect().left);
  EXPECT_TRUE(NimUIClickDriver::PressKey(kNimUIKeyLeft));
  EXPECT_EQ(-15, pane->GetImageRect().left);
}

TEST_F(PaneWindowTest, StateWalksSkipAssignedIdsButVisitTheirSubPanes) {
  struct StatePane : public NimUIPaneContaining {
    StatePane(NimUIPane* super, uint32_t id, std::vector<uint32_t>* log)
        : NimUIPaneContaining(super, id, nullptr), mLog(log) {}
    void SaveState() override { mLog->push_back(GetPaneID()); }
    void RestoreState() override { mLog->push_back(GetPaneID()); }
    std::vector<uint32_t>* mLog;
  };
  std::vector<uint32_t> log;
  auto* anonymous = new StatePane(mRoot, 0, &log);
  new StatePane(anonymous, FourCharCode("spl1"), &log);
  auto* named = new StatePane(mRoot, FourCharCode("spl2"), &log);
  new StatePane(named, FourCharCode("spl3"), &log);
  mRoot->SaveStates();
  // Saving visits sub-panes first, so spl3 comes before its super-pane spl2; restoring below runs
  // the other way, from super-pane to sub-pane. The pane made with id 0 shows up in neither log.
  EXPECT_EQ((std::vector<uint32_t>{FourCharCode("spl1"), FourCharCode("spl3"), FourCharCode("spl2")}), log);
  log.clear();
  mRoot->RestoreStates();
  EXPECT_EQ((std::vector<uint32_t>{FourCharCode("spl1"), FourCharCode("spl2"), FourCharCode("spl3")}), log);
}

TEST_F(PaneWindowTest, TextToolTipsAndThemes) {
  NimUIPane* label = NimUIPane::Create(mRoot, 0, nullptr);
  BroadcastRecorder recorder{label};
  label->SetText(u"A long label");
  label->SetText(u"A long label");
  // The second call sets the same text and must not broadcast again.
  EXPECT_EQ(1, recorder.Count(FourCharCode("pval")));
  // 5 pixels cannot show 12 characters: the text becomes the tooltip.
  EXPECT_EQ(u"A long label", label->GetToolTipText());
  // Exactly as wide as the 12 characters, so the text fits and the tooltip it lent is taken back.
  label->ResizeFrameTo(12 * NimUITestPaneImp::kCharWidth, 20);
  EXPECT_EQ(u"", label->GetToolTipText());
  label->SetShowsToolTip(false);
  label->SetToolTipText(std::string("explicit"));
  EXPECT_EQ(u"", label->GetToolTipText());

  NimUITheme* list = NimUITheme::FindTheme(FourCharCode("itms"));
  ASSERT_NE(nullptr, list);
  EXPECT_EQ(nullptr, NimUITheme::FindTheme(FourCharCode("none")));
  auto* own = new NimUITheme(FourCharCode("mine"), nullptr);
  label->SetTheme(FourCharCode("mine"), nullptr);
  EXPECT_EQ(own, label->GetTheme());
  EXPECT_EQ(17, own->GetMetric(3));
  delete own;
  // The pane must let go of a theme that is destroyed, or it would be left with a dangling
  // pointer; its id goes back to 0 as well.
  EXPECT_EQ(0u, label->GetThemeID());
  EXPECT_EQ(nullptr, label->GetTheme());
  // The container paints its background through its theme.
  mRoot->Draw(NimUIRect{});
  auto* dialog = dynamic_cast<NimUITestThemeImp*>(mRoot->GetTheme()->GetImp());
  EXPECT_EQ(mRoot, dialog->GetLastPainted());
}
// A scroll bar as far as focus handling sees one: a 'scrb' pane that names the pane it scrolls.
class FakeScrollBar : public NimUIPaneContaining, public NimUIScrollingControl {
 public:
  FakeScrollBar(NimUIPane* super, NimUIPane* scrolled)
      : NimUIPaneContaining(super, NimUIRect{0, 0, 5, 5}), mScrolled(scrolled) {}
  uint32_t GetPaneKind() const override { return FourCharCode("scrb"); }
  NimUIPane* GetScrolledPane() const override { return mScrolled; }
  NimUIPane* mScrolled;
};

TEST_F(PaneWindowTest, AClippedPaneThatGainsTheFocusIsScrolledIntoView) {
  auto* view = new NimUIPaneContaining(mRoot, NimUIRect{0, 0, 100, 100});
  view->SetImageSize(100, 400);
  auto* field = new NimUIPaneContaining(view, NimUIRect{250, 10, 270, 90});
  auto* bar = new FakeScrollBar(mRoot, view);
  ASSERT_TRUE(field->IsClipped());
  // A disabled scroll bar does not count, so the first gain of focus leaves the view where it is.
  bar->Disable();
  field->TakeFocus();
  EXPECT_EQ(0, view->GetImageRect().top);
  // The focus has to be given up first, since only a pane that gains it is scrolled into view.
  field->ReleaseFocus();
  EXPECT_FALSE(field->HasFocus());
  bar->Enable();
  field->TakeFocus();
  // The field ends at 270 and the view shows 100, so 270 - 100 = 170 is the least that brings its
  // lower edge into view.
  EXPECT_EQ(-170, view->GetImageRect().top);
  EXPECT_FALSE(field->IsClipped());
}

TEST_F(PaneWindowTest, HighlightStatesSpreadDownAndDropTargetsRegisterOnce) {
  auto* row = new NimUIPaneContaining(mRoot, NimUIRect{0, 0, 20, 100});
  NimUIPane* cell = NimUIPane::Create(row, 0, nullptr);
  NimUIHiliteState state;
  state.SetSelected(true);
  state.SetAlternateRow(true);
  // The word holds just the two bits set here, so the state handed on below does not carry the
  // enabled one.
  EXPECT_EQ(NimUIHiliteState::kSelected | NimUIHiliteState::kAlternateRow, state.GetWord());
  row->SetHiliteState(state);
  EXPECT_TRUE(cell->GetHiliteState().IsSelected());
  EXPECT_FALSE(cell->GetHiliteState().IsEnabled());

  auto* drops = dynamic_cast<NimUITestDragManagerImp*>(NimUIDragManager::Get()->GetImp());
  cell->SetAcceptsDrops(true);
  EXPECT_TRUE(drops->IsRegistered(cell));
  NimUIDragManager::Get()->SetLastDropPane(cell);
  // The row takes its cell along. The cell's drop registration and the manager's last drop pane
  // have to go with it, or both would refer to a destroyed pane.
  delete row;
  EXPECT_FALSE(drops->IsRegistered(cell));
  EXPECT_EQ(nullptr, NimUIDragManager::Get()->GetLastDropPane());
}
}  // namespace
