#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gui/layout/NimUICardLayout.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/screen/NimUIScreens.h"
#include "gui/testing/NimUITestFixture.h"
#include "gui/testing/NimUITestImps.h"
#include "sysframework/core/NimSysFourCharCode.h"
#include "sysframework/file/NoxFileSpec.h"
#include "sysframework/prefs/NoxPreferencesBasic.h"
#include "sysframework/prefs/PreferenceStoreRegistry.h"
#include "testing/TempFolder.h"

using NimSys::FourCharCode;
using NimSys::NoxPreferencesGroupRef;

namespace {
// Windows with a preference store to save into.
class WindowGeometryTest : public NimUITestFixture {
 protected:
  void SetUp() override {
    NimUITestFixture::SetUp();
    auto* store = new NimSys::NoxPreferencesBasic();
    store->SetFileSpec(NimSys::NoxFileSpec(mFolder.File("Test Prefs").c_str()));
    NimSys::SetUserPreferencesStore(store);
  }
  void TearDown() override {
    NimUITestFixture::TearDown();
    NimSys::SetUserPreferencesStore(nullptr);
  }

  // The group of the window id "geom", or of one of its instances; null when missing.
  NoxPreferencesGroupRef Saved(int32_t instance = 0) {
    NoxPreferencesGroupRef framework = mApplication->GetPrefsGroup();
    if (!framework || !framework->GetGroup("Windows")) return NoxPreferencesGroupRef();
    NoxPreferencesGroupRef kind = framework->GetGroup("Windows")->GetGroup("geom");
    if (!kind || instance == 0) return kind;
    return kind->GetGroup(instance);
  }

  static NimUIWindow* MakeWindow(uint32_t attributes, int32_t persist) {
    const NimUIDescriptionEntry description[] = {{0, FourCharCode("resl"), persist}, {0, 0, 0}};
    return new NimUIWindow(attributes, FourCharCode("geom"), nullptr, description);
  }

  TempFolder mFolder{"qx-gui-geometry"};
};

TEST_F(WindowGeometryTest, ScreensAndWorkAreasBySelector) {
  EXPECT_EQ((NimUIRect{0, 0, 1040, 1920}), NimUIScreens::GetWorkArea(3));
  EXPECT_EQ((NimUIRect{0, 0, 1080, 1920}), NimUIScreens::GetScreenRect(-2));

  const NimUIRect left{0, 0, 1080, 1920};
  const NimUIRect right{-100, 1920, 1100, 3840};
  NimUITestScreenImp::SetMonitors({right, left}, NimUIRect{0, 0, 1040, 1920});
  EXPECT_EQ((NimUIRect{-100, 0, 1100, 3840}), NimUIScreens::GetWorkArea(-2));
  EXPECT_EQ(right, NimUIScreens::GetScreenRect(-1));
  EXPECT_EQ(left, NimUIScreens::GetWorkArea(-1));
  EXPECT_EQ(left, NimUIScreens::GetWorkArea(1));
  EXPECT_TRUE(NimUIScreens::GetWorkArea(5).IsEmpty());
  NimUITestScreenImp::SetCursorPosition(NimUIPoint{100, 2500});
  EXPECT_EQ(right, NimUIScreens::GetWorkArea(-3));
  // The active window wins over the cursor; off every monitor, the first one answers.
  auto* window = new NimUIWindow(0, FourCharCode("scrn"));
  window->ShowAndActivate();
  EXPECT_EQ(left, NimUIScreens::GetWorkArea(-3));
  window->MoveTo(NimUIPoint{5000, 9000});
  EXPECT_EQ(right, NimUIScreens::GetWorkArea(-3));
}

TEST(ScreenRuleTest, TheRuleOverAMonitorListBySelector) {
  using NimUIScreens::SelectRect;
  // Two monitors, the second left of and above the first, each with a panel.
  const NimUIMonitor first{NimUIRect{0, 0, 1080, 1920}, NimUIRect{0, 0, 1040, 1920}};
  const NimUIMonitor second{NimUIRect{-200, -1280, 824, 0}, NimUIRect{-170, -1280, 824, 0}};
  const std::vector<NimUIMonitor> both{second, first};
  const NimUIPoint onSecond{100, -100};
  const NimUIRect overFirst{10, 10, 20, 20};
  // Over no monitor: the first of the list answers.
  const NimUIRect farAway{5000, 5000, 5010, 5010};
  struct Case {
    int32_t selector;
    bool workArea;
    const NimUIRect* active;
    NimUIRect expected;
  };
  const Case cases[] = {
      {-2, false, nullptr, NimUIRect{-200, -1280, 1080, 1920}},
      {-2, true, nullptr, NimUIRect{-200, -1280, 1080, 1920}},
      // The primary screen is monitor 0 of the list; the primary work area the monitor over (0, 0).
      {-1, false, nullptr, second.rect},
      {-1, true, nullptr, first.rect},
      {-3, true, nullptr, second.rect},
      {-3, true, &overFirst, first.rect},
      {-3, false, &farAway, second.rect},
      {1, true, nullptr, first.rect},
      {2, false, nullptr, NimUIRect{}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, SelectRect(both, c.selector, c.workArea, c.active, onSecond))
        << c.selector << (c.workArea ? " work area" : " screen");
  }
  // With one monitor every selector answers its whole size at (0, 0), or its work area.
  const std::vector<NimUIMonitor> one{second};
  for (int32_t selector : {-3, -2, -1, 0, 3}) {
    EXPECT_EQ((NimUIRect{0, 0, 1024, 1280}), SelectRect(one, selector, false, nullptr, onSecond)) << selector;
    EXPECT_EQ(second.workArea, SelectRect(one, selector, true, nullptr, onSecond)) << selector;
  }
  // No monitor over (0, 0), and none at all.
  const std::vector<NimUIMonitor> apart{second, NimUIMonitor{NimUIRect{0, 10, 100, 110}, NimUIRect{0, 10, 100, 110}}};
  EXPECT_EQ(NimUIRect{}, SelectRect(apart, -1, true, nullptr, onSecond));
  EXPECT_EQ(NimUIRect{}, SelectRect({}, -2, true, nullptr, onSecond));
}

TEST_F(WindowGeometryTest, AShownWindowGrowsToACardThatAsksForMoreRoomAsFarAsTheWorkArea) {
  // The default content (50, 50, 250, 250) on a screen whose work area is 1920 x 1040.
  auto* window = new NimUIWindow(0, FourCharCode("card"));
  NimUIPane* root = window->GetRootPane();
  auto* cards = new NimUICardLayout;
  NimUIPane* pages[] = {new NimUIPaneContaining(root, 0, nullptr), new NimUIPaneContaining(root, 0, nullptr),
                        new NimUIPaneContaining(root, 0, nullptr), new NimUIPaneContaining(root, 0, nullptr)};
  for (int32_t index = 0; index < 4; ++index) cards->AddCard(index, pages[index]);
  root->SetLayout(cards);
  window->Show();
  const NimUIRect area = NimUIScreens::GetWorkArea(3);
  struct Case {
    int32_t card;
    int32_t width;
    int32_t height;
    NimUIRect content;
  };
  // Filled once shown, as a wizard fills its next page: the window grows to the card, keeps its
  // size for a smaller one and stops at the work area's edges (the card scrolls beyond them).
  for (const Case& c : {Case{1, 600, 500, NimUIRect{50, 50, 550, 650}}, Case{2, 100, 100, NimUIRect{50, 50, 550, 650}},
                        Case{3, 5000, 3000, NimUIRect{}}}) {
    pages[c.card]->SetMinimumSizeFloor(c.width, c.height);
    cards->ShowCard(c.card);
    if (!c.content.IsEmpty()) {
      EXPECT_EQ(c.content, window->GetContentRect()) << c.card;
    } else {
      const NimUIRect frame = window->GetFrameRect();
      EXPECT_TRUE(frame.top >= area.top && frame.left >= area.left && frame.bottom <= area.bottom &&
                  frame.right <= area.right)
          << c.card;
      EXPECT_GT(window->GetContentRect().Width(), 600) << c.card;
    }
  }
}

TEST_F(WindowGeometryTest, CenterOnTheScreenOrAnotherWindow) {
  // The default content (50, 50, 250, 250) makes a frame 222 high and 202 wide.
  auto* small = new NimUIWindow(0, FourCharCode("smal"));
  small->CenterOn(nullptr);
  EXPECT_EQ((NimUIRect{272, 859, 494, 1061}), small->GetFrameRect());

  const NimUIDescriptionEntry bigFrame[] = {{0, FourCharCode("left"), 0},
                                            {0, FourCharCode("righ"), 1000},
                                            {0, FourCharCode("top "), 0},
                                            {0, FourCharCode("bott"), 900},
                                            {0, 0, 0}};
  auto* big = new NimUIWindow(0, FourCharCode("bigw"), nullptr, bigFrame);
  small->CenterOn(big);
  EXPECT_EQ((NimUIRect{212, 399, 434, 601}), small->GetFrameRect());
  // A larger window than the reference is held at 0 ...
  small->MoveTo(NimUIPoint{50, 50});
  big->CenterOn(small);
  EXPECT_EQ(0, big->GetFrameRect().top);
  EXPECT_EQ(0, big->GetFrameRect().left);
  // ... and a negative share is truncated towards zero, not down.
  small->SetContentSize(990, 800);
  small->MoveTo(NimUIPoint{1000, 1000});
  big->CenterOn(small);
  EXPECT_EQ(979 - 33, big->GetFrameRect().top);
  EXPECT_EQ(999 - 5, big->GetFrameRect().left);
  // The content follows the frame.
  EXPECT_EQ(big->GetFrameRect().top + 21, big->GetContentRect().top);
}

TEST_F(WindowGeometryTest, ConstrainOffsetToScreenKeepsTheWindowWithinReach) {
  auto* window = new NimUIWindow(0, FourCharCode("cons"));  // frame (29, 49, 251, 251)
  struct Case {
    int32_t dh, dv;
    bool changed;
    int32_t wantH, wantV;
  };
  const Case cases[] = {{0, 0, false, 0, 0},           {100, 100, false, 100, 100}, {2000, 0, true, 1861, 0},
                        {-400, 0, true, -241, 0},      {0, -100, true, 0, -29},     {0, 2000, true, 0, 991},
                        {3000, -3000, true, 1861, -29}};
  for (const Case& c : cases) {
    int32_t dh = c.dh;
    int32_t dv = c.dv;
    EXPECT_EQ(c.changed, window->ConstrainOffsetToScreen(&dh, &dv)) << c.dh << ", " << c.dv;
    EXPECT_EQ(c.wantH, dh) << c.dh << ", " << c.dv;
    EXPECT_EQ(c.wantV, dv) << c.dh << ", " << c.dv;
  }
}

TEST_F(WindowGeometryTest, GeometryIsSavedOnCloseAndRestoredAtConstruction) {
  NimUIWindow* window = MakeWindow(0, 0x0100);
  window->MoveTo(NimUIPoint{300, 400});
  window->SetContentSize(320, 240);
  window->Show();
  delete window;
  NoxPreferencesGroupRef saved = Saved(1);
  ASSERT_TRUE(saved);
  EXPECT_EQ(400, saved->GetInteger("OriginX"));
  EXPECT_EQ(300, saved->GetInteger("OriginY"));
  EXPECT_EQ(320, saved->GetInteger("Width"));
  EXPECT_EQ(240, saved->GetInteger("Height"));
  EXPECT_TRUE(saved->GetBool("Visible"));
  EXPECT_FALSE(saved->GetBool("WindowShaded"));

  window = MakeWindow(0, 0x0100);
  EXPECT_EQ((NimUIRect{300, 400, 540, 720}), window->GetContentRect());
  // Visibility comes back for floating windows only.
  EXPECT_FALSE(window->IsVisible());
  // A shaded window keeps its unshaded height.
  window->Shade();
  EXPECT_TRUE(window->IsShaded());
  delete window;
  EXPECT_EQ(240, saved->GetInteger("Height"));
  EXPECT_TRUE(saved->GetBool("WindowShaded"));
}

TEST_F(WindowGeometryTest, InstancesOfOneContextUseNumberedGroups) {
  NimUIWindow* first = MakeWindow(0, 0x0200);
  NimUIWindow* second = MakeWindow(0, 0x0200);
  first->MoveTo(NimUIPoint{100, 110});
  second->MoveTo(NimUIPoint{200, 220});
  // Closing the first while the second is open saves into the group named 2.
  delete first;
  EXPECT_EQ(110, Saved(2)->GetInteger("OriginX"));
  delete second;
  EXPECT_EQ(220, Saved(1)->GetInteger("OriginX"));
  // A second instance with only the group named 1 takes that geometry.
  Saved()->RemoveItem("2");
  first = MakeWindow(0, 0x0200);
  second = MakeWindow(0, 0x0200);
  EXPECT_EQ(220, first->GetContentRect().left);
  EXPECT_EQ(220, second->GetContentRect().left);
}

TEST_F(WindowGeometryTest, WithoutFlagsNothingIsReadOrWritten) {
  delete MakeWindow(0, 0);
  delete MakeWindow(0, 0x0010 | 0x0100);
  EXPECT_FALSE(Saved());
  NimUIWindow* window = MakeWindow(0, 0);
  window->SetPersistFlags(0x0200);
  window->SaveGeometry();
  ASSERT_TRUE(Saved(1));
  window->SetPersistFlags(0);
  EXPECT_FALSE(window->RestoreGeometry());
}

TEST_F(WindowGeometryTest, RestoringOffScreenMovesBackAndFloatingWindowsGetTheirState) {
  // A floating window keeps its geometry under the window id itself.
  NimUIWindow* floating = MakeWindow(NimUIWindow::kClassFloating, 0x0101);
  EXPECT_EQ(0x0101u, floating->GetPersistFlags());
  delete floating;
  NoxPreferencesGroupRef saved = Saved();
  ASSERT_TRUE(saved);
  saved->SetInteger("OriginX", 5000);
  saved->SetInteger("OriginY", -300);
  saved->SetInteger("Width", 200);
  saved->SetInteger("Height", 150);
  saved->SetBool("Visible", true);
  saved->SetBool("WindowShaded", true);
  floating = MakeWindow(NimUIWindow::kClassFloating, 0x0101);
  EXPECT_EQ((NimUIRect{0, 1910, 22, 2112}), floating->GetFrameRect());
  EXPECT_TRUE(floating->IsVisible());
  EXPECT_TRUE(floating->IsShaded());

  NoxPreferencesGroupRef own = mApplication->GetPrefsGroup()->GetOrCreateGroup("Own");
  EXPECT_FALSE(floating->RestoreGeometryFrom(own));
  NoxPreferencesGroupRef geometry = own->GetOrCreateGroup("Geometry");
  geometry->SetInteger("X", 70);
  geometry->SetInteger("Y", 80);
  geometry->SetInteger("Width", 300);
  geometry->SetInteger("Height", 200);
  EXPECT_TRUE(floating->RestoreGeometryFrom(own));
  EXPECT_EQ((NimUIRect{80, 70, 280, 370}), floating->GetContentRect());
}
}  // namespace
