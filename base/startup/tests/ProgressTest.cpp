/*
 * Checks the progress arithmetic, the separation of threads, the reports to the sink and the abort
 * request on local GProgress objects, so the process-wide instance is not touched. CountingReport
 * counts the value changes that the sink announces.
 */
#include <gtest/gtest.h>

#include <thread>

#include "base/error/GAbortException.h"
#include "base/startup/GProgress.h"
#include "base/text/GProgressReport.h"

namespace {
class CountingReport : public GProgressReport {
 public:
  int changes = 0;

 protected:
  void ValueChanged() override { ++changes; }
};
}  // namespace

TEST(ProgressTest, NestedLevelsMultiplyTheirShares) {
  GProgress progress;
  EXPECT_DOUBLE_EQ(1.0, progress.GetProgress());
  progress.Begin(0.5);
  EXPECT_DOUBLE_EQ(0.0, progress.GetProgress());
  progress.Begin(0.5);
  progress.End();
  // The ended inner level credited 0.5 to the outer one, whose own weight is 0.5: 0.5 * 0.5 =
  // 0.25.
  EXPECT_DOUBLE_EQ(0.25, progress.GetProgress());
  progress.End();
  EXPECT_DOUBLE_EQ(1.0, progress.GetProgress());
  progress.End();  // nothing left to end
  EXPECT_DOUBLE_EQ(1.0, progress.GetProgress());
}

TEST(ProgressTest, DoneNeverExceedsTheWholeLevel) {
  GProgress progress;
  progress.Begin(0.5);
  for (int i = 0; i < 3; ++i) {
    progress.Begin(0.75);
    progress.End();
  }
  // The outer level's done goes 0.75, 1.0, 1.0 instead of reaching 2.25, and its weight halves
  // that to 0.5.
  EXPECT_DOUBLE_EQ(0.5, progress.GetProgress());
}

TEST(ProgressTest, EachThreadHasItsOwnStackAndStacksAreCached) {
  GProgress progress;
  progress.Begin(0.5);
  progress.Begin(1.0);
  progress.End();
  // No progress value is negative, so -1 would show that the thread never stored its result.
  double other = -1;
  std::thread t([&] {
    other = progress.GetProgress();
    progress.Begin(0.2);
    progress.End();
  });
  t.join();
  EXPECT_DOUBLE_EQ(1.0, other);
  EXPECT_DOUBLE_EQ(0.5, progress.GetProgress());
  // The worker's emptied stack is cached, while this thread's stack still holds a level.
  EXPECT_EQ(1, progress.GetCachedStackCount());
  progress.End();
  EXPECT_EQ(2, progress.GetCachedStackCount());
  // Each thread is joined before the next one starts, so it takes a cached stack and puts it back.
  for (int i = 0; i < 7; ++i) {
    std::thread([&] {
      progress.Begin(1.0);
      progress.End();
    }).join();
  }
  EXPECT_LE(progress.GetCachedStackCount(), GProgress::kMaxCachedStacks);
}

TEST(ProgressTest, SinkIsOfferedTheScaledProgressAndResetByUpdate) {
  GProgress progress;
  // Owned by progress once set, so the test must not delete it.
  auto* sink = new CountingReport();
  sink->SetScale(1000);
  progress.SetSink(sink);
  progress.Begin(1.0);
  progress.Begin(0.4);
  progress.End();
  EXPECT_EQ(400, sink->GetValue());
  progress.Update();
  EXPECT_EQ(-1, sink->GetValue());
  progress.End();
  EXPECT_EQ(1000, sink->GetValue());
  // The changes to 400 and 1000 count; the reset to -1 does not.
  EXPECT_EQ(2, sink->changes);
}

TEST(ProgressTest, AbortRequestIsRaisedOnceByTheNextBegin) {
  GProgress progress;
  progress.RequestAbort();
  try {
    progress.Begin(1.0);
    FAIL() << "no abort";
  } catch (const GAbortException& e) {
    EXPECT_EQ(2459, e.GetCode());
  }
  EXPECT_DOUBLE_EQ(1.0, progress.GetProgress()) << "no level was pushed";
  EXPECT_NO_THROW(progress.Begin(1.0));
  EXPECT_NO_THROW(progress.CheckAbort());
}
