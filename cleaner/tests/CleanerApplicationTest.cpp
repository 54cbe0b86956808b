// The cleaner's tick: one queued request per pass, and every hour a full pass and an update check.
#include <gtest/gtest.h>

#include "CleanerTestSupport.h"
#include "cleaner/GQXCLApplication.h"
#include "server/GQXCLoopClock.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCGlobals.h"

namespace {

class TestClock : public GQXCLoopClock {
 public:
  double Now() override { return mNow; }
  void Sleep(int) override {}
  double mNow = 1000.0;
};

class CleanerApplicationTest : public CleanerTest {
 protected:
  void SetUp() override {
    CleanerTest::SetUp();
    SetActivationQueue(new GQXCActivationQueue(2000));
  }
  void TearDown() override {
    SetActivationQueue(nullptr);
    CleanerTest::TearDown();
  }
};

TEST_F(CleanerApplicationTest, EveryHourQueuesAFullPassAndAnUpdateCheck) {
  TestClock clock;
  GQXCLApplication application(&clock);
  GQXCActivationQueue* queue = GetActivationQueue();
  clock.mNow += 3600.0;
  application.Tick();
  EXPECT_EQ(0u, queue->Count()) << "not yet more than an hour";
  clock.mNow += 0.5;
  application.Tick();
  EXPECT_EQ(2u, queue->Count());
  // The next passes run the two, one each, and queue nothing new before the next hour.
  application.Tick();
  application.Tick();
  EXPECT_EQ(0u, queue->Count());
  clock.mNow += 3600.5;
  application.Tick();
  EXPECT_EQ(2u, queue->Count());
}

}  // namespace
