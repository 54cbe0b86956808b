/*
 * Checks how a progress bar turns a value and a maximum into a position from 0 to 65535, and how
 * values reach it from different threads. A value posted on the user interface thread is shown at
 * once, while one from another thread waits as a pending event until events are pumped. Deleting
 * the bar has to take its waiting events with it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>

#include "gui/control/NimUIPaneProgressBar.h"
#include "gui/control/tests/ControlTestWindow.h"
#include "gui/testing/NimUITestDecorationImps.h"

using NimSys::FourCharCode;

namespace {
class ProgressBarTest : public ControlTest {
 protected:
  static NimUITestProgressBarImp* Imp(NimUIPaneProgressBar* bar) {
    return dynamic_cast<NimUITestProgressBarImp*>(bar->GetImp());
  }
};

TEST(ProgressPositionTest, EveryBackEndPlacesAValueByOneRule) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float value;
    float maximum;
    int32_t position;
  };
  // The position is the fraction of 65535, cut to a whole number: 0.5 * 65535 = 32767.5 gives
  // 32767. Finite values are held between 0 and the maximum. A maximum that is zero, negative or
  // not finite gives 0, as does a value that is not finite. In the last case the quotient is too
  // large for a float, yet the bar must be full and not empty.
  for (const Case& c :
       {Case{0.5f, 1.0f, 32767}, Case{50.0f, 100.0f, 32767}, Case{1.0f, 1.0f, 65535}, Case{0.0f, 1.0f, 0},
        Case{2.0f, 1.0f, 65535}, Case{-1.0f, 1.0f, 0}, Case{1.0f, 0.0f, 0}, Case{1.0f, -5.0f, 0}, Case{nan, 1.0f, 0},
        Case{inf, 1.0f, 0}, Case{1.0f, inf, 0}, Case{1.0f, nan, 0}, Case{1e30f, 1e-30f, 65535}}) {
    EXPECT_EQ(c.position, NimUIPaneProgressBar::PositionFor(c.value, c.maximum)) << c.value << " of " << c.maximum;
  }
}

TEST_F(ProgressBarTest, AValueFromTheUserInterfaceThreadShowsAtOnce) {
  auto* bar = new NimUIPaneProgressBar(mRoot, 0);
  EXPECT_EQ(FourCharCode("prob"), bar->GetPaneKind());
  EXPECT_FLOAT_EQ(100.0f, bar->GetMaximum());
  // Lowered from the default of 100, against which 0.5 would hardly show.
  bar->SetMaximum(1.0f);
  bar->PostProgress(0.5f);
  EXPECT_EQ(32767, Imp(bar)->GetPosition());
  EXPECT_EQ(0u, mApplication->CountPendingEvents());
  bar->StartIndeterminate();
  EXPECT_TRUE(Imp(bar)->IsIndeterminate());
}

TEST_F(ProgressBarTest, AValueFromAnotherThreadWaitsForTheUserInterfaceThread) {
  auto* bar = new NimUIPaneProgressBar(mRoot, 0);
  bar->SetMaximum(1.0f);
  std::thread worker([bar] { bar->PostProgress(0.25f); });
  // Joining first makes sure the post has happened before the events are counted.
  worker.join();
  EXPECT_EQ(0, Imp(bar)->GetSetValueCount());
  EXPECT_EQ(1u, mApplication->CountPendingEvents());
  AppImp()->PumpEvents();
  // 0.25 * 65535 = 16383.75, cut to 16383.
  EXPECT_EQ(16383, Imp(bar)->GetPosition());
}

TEST_F(ProgressBarTest, ValuesStillOnTheirWayNeverReachADeletedBar) {
  auto* bar = new NimUIPaneProgressBar(mRoot, 0);
  std::thread worker([bar] {
    for (int i = 0; i < 5; ++i) bar->PostProgress(static_cast<float>(i));
  });
  worker.join();
  // The posts are not merged: five values make five events.
  EXPECT_EQ(5u, mApplication->CountPendingEvents());
  // Without the removal of these events, pumping would deliver values to a pane that no longer
  // exists.
  delete bar;
  EXPECT_EQ(0u, mApplication->CountPendingEvents());
  EXPECT_EQ(0, AppImp()->PumpEvents());
}

TEST_F(ProgressBarTest, TheReportersStageShowsAgainstItsMaximum) {
  auto* bar = new NimUIPaneProgressBar(mRoot, 0);
  // Resetting also changes the maximum from 100 to 1, so stage values are fractions.
  bar->ResetProgress();
  EXPECT_FLOAT_EQ(1.0f, bar->GetMaximum());
  EXPECT_EQ(0, Imp(bar)->GetPosition());
  bar->SetProgressValue(0.5f);
  EXPECT_EQ(32767, Imp(bar)->GetPosition());
  bar->CompleteStage();
  EXPECT_EQ(65535, Imp(bar)->GetPosition());
}
}  // namespace
