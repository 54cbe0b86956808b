#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/desktop/NimUIDesktop.h"
#include "gui/desktop/NimUIMenuWindowItem.h"
#include "gui/menu/NimUIMenu.h"
#include "gui/menu/NimUIMenuBar.h"
#include "gui/menu/NimUIMenuItem.h"
#include "gui/testing/NimUIClickDriver.h"
#include "gui/testing/NimUITestFixture.h"
#include "gui/testing/NimUITestImps.h"
#include "gui/testing/NimUITestWindowMoves.h"
#include "gui/text/NimUIStrings.h"
#include "gui/window/BroadcastMoveWindowParameters.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
constexpr uint32_t kModeless = 0x0100;
constexpr uint32_t kFloating = 0x0200;
constexpr uint32_t kModal = 0x0300;

// A running application's desktop, in the application's side chain.
class DesktopTest : public NimUITestFixture {
 protected:
  void SetUp() override {
    NimUITestFixture::SetUp();
    mDesktop = NimUIDesktop::AddUse();
    mApplication->AddToSideChain(mDesktop);
  }
  void TearDown() override {
    NimUIDesktop::RemoveUse();
    NimUITestFixture::TearDown();
  }

  static NimUIWindow* MakeWindow(uint32_t attributes, const char16_t* title, int32_t top = 50, int32_t left = 50,
                                 int32_t bottom = 250, int32_t right = 250) {
    const NimUIDescriptionEntry frame[] = {{0, FourCharCode("top "), top},
                                           {0, FourCharCode("left"), left},
                                           {0, FourCharCode("bott"), bottom},
                                           {0, FourCharCode("righ"), right},
                                           {0, 0, 0}};
    auto* window = new NimUIWindow(attributes, FourCharCode("desk"), nullptr, frame);
    window->SetTitle(title);
    return window;
  }

  // The Window menu's items as "A", "-" for a separator, with "*" after a checked one and "!"
  // after a disabled one.
  std::vector<std::string> MenuItems() const {
    std::vector<std::string> items;
    NimUIMenu* menu = mDesktop->GetWindowMenu();
    for (int32_t index = 0; menu != nullptr && index < menu->CountItems(); ++index) {
      NimUIMenuItem* item = menu->GetItem(index);
      if (dynamic_cast<NimUIMenuWindowItem*>(item) == nullptr) {
        items.push_back("-");
        continue;
      }
      std::string text(item->GetText().begin(), item->GetText().end());
      if (item->IsChecked()) text += "*";
      if (!item->IsEnabled()) text += "!";
      items.push_back(text);
    }
    return items;
  }

  NimUIDesktop* mDesktop = nullptr;
};

TEST_F(DesktopTest, TheWindowMenuListsTitledFloatingWindowsThenVisibleModelessOnes) {
  NimUIMenuBar bar;
  NimUIMenuBar::SetCurrent(&bar);
  NimUIWindow* b = MakeWindow(kFloating, u"B");
  NimUIWindow* a = MakeWindow(kFloating, u"A");
  MakeWindow(kFloating, u"");
  NimUIWindow* modeless = MakeWindow(kModeless, u"Main");
  NimUIWindow* hidden = MakeWindow(kModeless, u"Hidden");
  MakeWindow(kModal, u"Dialog")->Show();
  hidden->SetMenuTitle(u"Also hidden");
  b->Show();
  modeless->ShowAndActivate();
  ASSERT_NE(nullptr, mDesktop->GetWindowMenu());
  EXPECT_TRUE(bar.Contains(mDesktop->GetWindowMenu()));
  EXPECT_EQ(GetFrameworkText(FourCharCode("supp"), FourCharCode("desk"), "MENU-WINDOW", "NimUIFramework"),
            mDesktop->GetWindowMenu()->GetTitle());
  EXPECT_EQ((std::vector<std::string>{"A", "B*", "-", "Main"}), MenuItems());
  // The marks and states are the items' own update.
  mDesktop->GetWindowMenu()->UpdateItems();
  EXPECT_EQ((std::vector<std::string>{"A", "B*", "-", "Main*"}), MenuItems());
  mApplication->Block();
  mDesktop->GetWindowMenu()->UpdateItems();
  EXPECT_EQ((std::vector<std::string>{"A!", "B*!", "-", "Main*!"}), MenuItems());
  mApplication->Unblock();

  // Choosing a floating window's item hides it when shown, and shows it when hidden.
  mDesktop->GetWindowMenu()->GetItem(1)->Choose();
  EXPECT_FALSE(b->IsVisible());
  mDesktop->GetWindowMenu()->GetItem(0)->Choose();
  EXPECT_TRUE(a->IsVisible());
  EXPECT_TRUE(a->IsActive());
  mDesktop->GetWindowMenu()->UpdateItems();
  EXPECT_EQ((std::vector<std::string>{"A*", "B", "-", "Main"}), MenuItems());

  // Without windows the menu stays in the bar, empty.
  while (NimUIWindowList::CountWindows() > 0) delete NimUIWindowList::GetWindowAt(0);
  ASSERT_NE(nullptr, mDesktop->GetWindowMenu());
  EXPECT_EQ(0, mDesktop->GetWindowMenu()->CountItems());
  EXPECT_TRUE(bar.Contains(mDesktop->GetWindowMenu()));

  // A new bar gets a menu of its own; the old one is forgotten with its bar.
  NimUIMenuBar next;
  NimUIMenuBar::SetCurrent(&next);
  EXPECT_EQ(nullptr, mDesktop->GetWindowMenu());
  MakeWindow(kModeless, u"Again")->Show();
  ASSERT_NE(nullptr, mDesktop->GetWindowMenu());
  EXPECT_TRUE(next.Contains(mDesktop->GetWindowMenu()));
  NimUIMenuBar::SetCurrent(nullptr);

  // A current bar that is deleted takes its Window menu along, and the desktop lets it go.
  auto* last = new NimUIMenuBar();
  NimUIMenuBar::SetCurrent(last);
  mDesktop->RebuildWindowMenu();
  ASSERT_NE(nullptr, mDesktop->GetWindowMenu());
  delete last;
  EXPECT_EQ(nullptr, mDesktop->GetWindowMenu());
}

TEST_F(DesktopTest, ASettingThatIsEvenOrSmallKeepsTheBarFreeOfAWindowMenu) {
  NimUIMenuBar bar;
  NimUIMenuBar::SetCurrent(&bar);
  for (uint32_t setting : {770u, 0u, 255u}) {
    mDesktop->SetWindowMenuSetting(setting);
    MakeWindow(kModeless, u"Main")->Show();
    EXPECT_EQ(nullptr, mDesktop->GetWindowMenu()) << setting;
    EXPECT_EQ(0, bar.CountMenus()) << setting;
  }
  mDesktop->SetWindowMenuSetting(257);
  mDesktop->RebuildWindowMenu();
  EXPECT_EQ(1, bar.CountMenus());
  NimUIMenuBar::SetCurrent(nullptr);
}

TEST_F(DesktopTest, F8HidesTheShownFloatingWindowsAndBringsBackOnlyThose) {
  mDesktop->SetWindowMenuSetting(770);
  NimUIWindow* a = MakeWindow(kFloating, u"A");
  NimUIWindow* b = MakeWindow(kFloating, u"B");
  NimUIWindow* main = MakeWindow(kModeless, u"Main");
  a->Show();
  main->ShowAndActivate();
  EXPECT_FALSE(NimUIClickDriver::PressKey(kNimUIKeyF8, kNimUIModifierControl));
  EXPECT_TRUE(a->IsVisible());
  EXPECT_TRUE(NimUIClickDriver::PressKey(kNimUIKeyF8));
  EXPECT_FALSE(a->IsVisible());
  EXPECT_FALSE(b->IsVisible());
  EXPECT_TRUE(main->IsVisible());
  EXPECT_TRUE(mDesktop->AreFloatingWindowsHidden());
  EXPECT_TRUE(NimUIClickDriver::PressKey(kNimUIKeyF8));
  EXPECT_TRUE(a->IsVisible());
  EXPECT_FALSE(b->IsVisible());
  EXPECT_FALSE(mDesktop->AreFloatingWindowsHidden());
  EXPECT_FALSE(mDesktop->AreHiddenByKey());
}

// Frames are the content with a 20-pixel title bar and 1-pixel borders.
TEST_F(DesktopTest, ADraggedWindowSnapsToAnEdgeCloserThanTenPixels) {
  NimUIWindow* other = MakeWindow(0, u"Other", 100, 500, 300, 700);   // frame left 499
  NimUIWindow* window = MakeWindow(0, u"Moved", 100, 100, 300, 300);  // frame right 301
  other->Show();
  window->Show();
  window->AddListener(mDesktop);
  struct Case {
    int32_t dh;
    int32_t right;
  };
  // Right edges 9 and 10 pixels short of the other's left edge, and 9 beyond it.
  for (const Case& c : {Case{189, 499}, Case{188, 489}, Case{207, 499}}) {
    const NimUIRect before = window->GetFrameRect();
    const NimUIRect placed = NimUITestWindowMoves::DragBy(window, c.dh, 0);
    EXPECT_EQ(c.right, placed.right) << c.dh;
    EXPECT_EQ(before.top, placed.top) << c.dh;
    EXPECT_EQ(placed, window->GetFrameRect());
    window->MoveBy(before.left - placed.left, 0);
  }
  // A window that does not overlap the other's height within 10 pixels is not its neighbour.
  window->MoveBy(0, 400);
  EXPECT_EQ(489, NimUITestWindowMoves::DragBy(window, 188 + 1, 0).right - 1);
  EXPECT_EQ(nullptr, mDesktop->GetTrackedWindow());
}

TEST_F(DesktopTest, EqualDistancesSnapTheFirstEdgePairAndAttachedWindowsSnapToo) {
  // 10 pixels wider than the moved window: its left and right edges are 5 pixels off at once.
  NimUIWindow* wider = MakeWindow(0, u"Wider", 100, 500, 300, 710);
  NimUIWindow* window = MakeWindow(0, u"Moved", 100, 100, 300, 300);
  wider->Show();
  window->Show();
  window->AddListener(mDesktop);
  EXPECT_EQ(499, NimUITestWindowMoves::DragBy(window, 405, 0).left);
  delete wider;
  delete window;

  NimUIWindow* top = MakeWindow(3, u"Top", 100, 100, 300, 300);        // frame 79, 99, 301, 301
  NimUIWindow* below = MakeWindow(3, u"Below", 322, 100, 400, 300);    // hangs below it
  NimUIWindow* beside = MakeWindow(3, u"Beside", 372, 500, 450, 700);  // level with the one below only
  for (NimUIWindow* each : {top, below, beside}) each->Show();
  top->AddListener(mDesktop);
  // The one below comes within 8 pixels of the one beside; it pulls the whole group along.
  EXPECT_EQ(499, NimUITestWindowMoves::DragBy(top, 190, 0).right);
  EXPECT_EQ(499, below->GetFrameRect().right);
}

TEST_F(DesktopTest, AMoveStaysOnTheScreenAndANestedMoveReportIsIgnored) {
  NimUIWindow* window = MakeWindow(0, u"Moved", 100, 100, 300, 300);
  window->Show();
  window->AddListener(mDesktop);
  // The work area of the one monitor is 1920 wide: the left edge stops 10 pixels short of it.
  EXPECT_EQ(1910, NimUITestWindowMoves::DragBy(window, 3000, 0).left);
  NimUITestWindowMoves::SetEcho(true);
  const NimUIRect placed = NimUITestWindowMoves::DragBy(window, -1000, 50);
  EXPECT_EQ(1, NimUITestWindowMoves::GetEchoCount());
  EXPECT_EQ(910, placed.left);
  EXPECT_EQ(129, placed.top);
}

TEST_F(DesktopTest, WindowsOfKind3HangingBelowTheTrackedOneMoveWithIt) {
  NimUIWindow* top = MakeWindow(3, u"Top", 100, 100, 300, 300);          // frame 79, 99, 301, 301
  NimUIWindow* below = MakeWindow(3, u"Below", 322, 250, 400, 450);      // frame top 301, left 249
  NimUIWindow* further = MakeWindow(3, u"Further", 422, 400, 500, 600);  // frame top 401 = below's bottom
  NimUIWindow* apart = MakeWindow(3, u"Apart", 322, 350, 400, 500);      // left 349 is beyond 301
  NimUIWindow* hidden = MakeWindow(3, u"Hidden", 322, 100, 400, 200);
  NimUIWindow* otherKind = MakeWindow(2, u"Kind2", 322, 100, 400, 200);
  for (NimUIWindow* window : {top, below, further, apart, otherKind}) window->Show();
  EXPECT_EQ((std::vector<NimUIWindow*>{below, further}), NimUIDesktop::CollectAttachedWindows(top));
  EXPECT_TRUE(NimUIDesktop::CollectAttachedWindows(otherKind).empty());
  top->AddListener(mDesktop);
  const NimUIRect belowBefore = below->GetFrameRect();
  const NimUIRect furtherBefore = further->GetFrameRect();
  const NimUIRect apartBefore = apart->GetFrameRect();
  NimUITestWindowMoves::BeginMove(top);
  EXPECT_EQ(top, mDesktop->GetTrackedWindow());
  // The screen, its work area and the unattached windows of the same kind; not the attached ones.
  EXPECT_EQ(3u, mDesktop->GetSnapRectangles().size());
  // Far enough from the window apart that nothing snaps.
  NimUITestWindowMoves::MoveBy(top, 20, 30);
  NimUITestWindowMoves::EndMove(top);
  NimUIRect expected = belowBefore;
  expected.Offset(30, 20);
  EXPECT_EQ(expected, below->GetFrameRect());
  expected = furtherBefore;
  expected.Offset(30, 20);
  EXPECT_EQ(expected, further->GetFrameRect());
  EXPECT_EQ(apartBefore, apart->GetFrameRect());
  EXPECT_EQ(322, hidden->GetContentRect().top);

  // Sizing drags them by the change of the left and the bottom edge.
  NimUITestWindowMoves::BeginSize(top);
  NimUIRect sized = top->GetFrameRect();
  sized.bottom += 25;
  sized.left -= 5;
  NimUITestWindowMoves::SizeTo(top, sized);
  NimUITestWindowMoves::EndSize(top);
  expected.Offset(25, -5);
  EXPECT_EQ(expected, further->GetFrameRect());
  EXPECT_EQ(sized, top->GetFrameRect());
}

TEST_F(DesktopTest, MovesOfOtherWindowsAndAfterTheEndAreIgnored) {
  NimUIWindow* window = MakeWindow(0, u"Moved", 100, 100, 300, 300);
  NimUIWindow* stranger = MakeWindow(0, u"Stranger", 100, 600, 300, 800);
  window->Show();
  window->AddListener(mDesktop);
  NimUITestWindowMoves::BeginMove(window);
  NimUIRect proposed = stranger->GetFrameRect();
  proposed.Offset(0, 50);
  BroadcastMoveWindowParameters foreign(stranger, proposed);
  window->BroadcastMessage(FourCharCode("mwim"), &foreign);
  EXPECT_EQ(proposed, foreign.GetRect());
  EXPECT_EQ(600, stranger->GetContentRect().left);
  NimUITestWindowMoves::EndMove(window);
  EXPECT_EQ(nullptr, mDesktop->GetTrackedWindow());
  EXPECT_TRUE(mDesktop->GetSnapRectangles().empty());
  // A window that goes during a drag stops the tracking.
  NimUITestWindowMoves::BeginMove(window);
  delete stranger;
  EXPECT_EQ(nullptr, mDesktop->GetTrackedWindow());
}
}  // namespace
