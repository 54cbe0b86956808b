/*
 * Runs the main window against placeholder views and replaced shell hooks. The fixture installs
 * hooks that make the views, note imported paths and count lock registrations, then asks for the
 * window, which pulls its views through those hooks. Tests drive the window by selecting views,
 * handing it control messages directly, sending repeater ticks or dropping files, and read the
 * results from the placeholders' event lists, the fixture's records and the window's own getters.
 * The hooks must be in place before the window is made and must stay until it is released.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "base/signal/GLibrarySignals.h"
#include "base/signal/GSubject.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/dragdrop/NimUIDropParameter.h"
#include "gui/dragdrop/NimUIFileSpecMimeData.h"
#include "gui/dragdrop/NimUIMimeDataMap.h"
#include "gui/image/NimUIPaneImagePushButton.h"
#include "gui/splitview/NimUIPaneSplitView.h"
#include "monitor/shell/GQXMUMainView.h"
#include "monitor/shell/GQXMUMainWindow.h"
#include "monitor/shell/GQXMUMainWindowEventLogMenuButton.h"
#include "monitor/shell/GQXMUShellHooks.h"
#include "monitor/tools/GQXMTCommandStateTool.h"
#include "monitor/tools/GQXMTHistoryMgrTool.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "monitor/widgets/GauImageTabs.h"
#include "ShellTest.h"
#include "gui/window/NimUIWindowList.h"
#include "sysframework/broadcast/BroadcastParameter.h"
#include "sysframework/core/NimSysFourCharCode.h"
#include "sysframework/file/NoxFileSpec.h"

using NimSys::FourCharCode;

namespace {

// A stand-in for a main view: its panes are plain texts and its one tool counts what it hears.
class PlaceholderView : public GQXMUMainView {
 public:
  // The tool is a member, so it is already constructed when its address is registered here and
  // lives as long as the view.
  explicit PlaceholderView(int index) : mIndex(index) { AddTool(&mTool); }
  NimUIPane* CreateToolRow(NimUIPaneContaining* parent) override { return mToolRowPane = Text(parent, "row"); }
  NimUIPane* CreateUpperPane(NimUIPaneContaining* parent) override { return mUpperPane = Text(parent, "upper"); }
  NimUIPane* CreateLowerPane(NimUIPaneContaining* parent) override { return mLowerPane = Text(parent, "lower"); }
  std::string GetTabImageS() const override { return "tabS" + std::to_string(mIndex); }
  std::string GetTabImageU() const override { return "tabU" + std::to_string(mIndex); }
  std::string GetTabImageO() const override { return "tabO" + std::to_string(mIndex); }
  void GetName(std::u16string& name) const override { name = mIndex == 0 ? u"Hot Folders" : u"View"; }
  // Only the event number is kept; which subject sent it is ignored, so a test compares plain
  // lists of numbers.
  void Update(GSubject*, int event) override { heard.push_back(event); }

  GSubject mTool;
  std::vector<int> heard;

 protected:
  int ViewIndex() const override { return mIndex; }

 private:
  // Widens the text character by character, which is right for the plain ASCII words passed here
  // but would not decode UTF-8.
  NimUIPane* Text(NimUIPaneContaining* parent, const char* what) {
    return new NimUIPaneStaticText(parent, 0, std::u16string(what, what + std::string(what).size()), 0);
  }
  int mIndex;
};

// Holds the window under test and what its hooks recorded. The view pointers are bare and keep
// nothing alive, so they must not be used once the window and its views are gone.
class MainWindowTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    GQXMUShellHooks& hooks = GetShellHooks();
    // The caller gets the shared pointer; the fixture keeps only the address, in the order of
    // creation, so that mViews[n] is the view made for index n when the window asks for 0, 1, 2.
    hooks.createMainView = [this](int index) {
      auto view = std::make_shared<PlaceholderView>(index);
      mViews.push_back(view.get());
      return std::shared_ptr<GQXMUMainView>(view);
    };
    hooks.importFiles = [this](const GTable<GPathName>& paths) {
      for (const GPathName& path : paths) mImported.push_back(Utf8(path.GetPathString()));
    };
    // Registering adds one and unregistering takes one away, so zero after the window's release
    // shows that the two calls were balanced.
    hooks.registerLockedReceiver = [this](NimUIPane*) { ++mLockRegistrations; };
    hooks.unregisterLockedReceiver = [this](NimUIPane*) { --mLockRegistrations; };
    // The blink counter is shared by the whole class and outlives a single window. Ticks left over
    // from an earlier test would shift the fifth tick on which the blink test relies.
    GQXMUMainWindowEventLogMenuButton::ResetBlinkCounter();
    mWindow = GetMainWindow();
  }
  // The window goes first because its release still calls the unregister hook, which uses this
  // fixture. A test may already have released the window itself, so the release here can be a
  // second one.
  void TearDown() override {
    ReleaseMainWindow();
    GetShellHooks() = GQXMUShellHooks();
    ShellTest::TearDown();
  }
  static void Ticks(int count) {
    for (int i = 0; i < count; ++i) GSendRepeaterSignal();
  }

  GQXMUMainWindow* mWindow = nullptr;
  std::vector<PlaceholderView*> mViews;
  std::vector<std::string> mImported;
  int mLockRegistrations = 0;
};

TEST_F(MainWindowTest, OnlyTheShownViewObservesAndTheTitleNamesIt) {
  ASSERT_EQ(3u, mViews.size());
  EXPECT_EQ(0, mWindow->GetCurrentView());
  // Made before the start-up's splash, the window waits for the program's loop to show it.
  EXPECT_FALSE(mWindow->IsVisible());
  EXPECT_EQ("Quarrix Server - Hot Folders", Utf8(mWindow->GetTitle()));
  EXPECT_EQ(1, mLockRegistrations);
  EXPECT_EQ(std::vector<int>{10}, mViews[0]->heard) << "the view fills itself when it starts observing";
  EXPECT_TRUE(mViews[0]->IsObserving());

  // The tab of the view already shown changes nothing.
  mViews[0]->heard.clear();
  // Setting the index that is already selected and selecting the current view must both leave the
  // view alone: no second fill event 10 arrives.
  mWindow->GetTabs()->SetSelectedIndex(0);
  EXPECT_EQ(0, mWindow->SelectView(0));
  EXPECT_TRUE(mViews[0]->heard.empty());

  // The tabs switch the view: the old one stops observing, the new one fills itself.
  mWindow->GetTabs()->SetSelectedIndex(2);
  // The test hands the window the tabs' change message itself, so the switch to view 2 happens
  // within this call.
  mWindow->ListenToMessage(mWindow->GetTabs(), FourCharCode("pvlu"), nullptr);
  EXPECT_EQ(2, mWindow->GetCurrentView());
  EXPECT_FALSE(mViews[0]->IsObserving());
  EXPECT_TRUE(mViews[2]->IsObserving());
  EXPECT_EQ(std::vector<int>{10}, mViews[2]->heard);
  EXPECT_EQ("Quarrix Server - View", Utf8(mWindow->GetTitle()));
  // A view brings itself to the front through the window.
  EXPECT_EQ(1, mViews[1]->BringToFront());
  EXPECT_FALSE(mViews[2]->IsObserving());

  // -1 hides the window; command 17 shows it again.
  mWindow->SelectView(-1);
  EXPECT_FALSE(mWindow->IsVisible());
  EXPECT_EQ("Quarrix Server Control Panel", Utf8(mWindow->GetTitle()));
  EXPECT_FALSE(mViews[1]->IsObserving());
  GetMonitorTools()->mCommandStateTool->ExecuteCommand(17);
  EXPECT_TRUE(mWindow->IsVisible());

  ReleaseMainWindow();
  // One registration was seen while the window lived; its release has to bring the count from 1
  // back to 0.
  EXPECT_EQ(0, mLockRegistrations);
  EXPECT_EQ(0, GetMonitorTools()->mHistoryMgrTool->GetUseCount()) << "the window used the history for its life";
}

// Stacked means the first pane ends at or above the start of the second and both share the same
// left edge; touching edges are allowed.
TEST_F(MainWindowTest, TheViewsUpperAndLowerPanesAreStacked) {
  NimUIPaneSplitView* split = mWindow->GetSplitView();
  EXPECT_EQ(NimUIPaneSplitView::kStacked, split->GetOrientation());
  ASSERT_EQ(2, split->CountViews());
  EXPECT_LE(split->GetView(0)->GetFrame().bottom, split->GetView(1)->GetFrame().top);
  EXPECT_EQ(split->GetView(0)->GetFrame().left, split->GetView(1)->GetFrame().left);
}

// Each image name is read straight after the password arrives, with no tick or event pumped
// between, so the button must change within ReceivePassword itself.
TEST_F(MainWindowTest, TheLockButtonFollowsTheLockPasswordAtOnce) {
  GQXMTPrefsMgrTool& prefs = *GetPrefsMgrTool();
  EXPECT_EQ("unlock", mWindow->GetLockImageName());
  prefs.ReceivePassword(GString("secret"));
  EXPECT_EQ("lock", mWindow->GetLockImageName());
  prefs.ReceivePassword(GString());
  EXPECT_EQ("unlock", mWindow->GetLockImageName());
}

// HandleCloseBox returns false and the window count stays the same, so closing is left to the
// queued quit request, and the window is still visible if that request comes to nothing.
TEST_F(MainWindowTest, TheCloseBoxAsksTheApplicationToQuitAndKeepsTheWindow) {
  mWindow->Show();
  const size_t windows = NimUIWindowList::CountWindows();
  EXPECT_FALSE(mWindow->HandleCloseBox());
  EXPECT_EQ(windows, NimUIWindowList::CountWindows());
  EXPECT_TRUE(mWindow->IsVisible());
  // The quit request waits in the main loop's queue, behind what the close box was handled in.
  ASSERT_EQ(1u, AppImp()->CountQueued());
  EXPECT_EQ(1, AppImp()->PumpEvents());
}

TEST_F(MainWindowTest, TheLockWindowOpensFromTheButtonAndFromItsMenuCommand) {
  int opened = 0;
  // The hook refers to a local of this test, so it must not be called after the test body ends;
  // TearDown replaces it.
  GetShellHooks().showLockSettingsWindow = [&opened] { ++opened; };
  mWindow->ListenToMessage(mWindow->GetLockButton(), FourCharCode("phit"), nullptr);
  EXPECT_EQ(1, opened);
  // The way that needs no image: Window > Lock Settings...
  GetMonitorTools()->mCommandStateTool->ExecuteCommand(GQXMTCommandStateTool::kLockSettingsCommand);
  EXPECT_EQ(2, opened);
}

// Five ticks stand for one second. After 15 quiet ticks the flag is set: four more change nothing,
// the fifth shows the flash, and each further five swap the image, giving flash, plain, flash.
TEST_F(MainWindowTest, TheSpecialEventsButtonBlinksOnceASecondOnlyWhileEventsAreUnseen) {
  GQXMUMainWindowEventLogMenuButton* button = mWindow->GetEventButton();
  GQXMTHistoryMgrTool& history = *GetMonitorTools()->mHistoryMgrTool;
  std::vector<std::string> seen;
  for (int second = 0; second < 3; ++second) {
    Ticks(5);
    seen.push_back(button->GetImageName());
  }
  EXPECT_EQ(std::vector<std::string>(3, "viewSpecialLog"), seen);

  history.SetNewEventsAvailable();
  seen.clear();
  Ticks(4);
  EXPECT_EQ("viewSpecialLog", button->GetImageName()) << "the image changes only on every fifth tick";
  Ticks(1);
  seen.push_back(button->GetImageName());
  for (int second = 0; second < 2; ++second) {
    Ticks(5);
    seen.push_back(button->GetImageName());
  }
  EXPECT_EQ((std::vector<std::string>{"viewSpecialLog_Flash", "viewSpecialLog", "viewSpecialLog_Flash"}), seen);

  // "Complete Log" clears the flag: the flash stops within a second.
  NimSys::BroadcastSingleParameter<uint32_t> complete(GQXMUMainWindowEventLogMenuButton::kCompleteLog);
  // The command travels as the message's parameter. Clearing the flag is immediate, but the image
  // is checked only after five more ticks, when the next change is due.
  mWindow->ListenToMessage(button, FourCharCode("pope"), &complete);
  EXPECT_FALSE(history.GetNewEventsAvailable());
  Ticks(5);
  EXPECT_EQ("viewSpecialLog", button->GetImageName());
}

// Both paths arrive, the .txt one too: the window passes on whatever files it gets and leaves
// sorting them out to the import.
TEST_F(MainWindowTest, DroppedFilesGoToTheHotFolderViewInOrder) {
  auto* files = new NimUIFileSpecMimeData();
  files->AddFileSpec(NimSys::NoxFileSpec("/tmp/one.chf"));
  files->AddFileSpec(NimSys::NoxFileSpec("/tmp/not an export.txt"));
  NimUIMimeDataMap map;
  map.Put(files);
  // The drop parameter receives the map's address, so the map has to live until Drop has returned.
  NimUIDropParameter drop(&map, NimUIPoint(), nullptr, 1);
  EXPECT_TRUE(mWindow->GetContainer()->Drop(&drop));
  EXPECT_EQ((std::vector<std::string>{"/tmp/one.chf", "/tmp/not an export.txt"}), mImported);

  // Data without files is still reported as taken, and imports nothing.
  NimUIMimeDataMap empty;
  NimUIDropParameter nothing(&empty, NimUIPoint(), nullptr, 1);
  EXPECT_TRUE(mWindow->GetContainer()->Drop(&nothing));
  EXPECT_EQ(2u, mImported.size());
}

}  // namespace
