/*
 * Tests the delayed help texts with a clock the tests set by hand, so no test waits. Enter and
 * Exit set the time and dispatch the mouse event; IdleAt sets the time and sends the idle signal,
 * on which a pending text is shown once half a second has passed. The fixture registers the root
 * pane as a help area and gives texts to a group and the three controls inside it.
 * GauHelpIsPolling tells whether a text is still pending.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/signal/GLibrarySignals.h"
#include "gui/pane/NimUIPane.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "monitor/widgets/GauHelpAreas.h"
#include "monitor/widgets/GauHelpHandlerListener.h"
#include "monitor/widgets/GauStartup.h"
#include "monitor/widgets/tests/WidgetTestSupport.h"

namespace {
// The time in seconds that TestClock returns. It is a global because the clock is handed over as a
// plain function pointer, which can carry no state.
double gNow = 0.0;
double TestClock() { return gNow; }

// A window whose root pane is a help area with a text pane, and three controls in a group.
class HelpTextTest : public WidgetTest {
 protected:
  // The handler must exist before the area and the texts are set, since the help functions do
  // nothing without one.
  void SetUp() override {
    WidgetTest::SetUp();
    gNow = 100.0;
    GauSetHelpClock(&TestClock);
    GauCreateHelpHandler();
    mTextPane = NimUIPane::Create(mRoot, 0, nullptr);
    mGroup = new NimUIPaneContaining(mRoot, 0, nullptr);
    for (NimUIPane*& control : mControls) control = NimUIPane::Create(mGroup, 0, nullptr);
    GauRegisterHelpArea(mRoot, mTextPane);
    GauSetHelpString(mControls[0], u"first");
    GauSetHelpString(mControls[1], u"second");
    GauSetHelpString(mControls[2], u"third");
    GauSetHelpString(mGroup, u"group");
  }
  // Undoes SetUp while the window still exists. Some tests have already unregistered mRoot or
  // replaced the handler, so the calls here must also work when the area is gone.
  void TearDown() override {
    GauUnregisterHelpArea(mRoot);
    GauDeleteHelpHandler();
    GauSetHelpClock(nullptr);
    WidgetTest::TearDown();
  }
  // The idle signal at a time, in seconds after the start.
  void IdleAt(double seconds) {
    // The time is set before the signal because the clock is read while the signal is handled.
    gNow = 100.0 + seconds;
    GSendIdleSignal();
  }
  void Enter(NimUIPane* pane, double seconds) {
    gNow = 100.0 + seconds;
    pane->DispatchMouseEnter(0, 0);
  }
  void Exit(NimUIPane* pane, double seconds) {
    gNow = 100.0 + seconds;
    pane->DispatchMouseExit(0, 0);
  }
  std::u16string Shown() { return mTextPane->GetText(); }

  NimUIPane* mTextPane = nullptr;
  NimUIPane* mGroup = nullptr;
  NimUIPane* mControls[3] = {};
};

TEST_F(HelpTextTest, ATextShowsAfterTheMouseRestedHalfASecond) {
  Enter(mControls[0], 0.0);
  EXPECT_TRUE(GauHelpIsPolling());
  IdleAt(0.499);
  EXPECT_EQ(u"", Shown());
  // The limit is inclusive: 0.499 is too early, 0.5 shows the text, and polling then stops.
  IdleAt(0.5);
  EXPECT_EQ(u"first", Shown());
  EXPECT_FALSE(GauHelpIsPolling());
  // Leaving keeps the text shown.
  Exit(mControls[0], 0.6);
  IdleAt(2.0);
  EXPECT_EQ(u"first", Shown());
  EXPECT_FALSE(GauHelpIsPolling());
}

TEST_F(HelpTextTest, PassingOverSeveralControlsShowsOnlyTheLastOne) {
  Enter(mControls[0], 0.0);
  Exit(mControls[0], 0.1);
  Enter(mControls[1], 0.1);
  IdleAt(0.2);
  Exit(mControls[1], 0.3);
  // Each entry starts the wait anew. This one is due at 0.3 + 0.5 = 0.8, so 0.7 shows nothing
  // although the mouse has been over controls for longer than half a second.
  Enter(mControls[2], 0.3);
  IdleAt(0.7);
  EXPECT_EQ(u"", Shown());
  IdleAt(0.8);
  EXPECT_EQ(u"third", Shown());
  EXPECT_FALSE(GauHelpIsPolling());
  EXPECT_EQ(1u, GauGetHelpHandler()->GetEnteredPanes().size());
}

TEST_F(HelpTextTest, LeavingAnInnerControlBringsBackTheOuterTextAfterTheRest) {
  Enter(mGroup, 0.0);
  IdleAt(0.5);
  EXPECT_EQ(u"group", Shown());
  Enter(mControls[1], 1.0);
  IdleAt(1.5);
  EXPECT_EQ(u"second", Shown());
  // The group was never left, so its text becomes pending again. The wait counts from this exit,
  // which makes it due at 2.5.
  Exit(mControls[1], 2.0);
  IdleAt(2.4);
  EXPECT_EQ(u"second", Shown());
  IdleAt(2.5);
  EXPECT_EQ(u"group", Shown());
}

TEST_F(HelpTextTest, TheFirstTextOfAPaneStaysAndARemovedPaneIsNoLongerHeard) {
  // A pane that already has a text keeps it. To change it, the pane must be removed first, as the
  // end of this test does.
  GauSetHelpString(mControls[0], u"later");
  EXPECT_EQ(u"first", *GauGetHelpHandler()->FindHelpText(mControls[0]));
  GauRemoveHelpPane(mControls[0]);
  EXPECT_EQ(nullptr, GauGetHelpHandler()->FindHelpText(mControls[0]));
  Enter(mControls[0], 0.0);
  EXPECT_FALSE(GauHelpIsPolling());
  GauSetHelpString(mControls[0], u"again");
  EXPECT_EQ(u"again", *GauGetHelpHandler()->FindHelpText(mControls[0]));
}

TEST_F(HelpTextTest, APaneThatWentDoesNotKeepItsTextForANewPane) {
  // If the entry outlived the pane, a new pane at the same address would keep "third", because the
  // first text wins.
  delete mControls[2];
  mControls[2] = nullptr;
  // Whatever address the next pane gets, its text is its own.
  NimUIPane* next = NimUIPane::Create(mGroup, 0, nullptr);
  GauSetHelpString(next, u"next");
  EXPECT_EQ(u"next", *GauGetHelpHandler()->FindHelpText(next));
}

TEST_F(HelpTextTest, APaneOutsideEveryAreaPushesNothing) {
  // This window's root is not registered as a help area, so the stranger has a text but nowhere to
  // show it.
  auto* other = new NimUIWindow(0, NimSys::FourCharCode("othr"));
  NimUIPane* stranger = NimUIPane::Create(other->GetRootPane(), 0, nullptr);
  GauSetHelpString(stranger, u"stranger");
  Enter(stranger, 0.0);
  EXPECT_FALSE(GauHelpIsPolling());
  Exit(stranger, 0.1);
  IdleAt(1.0);
  EXPECT_EQ(u"", Shown());
}

TEST_F(HelpTextTest, ShowingATextNowCancelsThePendingOne) {
  Enter(mControls[0], 0.0);
  GauShowHelpTextNow(mControls[0], u"now");
  EXPECT_EQ(u"now", Shown());
  EXPECT_FALSE(GauHelpIsPolling());
  IdleAt(1.0);
  EXPECT_EQ(u"now", Shown());
  // The pushed text is still there: leaving an inner control brings it back.
  Enter(mControls[1], 2.0);
  // Control 0 was entered and never left. Its own text "first" comes back at 2.1 + 0.5 = 2.6, not
  // the "now" that was shown directly.
  Exit(mControls[1], 2.1);
  IdleAt(2.6);
  EXPECT_EQ(u"first", Shown());
}

TEST_F(HelpTextTest, UnregisteringAnAreaStopsItsPendingText) {
  Enter(mControls[0], 0.0);
  GauUnregisterHelpArea(mRoot);
  EXPECT_FALSE(GauHelpIsPolling());
  IdleAt(1.0);
  EXPECT_EQ(u"", Shown());
}

TEST_F(HelpTextTest, WindowsWithAllTheImmediateBitsShowTextsAtOnce) {
  auto* dialog = new NimUIWindow(0x1308, NimSys::FourCharCode("dlog"));
  NimUIPane* text = NimUIPane::Create(dialog->GetRootPane(), 0, nullptr);
  NimUIPane* control = NimUIPane::Create(dialog->GetRootPane(), 0, nullptr);
  GauRegisterHelpArea(dialog->GetRootPane(), text);
  GauSetHelpString(control, u"quick");
  // The text appears during the entry itself; no idle signal is sent in this test.
  Enter(control, 0.0);
  EXPECT_EQ(u"quick", text->GetText());
  EXPECT_FALSE(GauHelpIsPolling());
  Exit(control, 0.1);
  EXPECT_EQ(u"quick", text->GetText());
  // TearDown unregisters only mRoot, so the test removes its own area while the handler still
  // exists.
  GauUnregisterHelpArea(dialog->GetRootPane());
}

TEST_F(HelpTextTest, TheWidgetLayersEndDeletesTheHandlerAndEveryArea) {
  Enter(mControls[0], 0.0);
  GauStartup();
  EXPECT_NE(nullptr, GauGetHelpHandler());
  GauShutdown();
  EXPECT_EQ(nullptr, GauGetHelpHandler());
  EXPECT_FALSE(GauHelpIsPolling());
  // A new handler starts without areas. Control 1 gets a text again, but mRoot is no longer
  // registered, so entering it starts no polling.
  GauCreateHelpHandler();
  GauSetHelpString(mControls[1], u"second");
  Enter(mControls[1], 1.0);
  EXPECT_FALSE(GauHelpIsPolling());
}

TEST(HelpWithoutHandlerTest, TheFunctionsDoNothing) {
  // This test has no fixture and so creates no handler. It relies on earlier tests having deleted
  // theirs, and stops here if one is left.
  ASSERT_EQ(nullptr, GauGetHelpHandler());
  GauSetHelpString(nullptr, u"x");
  GauSetHelpText(nullptr, 1);
  GauRemoveHelpPane(nullptr);
  GauShowHelpTextNow(nullptr, u"x");
  GauPushHelpText(nullptr, u"x");
  GauPopHelpText(nullptr);
  EXPECT_FALSE(GauHelpIsPolling());
}
}  // namespace
