// The splash screen over the start-up work.
#include <gtest/gtest.h>

#include "gui/core/NimUIEvent.h"
#include "gui/pane/NimUIPane.h"
#include "sysframework/core/NimSysFourCharCode.h"
#include "monitor/widgets/GabSplashScreen.h"
#include "monitor/widgets/GabSplashScreenWindow.h"
#include "monitor/widgets/GabStartup.h"
#include "monitor/widgets/GauLabeledImage.h"
#include "AboutTestFixture.h"

namespace {

using SplashScreenTest = AboutTestFixture;

// The one real-time test here: the splash waits for its minimum time in whole clock seconds.
TEST_F(SplashScreenTest, TheWorkRunsUnderTheModalSplashWhichStaysForItsMinimumTime) {
  GabSplashScreenWindow* seen = nullptr;
  GetSplashScreen()->ShowWhile([this, &seen] {
    ASSERT_EQ(1u, NimUIWindowList::CountWindows());
    seen = dynamic_cast<GabSplashScreenWindow*>(NimUIWindowList::GetWindowAt(0));
    ASSERT_NE(nullptr, seen);
    EXPECT_TRUE(mApplication->IsBlocked());
    EXPECT_EQ(u"Quarrix Server", seen->GetTitle());
    EXPECT_EQ(0u, seen->GetState());
    ASSERT_EQ(1u, seen->GetPicture()->GetLabels().size());
    const GauLabeledImage::Label& label = seen->GetPicture()->GetLabels()[0];
    EXPECT_EQ(u"Version: 7.3.0 (build 1234)", label.text);
    EXPECT_EQ(40, label.left);
    EXPECT_EQ(300, label.top);
    int32_t width = 0;
    int32_t height = 0;
    seen->GetContentSize(&width, &height);
    EXPECT_GE(width, 400);
    EXPECT_GE(height, 310);
  });
  ASSERT_NE(nullptr, seen);
  EXPECT_TRUE(seen->IsFinished());
  EXPECT_TRUE(seen->IsDeletePending());
  EXPECT_FALSE(mApplication->IsBlocked());
  EXPECT_TRUE(GetSplashScreen()->WasShown());
  AppImp()->PumpEvents();
  EXPECT_EQ(0u, NimUIWindowList::CountWindows());
}

TEST_F(SplashScreenTest, TheWaitHandlesWhatIsPostedAndLeavesTheQuitToTheLoop) {
  // The program's loop does not run yet while the splash waits: the wait itself lets the
  // platform show and draw the window and handles the events posted meanwhile.
  int handled = 0;
  bool splashStillThere = false;
  GetSplashScreen()->ShowWhile([&] {
    mApplication->PostEvent(new NimUIEvent(NimSys::FourCharCode("test")), [&](NimUIEvent*) {
      ++handled;
      splashStillThere = NimUIWindowList::CountWindows() == 1 && mApplication->IsBlocked();
    });
    mApplication->Quit();
  });
  EXPECT_EQ(1, handled);
  EXPECT_TRUE(splashStillThere);
  EXPECT_FALSE(mApplication->IsQuitting());
  // The loop that runs next meets the quit.
  AppImp()->Run();
  EXPECT_TRUE(mApplication->IsQuitting());
}

TEST_F(SplashScreenTest, AClickEndsTheMinimumTimeAndClosesAClosableSplash) {
  auto* window = new GabSplashScreenWindow(false);
  window->GetPicture()->DispatchClickAction(NimUIClickRecord{});
  EXPECT_TRUE(window->IsFinished());
  EXPECT_EQ(1u, NimUIWindowList::CountWindows());
  delete window;

  auto* closable = new GabSplashScreenWindow(true);
  closable->SetStateBits(GabSplashScreenWindow::kWorkDone);
  EXPECT_FALSE(closable->IsDeletePending());
  closable->GetPicture()->DispatchClickAction(NimUIClickRecord{});
  AppImp()->PumpEvents();
  EXPECT_EQ(0u, NimUIWindowList::CountWindows());
}

}  // namespace
