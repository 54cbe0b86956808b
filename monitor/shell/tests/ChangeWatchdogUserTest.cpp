/*
 * Checks the commands that restart the watchdog or change its user, and the dialogs that wait for
 * it, with no watchdog running. The tests play its part: they report services and status codes to
 * the component status tool, then read the command or dialog state that results. Dialog time comes
 * from gNow through FakeClock, so a wait passes at once when a test adds seconds and calls
 * RepeaterTick. Alerts are answered by steps that have to be scripted before the command that
 * opens them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/container/GTable.h"
#include "base/string/GBuffer.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/testing/NimUITestDialogImps.h"
#include "monitor/shell/GQXMUChangeWatchdogUser.h"
#include "monitor/tools/GQXMTCommandStateTool.h"
#include "monitor/tools/GQXMTComponentStatusTool.h"
#include "monitor/tools/GQXMTSOAPTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "monitor/tools/GQXMTWatchdogAccount.h"
#include "monitor/widgets/GauAlertWindow.h"
#include "ShellTest.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {

double gNow = 0;
double FakeClock() { return gNow; }

class ChangeWatchdogUserTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Tests leave gNow advanced, so each one starts again from 100.
    gNow = 100;
    QuitAndChangeWatchdogUserDialog::SetClock(&FakeClock);
  }
  void TearDown() override {
    // The clock is set on the dialog class, not on one dialog, so it would stay in force for later
    // tests if it were not taken out here.
    QuitAndChangeWatchdogUserDialog::SetClock(nullptr);
    ShellTest::TearDown();
  }
  // Answers the next alert with the button of that id and records its text.
  void Answer(const char* which) {
    // Only the first letter counts: "yes" and "no" give button ids padded to four characters, and
    // other words such as "ok" give 0, which is answered with Return.
    const uint32_t button = which[0] == 'y' ? FourCharCode("yes ") : which[0] == 'n' ? FourCharCode("no  ") : 0;
    // This step is queued ahead of the button or key, so the title is read while the alert is
    // still open.
    NimUITestAnswerer::AnswerWith([this](NimUIWindow* open) { mShown.push_back(Utf8(open->GetTitle())); });
    if (button != 0)
      NimUITestAnswerer::AnswerWithButton(button);
    else
      NimUITestAnswerer::AnswerWithKey(kNimUIKeyReturn);
  }
  std::vector<std::string> mShown;
};

TEST_F(ChangeWatchdogUserTest, ChangeUserIsDisabledWhileTheWatchdogRunsAsThisUsersLoginItem) {
  GQXMTCommandStateTool& commands = *GetMonitorTools()->mCommandStateTool;
  {
    // All three flags together disable command 16. The block ends this observer before the next
    // one is made, so the two never set the command at the same time.
    ChangeWDUserMenuObserver observer(kWatchdogAnswered | kWatchdogLoginItem | kWatchdogLoginItemOfCurrentUser);
    EXPECT_FALSE(commands.IsCommandEnabled(16));
    GetComponentStatusTool()->ServiceAdded(GBuffer("WatchDog"), GBuffer(""));
    GetComponentStatusTool()->ServiceRemoved(GBuffer("WatchDog"), GBuffer(""));
    EXPECT_TRUE(commands.IsCommandEnabled(16)) << "enabled again when the watchdog goes away";
  }
  ChangeWDUserMenuObserver observer(kWatchdogAnswered | kWatchdogLoginItem);
  EXPECT_TRUE(commands.IsCommandEnabled(16));
}

TEST_F(ChangeWatchdogUserTest, AWatchdogThatDoesNotAnswerIsOfferedAndStartedOnlyOnYes) {
  ChangeWDUserMenuObserver observer(0);
  // "No" to registering and "No" to starting: nothing happens.
  Answer("no");
  Answer("no");
  GetMonitorTools()->mCommandStateTool->ExecuteCommand(16);
  EXPECT_EQ((std::vector<std::string>{"Change WatchDog User", "WatchDog Not Running"}), mShown);

  // "Yes" to starting: no watchdog program lies beside this test, so the start fails with its own
  // error and nothing else.
  mShown.clear();
  Answer("no");
  Answer("yes");
  Answer("ok");
  GetMonitorTools()->mCommandStateTool->ExecuteCommand(16);
  EXPECT_EQ((std::vector<std::string>{"Change WatchDog User", "WatchDog Not Running", "Error"}), mShown);
  EXPECT_FALSE(GetMonitorTools()->mSOAPTool->IsServerStarted());
}

TEST_F(ChangeWatchdogUserTest, RestartShowsNothingWhenTheWatchdogCannotBeAsked) {
  ChangeWDUserMenuObserver observer(0);
  // No answer is scripted, so a window opened by command 15 would have nothing to close it.
  GetMonitorTools()->mCommandStateTool->ExecuteCommand(15);
  EXPECT_EQ(0u, NimUIWindowList::CountWindows());
  EXPECT_EQ(0, AppImp()->GetStarvedCount());
}

TEST_F(ChangeWatchdogUserTest, TheRestartDialogFollowsTheProcessesUntilAllAreBack) {
  GQXMTComponentStatusTool& status = *GetComponentStatusTool();
  GTable<int> down;
  down.Append(1);
  down.Append(9);
  status.WatchdogStatusChanged(1, true, down);  // recovering: code 2
  std::string text;
  double position = -1;
  // The step runs inside RunModal, so it is queued first and its captured locals are still alive.
  // Its last call, with recovery over and no process down, is what lets RunModal return.
  NimUITestAnswerer::AnswerWith([&](NimUIWindow* open) {
    auto* dialog = dynamic_cast<WaitingDialog*>(open);
    ASSERT_NE(nullptr, dialog);
    text = Utf8(dialog->GetStatusPane()->GetText());
    EXPECT_FALSE(dialog->GetForceQuitButton()->IsEnabled());
    status.ServiceAdded(GBuffer("Engine"), GBuffer(""));
    // Two processes were reported down, so the gauge counts to 2 * 2 = 4, and one service added
    // gives 1 / 4 = 0.25.
    position = dialog->GetGaugePosition();
    status.WatchdogStatusChanged(1, false, GTable<int>());  // every component is back
  });
  WaitingDialog dialog;
  dialog.RunModal();
  EXPECT_EQ(0u, text.find("Recovering: ")) << text;
  EXPECT_NEAR(0.25, position, 1e-6) << "one of twice the two reported processes";
  EXPECT_FALSE(dialog.IsVisible());
}

TEST_F(ChangeWatchdogUserTest, AWatchdogNotListedWithinFiveSecondsEndsTheChangeAsAFailure) {
  QuitAndChangeWatchdogUserDialog dialog(false);
  EXPECT_EQ(QuitAndChangeWatchdogUserDialog::eWaitingForWatchdog, dialog.GetState());
  // The dialog was made at 100, so this tick comes at 104.9, inside the five seconds; the next
  // comes at 105.1, just past them.
  gNow += 4.9;
  dialog.RepeaterTick();
  EXPECT_EQ(QuitAndChangeWatchdogUserDialog::eWaitingForWatchdog, dialog.GetState());
  gNow += 0.2;
  dialog.RepeaterTick();
  EXPECT_EQ(QuitAndChangeWatchdogUserDialog::eFinished, dialog.GetState());
  EXPECT_FALSE(dialog.GetResult());
}

TEST_F(ChangeWatchdogUserTest, TheGoneWatchdogIsWaitedForInTenStepsOfSixSeconds) {
  GQXMTComponentStatusTool& status = *GetComponentStatusTool();
  // The service is listed before the dialog is made, so the dialog has already left
  // eWaitingForWatchdog when its constructor returns.
  status.ServiceAdded(GBuffer("WatchDog"), GBuffer(""));
  // Listed at once: the quit is asked (it fails here; the dialog keeps waiting for the status).
  QuitAndChangeWatchdogUserDialog dialog(true);
  EXPECT_EQ(QuitAndChangeWatchdogUserDialog::eQuitRequested, dialog.GetState());
  EXPECT_TRUE(dialog.GetForceQuitButton()->IsEnabled());
  status.WatchdogStatusChanged(4, false, GTable<int>());  // quit: the watchdog is gone
  EXPECT_EQ(QuitAndChangeWatchdogUserDialog::eWatchdogGone, dialog.GetState());
  EXPECT_FALSE(dialog.GetForceQuitButton()->IsEnabled());
  // At 5.9 seconds no step is complete. The first pass of the loop reaches 11.9 seconds and counts
  // 1, the ninth reaches 59.9 and counts 9.
  gNow += 5.9;
  dialog.RepeaterTick();
  EXPECT_EQ(0, dialog.GetWaitCount());
  for (int step = 1; step <= 9; ++step) {
    gNow += 6.0;
    dialog.RepeaterTick();
    EXPECT_EQ(step, dialog.GetWaitCount());
  }
  // Nine waits of six seconds: the watchdog is not registered and started yet.
  EXPECT_EQ(QuitAndChangeWatchdogUserDialog::eWatchdogGone, dialog.GetState());
}

}  // namespace
