/*
 * Builds the monitor's menu bar and checks it against the command state tool, which holds each
 * command's text, enabled state and the settings lock. Items take their state from the tool when
 * updated, and a chosen item or a shortcut makes the tool announce the command number, which the
 * fixture's log records. Visibility of two items comes from local preferences, so changing those
 * needs a new build of the bar. The last two tests need no bar: one ties the tool's lock to a
 * window's root pane, the other reads texts straight from the tool.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/prefs/GPrefs.h"
#include "gui/core/NimUIInputRecords.h"
#include "gui/menu/NimUIMenu.h"
#include "gui/menu/NimUIMenuBar.h"
#include "gui/menu/NimUIMenuItem.h"
#include "monitor/shell/GQXMUMenuBar.h"
#include "monitor/shell/GQXMUShellParts.h"
#include "monitor/widgets/GauSecurity.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"
#include "monitor/tools/GQXMTCommandStateTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "ShellTest.h"

namespace {

class MenuBarTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    mTool = GetMonitorTools()->mCommandStateTool;
    mTool->GSubject::Attach(&mLog);
  }
  // The log is detached while the tool still exists, and the bar is destroyed before the base
  // fixture takes down what it was built on.
  void TearDown() override {
    mTool->GSubject::Detach(&mLog);
    mBar.reset();
    ShellTest::TearDown();
  }
  // On a second call the new bar is built before the old one is destroyed, and then installed.
  // Items found in the earlier bar must be looked up again.
  void Build() {
    mBar.reset(BuildMenuBar());
    InstallMenuBar(mBar.get());
  }
  // Searches the menus from left to right and returns the first match, or null when no menu has
  // the command; tests use null to prove that an item is absent.
  NimUIMenuItem* Item(int command) {
    for (int32_t i = 0; i < mBar->CountMenus(); ++i) {
      NimUIMenuItem* item = mBar->GetMenu(i)->FindItem(static_cast<uint32_t>(command));
      if (item != nullptr) return item;
    }
    return nullptr;
  }
  // The item as the user sees it when its menu opens.
  NimUIMenuItem* Shown(int command) {
    NimUIMenuItem* item = Item(command);
    // Without the update the item could still carry the text and enabled state from when the bar
    // was built, not what the tool says now.
    if (item != nullptr) item->Update();
    return item;
  }
  std::string LocalPref(const char* key) {
    return Utf8(GPrefs::GetValueAt(GPrefs::kUserLevel, GBuffer(kMonitorLocalPrefsGroup), GBuffer(key)));
  }

  GQXMTCommandStateTool* mTool = nullptr;
  EventLog mLog;
  std::unique_ptr<NimUIMenuBar> mBar;
};

TEST_F(MenuBarTest, ItemsShowTheirTextsAndShortcutsInTheirMenus) {
  Build();
  ASSERT_EQ(7, mBar->CountMenus());
  EXPECT_EQ("&File", Utf8(mBar->GetMenu(0)->GetTitle()));
  EXPECT_EQ("He&lp", Utf8(mBar->GetMenu(6)->GetTitle()));
  // A key of 0 means that the item has no shortcut; its modifiers are then not compared.
  struct Case {
    int command;
    const char* text;
    uint16_t key;
    uint32_t modifiers;
  };
  const Case cases[] = {
      {76, "Exit Quarrix Server", 0, 0},
      {18, "Select all", 'A', kNimUIModifierControl},
      {19, "Deselect All", 'A', kNimUIModifierControl | kNimUIModifierShift},
      {20, "&New...", 'N', kNimUIModifierControl},
      {23, "E&xport...", 'S', kNimUIModifierControl},
      {28, "Low", 0, 0},
      {30, "High", 0, 0},
      {31, "Input Folder", 0, 0},
      {33, "Processed Documents On Success", 0, 0},
      {41, "Original Documents On Critical Failure", 0, 0},
      {50, "Original Documents On Non-PDF", 0, 0},
      {51, "Reports On Non-PDF", 0, 0},
      {52, "Show &Hot Folders", '1', kNimUIModifierControl},
      {58, "As &XML", 0, 0},
      {62, "Show History", '3', kNimUIModifierControl},
      {77, "P&references...", 'K', kNimUIModifierControl | kNimUIModifierAlt},
      {79, "&Lock Settings...", 0, 0},
      {75, "&Report a Problem", 0, 0},
  };
  for (const Case& c : cases) {
    NimUIMenuItem* item = Shown(c.command);
    ASSERT_NE(nullptr, item) << c.command;
    EXPECT_EQ(c.text, Utf8(item->GetText())) << c.command;
    // Both start at zero, so an item that leaves them untouched counts as having no shortcut.
    uint16_t key = 0;
    uint32_t modifiers = 0;
    item->GetShortcut(&key, &modifiers);
    EXPECT_EQ(c.key, key) << c.command;
    if (c.key != 0) {
      EXPECT_EQ(c.modifiers, modifiers) << c.command;
    }
  }
  // Non-PDF has no processed documents; 11, 16, 17 and 57 have no item at all.
  for (int command : {11, 16, 17, 57}) EXPECT_EQ(nullptr, Item(command)) << command;
}

TEST_F(MenuBarTest, MissingVisibilityKeysAreWrittenAndOnlyQuitWatchdogShows) {
  Build();
  EXPECT_EQ("false", LocalPref("RestartWatchdogMenuItemVisible"));
  EXPECT_EQ("true", LocalPref("QuitWatchdogMenuItemVisible"));
  // A hidden command is missing from the menus altogether, not merely disabled.
  EXPECT_EQ(nullptr, Item(15));
  ASSERT_NE(nullptr, Item(14));
  EXPECT_EQ("Quit WatchDog", Utf8(Shown(14)->GetText()));

  // Only the text "true" counts.
  GPrefs::SetString(GPrefs::kUserLevel, GBuffer(kMonitorLocalPrefsGroup), GBuffer("RestartWatchdogMenuItemVisible"),
                    GString("true"));
  GPrefs::SetString(GPrefs::kUserLevel, GBuffer(kMonitorLocalPrefsGroup), GBuffer("QuitWatchdogMenuItemVisible"),
                    GString("yes"));
  // The second build picks up the changed values, and the two items trade places: 15 appears, and
  // 14 goes because "yes" is not "true".
  Build();
  EXPECT_NE(nullptr, Item(15));
  EXPECT_EQ(nullptr, Item(14));
}

TEST_F(MenuBarTest, TheSettingsLockDisablesOnlyTheLockableCommands) {
  Build();
  mTool->SetLocked(true);
  for (int command : {20, 21, 22, 24, 25, 56, 58, 61}) EXPECT_FALSE(Shown(command)->IsEnabled()) << command;
  for (int command : {23, 26, 27, 28, 29, 30, 52, 60, 76}) EXPECT_TRUE(Shown(command)->IsEnabled()) << command;
  // Command 57 has no item, so its state is asked of the tool directly.
  EXPECT_FALSE(mTool->IsCommandEnabled(57));

  // A command disabled by a view stays disabled when the lock goes; the others come back.
  mTool->SetCommandEnabled(21, false);
  mTool->SetLocked(false);
  EXPECT_TRUE(Shown(20)->IsEnabled());
  EXPECT_FALSE(Shown(21)->IsEnabled());
  mTool->SetCommandEnabled(21, true);
  EXPECT_TRUE(Shown(21)->IsEnabled());

  // The shortcut of a locked command does nothing.
  mTool->SetLocked(true);
  NimUIKeyRecord key{};
  key.keyCode = 'N';
  key.modifiers = kNimUIModifierControl;
  // The key counts as handled even under the lock, so the return value is true both times; only
  // the log tells whether command 20 was announced.
  EXPECT_TRUE(mApplication->TranslateAccelerator(key));
  EXPECT_TRUE(mLog.events.empty());
  mTool->SetLocked(false);
  EXPECT_TRUE(mApplication->TranslateAccelerator(key));
  EXPECT_EQ(std::vector<int>{20}, mLog.events);
}

TEST_F(MenuBarTest, ThePanelItemsAlwaysShowTheShowOrHideTextAndAreNeverDisabled) {
  Build();
  mTool->SetLocked(true);
  // Both ways of disabling are applied at once, the lock and the command's own flag, and neither
  // may reach the panel items.
  mTool->SetCommandEnabled(12, false);
  mTool->SetCommandEnabled(13, false);
  NimUIMenuItem* profiles = Shown(12);
  NimUIMenuItem* actions = Shown(13);
  EXPECT_TRUE(profiles->IsEnabled());
  EXPECT_TRUE(actions->IsEnabled());
  // The texts stored when the menu was built are never shown.
  EXPECT_EQ("Show Corvane &PDF Profile Panel...", Utf8(profiles->GetText()));
  EXPECT_EQ("Show Corvane &Action List Panel...", Utf8(actions->GetText()));

  // The library cannot open its panel here: the command is still announced, and the idle receiver
  // made for the panel does not outlive the failed opening.
  profiles->Choose();
  EXPECT_EQ(std::vector<int>{12}, mLog.events);
  EXPECT_FALSE(mTool->HasIdleReceiver());
  EXPECT_EQ("Show Corvane &PDF Profile Panel...", Utf8(Shown(12)->GetText()));
}

TEST_F(MenuBarTest, ChosenItemsReachTheObserversAndOtherNumbersTheFramework) {
  Build();
  Item(76)->Choose();
  Item(33)->Choose();
  EXPECT_EQ((std::vector<int>{76, 33}), mLog.events);
  // False means that the number is not one of the monitor's commands and is left to others; 17
  // shows that having a menu item is not what decides this.
  EXPECT_FALSE(GQXMUObeyCommand(10));
  EXPECT_FALSE(GQXMUObeyCommand(80));
  EXPECT_FALSE(GQXMUObeyCommand(0x6E657764));  // the framework's 'newd'
  EXPECT_TRUE(GQXMUObeyCommand(17));           // no item, but a command all the same
  EXPECT_EQ(17, mLog.events.back());
}

TEST_F(MenuBarTest, TheCommandsFollowTheLockOfTheMainWindowsRootPane) {
  auto* window = new NimUIWindow(0, NimSys::FourCharCode("QXMW"));
  NimUIPane* root = window->GetRootPane();
  GauSecurity* security = GauSecurity::GetInstance();
  // The pane starts unlocked, so the follower's first reading is known and the later change to
  // locked must come from the pane.
  security->SetLocked(root, false);
  {
    // The follower lives only in this block, so it is gone before the pane is unregistered and its
    // window deleted.
    MenuBarSecurity follower(root);
    EXPECT_FALSE(mTool->IsLocked());
    security->SetLocked(root, true);
    EXPECT_TRUE(mTool->IsLocked());
    EXPECT_FALSE(mTool->IsCommandEnabled(20));
    security->SetLocked(root, false);
    EXPECT_FALSE(mTool->IsLocked());
  }
  security->Unregister(root);
  delete window;
}

TEST_F(MenuBarTest, ACommandWithoutStoredTextShowsABlank) {
  // The fallback is a single space, not an empty text, and it gives way as soon as a text is
  // stored.
  EXPECT_EQ(" ", Utf8(mTool->GetCommandText(16)));
  mTool->SetCommandText(16, GString("Change"));
  EXPECT_EQ("Change", Utf8(mTool->GetCommandText(16)));
}

}  // namespace
