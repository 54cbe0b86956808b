/*
 * Checks how the monitor offers to quit the watchdog: the menu command, the question at exit, the
 * stored choice and the dialogue that waits for the shutdown. Status changes are fed straight into
 * the component status tool, which the menu observer and the waiting dialogue follow. Answers to
 * modal dialogues have to be queued before the code that opens them runs, since that call returns
 * only once the dialogue is closed. The stored choice is 0 to keep the watchdog running, 1 to ask
 * and 2 to quit it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/container/GTable.h"
#include "base/string/GBuffer.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneCheckBox.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/control/NimUIPaneYesNo.h"
#include "gui/testing/NimUITestDialogImps.h"
#include "monitor/shell/GQXMUQuitWatchdog.h"
#include "monitor/shell/QWWaitingDialog.h"
#include "monitor/shell/QuitWatchdogMenuObserver.h"
#include "monitor/tools/GQXMTCommandStateTool.h"
#include "monitor/tools/GQXMTComponentStatusTool.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "ShellTest.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {

using QuitWatchdogTest = ShellTest;

// Half the steps give 0.5, but two of three give 0.625 and four of four only 0.825. Steps past the
// maximum creep on, from 0.95 at five of four to 0.99 at ten, and stay below 1 even at a hundred
// of one. A maximum of 0 gives 0 although five steps were counted.
TEST(GaugeValueTest, MovesQuicklyFirstAndNeverFillsWhileStepsExceedTheMaximum) {
  struct Case {
    int maximum;
    int count;
    double expected;
  };
  const Case cases[] = {
      {0, 5, 0.0},   {4, 0, 0.0},  {4, 2, 0.5},    {3, 2, 0.625}, {10, 8, 0.65 + 0.1 * 0.6666667},
      {4, 4, 0.825}, {4, 5, 0.95}, {10, 13, 0.96}, {4, 10, 0.99}, {1, 100, 0.99},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(c.expected, GaugeValue(c.maximum, c.count), 1e-6) << c.maximum << " " << c.count;
}

TEST_F(QuitWatchdogTest, TheCommandIsEnabledExactlyWhileTheWatchdogRuns) {
  GQXMTCommandStateTool& commands = *GetMonitorTools()->mCommandStateTool;
  GQXMTComponentStatusTool& status = *GetComponentStatusTool();
  // Has to exist before the service events, as it is what turns them into the state of command 14.
  QuitWatchdogMenuObserver observer(nullptr);
  EXPECT_FALSE(commands.IsCommandEnabled(14));
  status.ServiceAdded(GBuffer("WatchDog"), GBuffer(""));
  EXPECT_TRUE(commands.IsCommandEnabled(14));
  // Another service coming and going must not touch the command, so the observer has to tell the
  // watchdog from the rest.
  status.ServiceAdded(GBuffer("Engine"), GBuffer(""));
  status.ServiceRemoved(GBuffer("Engine"), GBuffer(""));
  EXPECT_TRUE(commands.IsCommandEnabled(14));
  status.ServiceRemoved(GBuffer("WatchDog"), GBuffer(""));
  EXPECT_FALSE(commands.IsCommandEnabled(14));
}

// The confirmation of command 14: the box and the button the user picks, and whether the
// watchdog's quit was asked (the call fails here: nothing listens on the watchdog's port, so no
// waiting dialog follows).
TEST_F(QuitWatchdogTest, TheMenuConfirmationStoresOnlyWhatTheUserConfirmed) {
  GQXMTPrefsMgrTool& prefs = *GetPrefsMgrTool();
  GQXMTCommandStateTool& commands = *GetMonitorTools()->mCommandStateTool;
  QuitWatchdogMenuObserver observer(nullptr);
  ASSERT_TRUE(prefs.ShouldShowWarning(2));

  std::vector<std::string> seen;
  // The inner callback runs later, inside ExecuteCommand, so it copies check but refers to seen,
  // which must outlive that call. Each entry in seen is one question shown.
  auto answer = [&seen](bool check, uint32_t button) {
    NimUITestAnswerer::AnswerWith([&seen, check, button](NimUIWindow* open) {
      auto* dialog = dynamic_cast<GQXMUQuitWatchdog*>(open);
      ASSERT_NE(nullptr, dialog);
      seen.push_back(Utf8(dialog->GetTitle()));
      EXPECT_EQ(nullptr, dialog->GetButtons()->GetNoButton());
      if (check) dialog->GetCheckBox()->Check();
    });
    NimUITestAnswerer::AnswerWithButton(button);
  };

  // Cancel with the box checked stores nothing.
  answer(true, FourCharCode("cncl"));
  commands.ExecuteCommand(14);
  EXPECT_EQ(std::vector<std::string>{"Quit WatchDog"}, seen);
  EXPECT_TRUE(prefs.ShouldShowWarning(2));

  // Yes with the box checked hides the question for the next time.
  answer(true, FourCharCode("yes "));
  commands.ExecuteCommand(14);
  EXPECT_EQ(2u, seen.size());
  EXPECT_FALSE(prefs.ShouldShowWarning(2));

  // Nothing is queued now, and seen must stay at two: the command goes ahead without the question.
  commands.ExecuteCommand(14);
  EXPECT_EQ(2u, seen.size()) << "no question once it was switched off";
  EXPECT_EQ(0u, NimUITestAnswerer::CountScripted());
  EXPECT_EQ(0, NimUIWindowList::CountWindows() > 0 && NimUIWindowList::GetWindowAt(0)->IsVisible() ? 1 : 0);
}

TEST_F(QuitWatchdogTest, TheExitQuestionStoresTheChoiceAndNoQuitsTheWatchdog) {
  GQXMTPrefsMgrTool& prefs = *GetPrefsMgrTool();
  struct Case {
    uint32_t button;
    bool check;
    bool confirmed;
    int stored;
  };
  // Run returns true for "no", the answer that quits the watchdog. Without the box the stored 1
  // stays, so the question comes again; with it "yes" stores 0 and "no" stores 2.
  const Case cases[] = {
      {FourCharCode("yes "), false, false, 1},
      {FourCharCode("no  "), false, true, 1},
      {FourCharCode("yes "), true, false, 0},
      {FourCharCode("no  "), true, true, 2},
  };
  for (const Case& c : cases) {
    // Back to asking before each case, or the 0 or 2 an earlier one stored would carry over into
    // the check.
    prefs.SetQuitWatchdogAtQuit(1);
    NimUITestAnswerer::AnswerWith([&c](NimUIWindow* open) {
      auto* dialog = dynamic_cast<GQXMUQuitWatchdog*>(open);
      ASSERT_NE(nullptr, dialog);
      EXPECT_NE(nullptr, dialog->GetButtons()->GetNoButton());
      EXPECT_EQ(nullptr, dialog->GetButtons()->GetCancelButton());
      if (c.check) dialog->GetCheckBox()->Check();
    });
    NimUITestAnswerer::AnswerWithButton(c.button);
    GQXMUQuitWatchdog dialog(nullptr, GQXMUQuitWatchdog::eAtExit);
    EXPECT_EQ(c.confirmed, dialog.Run()) << c.button << c.check;
    EXPECT_EQ(c.stored, prefs.GetQuitWatchdogAtQuit()) << c.button << c.check;
  }

  // Keep running (0) asks nothing; a mode the flow does not know does nothing either.
  prefs.SetQuitWatchdogAtQuit(0);
  QuitWatchdogFlow(nullptr, 0);
  QuitWatchdogFlow(nullptr, 7);
  EXPECT_EQ(0, AppImp()->GetStarvedCount());
}

// Escape at the exit question goes back: nothing is stored, even with "Don't ask again" checked,
// and the flow tells the monitor to stay; the close box still answers as "Yes" does.
TEST_F(QuitWatchdogTest, EscapeAtTheExitQuestionGoesBackAndTheCloseBoxStillQuits) {
  GQXMTPrefsMgrTool& prefs = *GetPrefsMgrTool();
  for (const bool escape : {true, false}) {
    prefs.SetQuitWatchdogAtQuit(1);
    NimUITestAnswerer::AnswerWith([](NimUIWindow* open) {
      auto* dialog = dynamic_cast<GQXMUQuitWatchdog*>(open);
      ASSERT_NE(nullptr, dialog);
      dialog->GetCheckBox()->Check();
    });
    if (escape) {
      NimUITestAnswerer::AnswerWithKey(27);
    } else {
      NimUITestAnswerer::AnswerWithCloseBox();
    }
    EXPECT_EQ(!escape, QuitWatchdogFlow(nullptr, GQXMUQuitWatchdog::eAtExit)) << escape;
    EXPECT_EQ(0u, NimUITestAnswerer::CountScripted()) << escape;
    // The close box leaves 1 as well, unlike the "Yes" button, which stores 0 when the box is
    // checked.
    EXPECT_EQ(1, prefs.GetQuitWatchdogAtQuit()) << escape;
  }
}

TEST_F(QuitWatchdogTest, TheWaitingDialogFollowsTheShutdownAndClosesWhenTheWatchdogIsGone) {
  GQXMTComponentStatusTool& status = *GetComponentStatusTool();
  status.ServiceAdded(GBuffer("WatchDog"), GBuffer(""));
  GTable<int> waitingFor;
  waitingFor.Append(1);  // engine
  waitingFor.Append(2);  // cleaner
  waitingFor.Append(9);  // logger
  // Quitting while the processes are waited for: code 4.
  status.WatchdogStatusChanged(2, true, waitingFor);
  GTable<GString> names;
  ASSERT_EQ(GQXMTComponentStatusTool::eWaiting, status.GetWatchdogStatus(names));

  // Both start at values the checks below reject, so a callback that never ran fails the test.
  double afterTwo = -1;
  bool forceQuitEnabled = false;
  NimUITestAnswerer::AnswerWith([&](NimUIWindow* open) {
    auto* dialog = dynamic_cast<QWWaitingDialog*>(open);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(3, dialog->GetGaugeMaximum());
    EXPECT_EQ(0, Utf8(dialog->GetStatusPane()->GetText()).find("Shutting down: still waiting for "));
    status.WatchdogStatusChanged(2, true, waitingFor);  // the same status again: now within the maximum
    forceQuitEnabled = dialog->GetForceQuitButton()->IsEnabled();
    // The two services are added first so that their removal is a real change. Only the removals
    // count as steps: two of a maximum of three, which GaugeValue turns into 0.625.
    status.ServiceAdded(GBuffer("Engine"), GBuffer(""));
    status.ServiceAdded(GBuffer("Cleaner"), GBuffer(""));
    status.ServiceRemoved(GBuffer("Engine"), GBuffer(""));
    status.ServiceRemoved(GBuffer("Cleaner"), GBuffer(""));
    afterTwo = dialog->GetGaugePosition();
    // The watchdog's removal closes the dialogue and lets RunModal return, so the gauge is read
    // before it.
    status.ServiceRemoved(GBuffer("WatchDog"), GBuffer(""));
  });
  QWWaitingDialog dialog;
  dialog.RunModal();
  EXPECT_TRUE(forceQuitEnabled);
  EXPECT_NEAR(0.625, afterTwo, 1e-6);
  EXPECT_FALSE(dialog.IsVisible());
  EXPECT_EQ(0, AppImp()->GetStarvedCount());
}

TEST_F(QuitWatchdogTest, AWatchdogAlreadyGoneClosesTheWaitingDialogAtOnce) {
  GQXMTComponentStatusTool& status = *GetComponentStatusTool();
  status.WatchdogStatusChanged(4, false, GTable<int>());
  GTable<GString> names;
  ASSERT_EQ(GQXMTComponentStatusTool::eWatchdogGone, status.GetWatchdogStatus(names));
  // The watchdog is gone before the dialogue exists, so the test sends no further event to close
  // it. No answer is queued either, so RunModal has to return by itself.
  QWWaitingDialog dialog;
  dialog.RunModal();
  EXPECT_FALSE(dialog.IsVisible());
  EXPECT_EQ(0, AppImp()->GetStarvedCount());
}

}  // namespace
