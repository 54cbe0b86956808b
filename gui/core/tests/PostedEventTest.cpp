/*
 * Checks when posted events and deferred deletions run, and on which thread. Tests that need the
 * full loop call Run and end it with Quit from inside a handler; the others step the queue by hand
 * with PumpEvents and compare the pending count before and after. Handlers write to locals of the
 * test through references, so those locals have to outlive the last handler.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "gui/core/NimUIEvent.h"
#include "gui/pane/NimUIPane.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/testing/NimUITestFixture.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
using PostedEventTest = NimUITestFixture;

TEST_F(PostedEventTest, EventsPostedFromAThreadRunInOrderOnTheInterfaceThread) {
  constexpr int kCount = 1000;
  std::vector<int> seen;
  bool allOnMainThread = true;
  bool workerIsMain = true;
  // The worker only posts. The handlers fill seen inside Run, so the vector needs no lock.
  std::thread worker([&] {
    workerIsMain = NimUIIsMainThread();
    for (int i = 0; i < kCount; ++i) {
      // i is captured by value because the loop goes on changing it while earlier events still
      // wait to run.
      mApplication->PostEvent(new NimUIEvent(FourCharCode("test")), [&, i](NimUIEvent* event) {
        allOnMainThread = allOnMainThread && NimUIIsMainThread() && event->GetCode() == FourCharCode("test");
        seen.push_back(i);
        // Quitting from event 999, the last one posted, lets Run return only after the other
        // handlers had their turn.
        if (i == kCount - 1) mApplication->Quit();
      });
    }
  });
  mApplication->Run();
  worker.join();
  EXPECT_FALSE(workerIsMain);
  EXPECT_TRUE(allOnMainThread);
  ASSERT_EQ(static_cast<size_t>(kCount), seen.size());
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(i, seen[static_cast<size_t>(i)]);
  EXPECT_EQ(2, mApplication->GetRunState());
}

TEST_F(PostedEventTest, EventsStillPendingRunAtShutdownAndTheirWakeUpsFindNothing) {
  std::vector<int> seen;
  mApplication->PostEvent(new NimUIEvent(FourCharCode("quit")), [&](NimUIEvent*) {
    seen.push_back(0);
    mApplication->Quit();
    // These two are posted after Quit, yet Run has to execute them before it returns, in the order
    // of posting.
    mApplication->PostEvent(new NimUIEvent(FourCharCode("late")), [&](NimUIEvent*) { seen.push_back(1); });
    mApplication->PostEvent(new NimUIEvent(FourCharCode("late")), [&](NimUIEvent*) { seen.push_back(2); });
  });
  mApplication->Run();
  EXPECT_EQ((std::vector<int>{0, 1, 2}), seen);
  // Two wake-ups outlive the events they were posted for, so pumping them handles 0 events.
  EXPECT_EQ(2u, AppImp()->CountQueued());
  EXPECT_EQ(0, AppImp()->PumpEvents());
  EXPECT_EQ(0u, mApplication->CountPendingEvents());
  EXPECT_EQ(1, AppImp()->GetInitializeCount());
  EXPECT_EQ(1, AppImp()->GetTearDownCount());
}

TEST_F(PostedEventTest, APaneDeletedWithItsDeletionPendingRunsNothing) {
  auto* window = new NimUIWindow(0, FourCharCode("test"));
  NimUIPane* pane = NimUIPane::Create(window->GetRootPane(), 0, nullptr);
  NimUIPane* other = NimUIPane::Create(window->GetRootPane(), 0, nullptr);
  pane->DeleteLater();
  other->DeleteLater();
  int ran = 0;
  mApplication->PostEvent(
      new NimUIEvent(FourCharCode("test")), [&](NimUIEvent*) { ++ran; }, pane);
  // Two pending deletions and one event bound to pane. Deleting pane withdraws its deletion and
  // its event, which leaves 1: the deletion of other.
  EXPECT_EQ(3u, mApplication->CountPendingEvents());
  delete pane;
  EXPECT_EQ(1u, mApplication->CountPendingEvents());
  EXPECT_EQ(1, AppImp()->PumpEvents());
  EXPECT_EQ(0, ran);
  EXPECT_EQ(0, window->GetRootPane()->CountSubPanes());

  // A window deleted directly withdraws its pending deletion as well.
  window->DeleteLater();
  // A second request for the same window adds nothing, so the count below is 1 and not 2.
  window->DeleteLater();
  EXPECT_EQ(1u, mApplication->CountPendingEvents());
  delete window;
  EXPECT_EQ(0u, mApplication->CountPendingEvents());
  EXPECT_EQ(0, AppImp()->PumpEvents());
}

TEST_F(PostedEventTest, DeleteLaterHidesTheWindowAndDeletesItFromTheQueue) {
  auto* window = new NimUIWindow(0, FourCharCode("test"));
  window->Show();
  window->DeleteLater();
  EXPECT_FALSE(window->IsVisible());
  // The window is hidden at once but stays in the window list until the queue is pumped.
  EXPECT_EQ(1u, NimUIWindowList::CountWindows());
  EXPECT_EQ(1, AppImp()->PumpEvents());
  EXPECT_EQ(0u, NimUIWindowList::CountWindows());
}

TEST_F(PostedEventTest, DispatchNowRunsAtOnceAndDeletesTheEvent) {
  uint32_t code = 0;
  // The handler has to run before DispatchNow returns, since neither Run nor PumpEvents follows.
  mApplication->DispatchNow(new NimUIEvent(FourCharCode("now ")), [&](NimUIEvent* event) { code = event->GetCode(); });
  EXPECT_EQ(FourCharCode("now "), code);
  EXPECT_TRUE(NimUIIsMainThread());
}
}  // namespace
