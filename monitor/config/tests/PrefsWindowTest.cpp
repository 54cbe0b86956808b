// The preferences window and its manager over the real preferences tool, with the engine down.
#include <iterator>
#include <string>
#include <vector>

#include "ConfigTestSupport.h"
#include "base/string/GString.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneEditText.h"
#include "gui/model/NimUITreePath.h"
#include "gui/model/NimUITreeSelection.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/testing/NimUIClickDriver.h"
#include "gui/view/NimUIPaneTreeViewFrame.h"
#include "monitor/config/GQXMUPrefsPaneEMail.h"
#include "monitor/config/GQXMUPrefsPaneGeneral.h"
#include "monitor/config/GQXMUPrefsWindow.h"
#include "monitor/tools/GQXMTCommandStateTool.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "monitor/widgets/GauHelpHandlerListener.h"
#include "monitor/widgets/GauSecurePopup.h"
#include "monitor/widgets/GauSecureTextField.h"
#include "monitor/widgets/GauTree.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "sysframework/core/NimSysFourCharCode.h"

namespace {
using NimSys::FourCharCode;

// Drives the preferences window through its manager as a user would, then reads the outcome back
// from the preferences tool. Open has the manager show a page and returns the manager's window, so
// that pointer is good only while mManager lives. Typing into a page field goes on to the tool,
// and ServerField and Server read the two ends of that path. With the engine down, a save by OK or
// Apply ends in an alert, and the tests script its answer before they press the button.
class PrefsWindowTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    // The manager comes up after the base fixture and is dropped before it, so it never outlives
    // what the base has set up.
    mManager = std::make_unique<GQXMUPrefsMgr>();
  }
  void TearDown() override {
    // A test may have reset the manager already; a second reset of an empty pointer does nothing.
    mManager.reset();
    ConfigTest::TearDown();
  }
  GQXMUPrefsWindow* Open(int32_t page) {
    mManager->OpenPreferences(page);
    return mManager->GetWindow();
  }
  // Needs Open first, because the window is used unchecked. The cast relies on key 8 being the
  // e-mail page, so it must change if the page order does.
  GauSecureTextField* ServerField() {
    return static_cast<GQXMUPrefsPaneEMail*>(mManager->GetWindow()->GetPage(8))->GetField(GQXMUPrefsPaneEMail::eServer);
  }
  std::string Server() { return Utf8(GStringToWString(Prefs().GetSmtpServerName())); }
  // The user clicks the category row of the key.
  static void ClickCategory(GQXMUPrefsWindow* window, int32_t key) {
    NimUIPaneTreeViewFrame* frame = window->GetCategoryTree()->GetTreeFrame();
    // A page's key is also its row number, as the tree shows one row per page in key order.
    // GetRowPane counts from the first visible row: scrolled down by 2, the row of key 8 is pane
    // 6.
    NimUIPane* row = frame->GetRowPane(key - frame->GetFirstVisibleRow());
    // A failed ASSERT leaves only this helper; the calling test runs on and then fails at its own
    // check of the shown key.
    ASSERT_NE(nullptr, row);
    int32_t v = 0;
    int32_t h = 0;
    // The click driver wants screen coordinates, so a point just inside the row is converted
    // first.
    NimUIClickDriver::LocalToScreen(row, 3, 10, &v, &h);
    NimUIClickDriver::Click(window, v, h);
  }

  std::unique_ptr<GQXMUPrefsMgr> mManager;
};

TEST_F(PrefsWindowTest, OneWindowServesEveryOpeningAndOnlyTheShownPageObserves) {
  GQXMUPrefsWindow* window = Open(0);
  ASSERT_NE(nullptr, window);
  EXPECT_TRUE(window->IsVisible());
  EXPECT_EQ(u"Corvane Quarrix Server Preferences", window->GetTitle());
  // The tree shows one row per page, in key order, under its hidden root without text.
  GQXMUPrefsWindow::CategoryView* tree = window->GetCategoryTree();
  const auto* root = window->GetCategories().GetRoot();
  ASSERT_NE(nullptr, root);
  EXPECT_TRUE(root->Item().GetText().IsEmpty());
  // The counts are asserted, not just expected, because the paths below index these rows.
  ASSERT_EQ(GQXMUPrefsWindow::kPageCount, root->ChildCount());
  ASSERT_EQ(static_cast<size_t>(GQXMUPrefsWindow::kPageCount), tree->GetTreeFrame()->GetDisplayedPaths().size());
  // A path holds the child index under the hidden root, which equals the page key: {8} is the
  // ninth row and page 8.
  EXPECT_EQ(u"General", tree->GetRowText(NimUITreePath{0}));
  EXPECT_EQ(u"E-Mail", tree->GetRowText(NimUITreePath{8}));
  EXPECT_EQ(u"Updates", tree->GetRowText(NimUITreePath{10}));
  EXPECT_TRUE(tree->GetSelection()->IsSelected(NimUITreePath{0}));
  EXPECT_TRUE(window->GetPage(0)->IsObserving());

  EXPECT_EQ(window, Open(8));
  EXPECT_EQ(8, window->GetShownKey());
  // IsSelected alone would not notice row 0 staying selected beside row 8; the count of 1 does.
  EXPECT_EQ(1, std::distance(tree->GetSelection()->SelectedBegin(), tree->GetSelection()->SelectedEnd()));
  EXPECT_TRUE(tree->GetSelection()->IsSelected(NimUITreePath{8}));
  EXPECT_FALSE(window->GetPage(0)->IsObserving());
  EXPECT_TRUE(window->GetPage(8)->IsObserving());
  const std::u16string* help = GauGetHelpHandler()->FindHelpText(tree);
  ASSERT_NE(nullptr, help);
  EXPECT_EQ(u"In this category you can check or modify the e-mail settings.", *help);
  int observing = 0;
  // Each IsObserving adds 0 or 1, so a sum of 1 means exactly one page observes, whichever page it
  // is.
  for (int key = 0; key < GQXMUPrefsWindow::kPageCount; ++key) observing += window->GetPage(key)->IsObserving();
  EXPECT_EQ(1, observing);

  // Choosing a category with the mouse shows its page.
  ClickCategory(window, 3);
  EXPECT_EQ(3, window->GetShownKey());
  EXPECT_TRUE(window->GetPage(3)->IsObserving());
  // The help area tells about the page shown, though the pointer never left the tree.
  EXPECT_EQ(u"In this category you can specify settings which affect processing in general.",
            window->GetHelpArea()->GetText());
  // An unknown key is ignored: page 3 stays shown, and the click that follows proves the window
  // still switches pages.
  window->ShowPage(42);
  EXPECT_EQ(3, window->GetShownKey());
  ClickCategory(window, 4);
  EXPECT_EQ(u"In this category you can specify rules for automatic deletion of files after processing.",
            window->GetHelpArea()->GetText());

  // The Preferences command opens the first page.
  GetMonitorTools()->mCommandStateTool->Notify(GQXMUPrefsMgr::kPreferencesCommand);
  // Page 4 was shown just before, so key 0 can only come from the command.
  EXPECT_EQ(0, window->GetShownKey());
}

TEST_F(PrefsWindowTest, CancelRevertsAndTheReopenedPageFollowsTheToolAgain) {
  GQXMUPrefsWindow* window = Open(8);
  TypeInto(ServerField(), u"edited.example.com");
  // The edit reaches the tool while typing, before OK or Apply is pressed. That is why Cancel has
  // to take something back.
  EXPECT_EQ("edited.example.com", Server());
  Press(window->GetCancelButton());
  EXPECT_FALSE(window->IsVisible());
  EXPECT_EQ("", Server());
  // The hidden window's page must stop observing too, or it would go on reacting to the tool
  // unseen.
  EXPECT_FALSE(window->GetPage(8)->IsObserving());

  // Cancel hides the window and does not destroy it, so opening again yields the same pointer.
  EXPECT_EQ(window, Open(8));
  EXPECT_TRUE(window->GetPage(8)->IsObserving());
  EXPECT_EQ("", Utf8(ServerField()->GetText()));
  // This value is set in the tool directly, not typed. It can reach the field only if the reopened
  // page observes again.
  Prefs().SetSmtpServerName(GString("later.example.com"));
  EXPECT_EQ("later.example.com", Utf8(ServerField()->GetText()));
}

TEST_F(PrefsWindowTest, OkWithTheEngineDownHidesTheWindowAlertsAndKeepsTheEdits) {
  GQXMUPrefsWindow* window = Open(8);
  TypeInto(ServerField(), u"edited.example.com");
  // The alert comes up while Press is still running, so its answer has to be waiting beforehand.
  AnswerAlert(FourCharCode("yes "));
  Press(window->GetOKButton());
  EXPECT_EQ((std::vector<std::string>{"The preferences could not be saved.|The preferences could not be saved. Please "
                                      "check if the Watchdog and all other Quarrix Server components are running."}),
            TakeAlerts());
  EXPECT_FALSE(window->IsVisible());
  // A failed save is not a Cancel: the window closes, but the tool keeps the edited value.
  EXPECT_EQ("edited.example.com", Server());

  // Apply keeps the window and its page observing.
  Open(8);
  TypeInto(ServerField(), u"applied.example.com");
  AnswerAlert(FourCharCode("yes "));
  Press(window->GetApplyButton());
  // TakeAlerts also empties the list, so the alert of the earlier OK is not counted here.
  EXPECT_EQ(1u, TakeAlerts().size());
  EXPECT_TRUE(window->IsVisible());
  EXPECT_TRUE(window->GetPage(8)->IsObserving());

  // Destroying the window drops the unsaved edits, as Cancel does.
  TypeInto(ServerField(), u"unsaved.example.com");
  mManager.reset();
  // The edits drop back to the last Apply, not to the state at opening. The tool held "edited",
  // then "applied", then "unsaved", and ends at "applied", although the engine never took the
  // save.
  EXPECT_EQ("applied.example.com", Server());
}

TEST_F(PrefsWindowTest, TheHelpAreaHidesAndShowsInStepsOf105Pixels) {
  GQXMUPrefsWindow* window = Open(0);
  int32_t width = 0;
  int32_t height = 0;
  window->GetContentSize(&width, &height);
  Press(window->GetHelpButton());
  int32_t smaller = 0;
  window->GetContentSize(&width, &smaller);
  // Only the height is compared. A content height of 500, for example, would shrink to 395.
  EXPECT_EQ(height - 105, smaller);
  EXPECT_FALSE(window->GetHelpArea()->GetVisibleFlag());
  // The caption names what the next press will do, so it changes together with the visibility.
  EXPECT_EQ(u"Show Help", window->GetHelpButton()->GetText());
  Press(window->GetHelpButton());
  int32_t again = 0;
  window->GetContentSize(&width, &again);
  // Comparing with the first height, not with the smaller one plus 105, shows that a full round
  // leaves no drift.
  EXPECT_EQ(height, again);
  EXPECT_TRUE(window->IsHelpShown());
  EXPECT_EQ(u"Hide Help", window->GetHelpButton()->GetText());
}

TEST_F(PrefsWindowTest, TheLockDisablesThePagesButNotTheWindowsButtons) {
  GQXMUPrefsWindow* window = Open(0);
  // The password arrives after the window is open, so the page has to react to the change and not
  // merely start out locked.
  Prefs().ReceivePassword(GString("pw"));
  auto* general = static_cast<GQXMUPrefsPaneGeneral*>(window->GetPage(0));
  // The General page mixes two kinds of settings: the default units are locked, while the viewing
  // units chosen below are local and stay editable.
  EXPECT_FALSE(general->GetDefaultUnitsPopup()->GetEnabledFlag());
  EXPECT_TRUE(window->GetOKButton()->IsEnabled());
  EXPECT_TRUE(window->GetCancelButton()->IsEnabled());
  EXPECT_TRUE(window->GetApplyButton()->IsEnabled());
  // OK still saves the local values that stay editable.
  Choose(general->GetViewingUnitsPopup(), 2);
  // The engine is still down, so this OK raises the alert as well; the local value must be saved
  // regardless.
  AnswerAlert(FourCharCode("yes "));
  Press(window->GetOKButton());
  EXPECT_EQ(2, Prefs().GetSavedLocalValues().mMeasurements);
}

}  // namespace
