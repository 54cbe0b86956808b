/*
 * Exercises the unit arithmetic, the shared quantity manager and the progress reporting through
 * their public calls. The status tests run on a clock field they move by hand, so a report held
 * back by time depends on the test and not on the speed of the machine. The manager test uses the
 * instance that Get() hands out, so it takes its listener off again before the listener goes out
 * of scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sysframework/broadcast/BroadcastParameter.h"
#include "sysframework/broadcast/Listener.h"
#include "sysframework/quantity/QuantityManager.h"
#include "sysframework/quantity/StatusReporting.h"
#include "sysframework/quantity/UnitDimension.h"

using namespace NimSys;

namespace {
// Counts the reports on a clock the test moves.
class RecordingStatus : public StatusReporting {
 public:
  void ReportProgress() override { ++progressReports; }
  void ReportStatus() override { ++statusReports; }
  uint32_t Now() override { return clock; }

  uint32_t clock = 5000;
  int progressReports = 0;
  int statusReports = 0;
};
}  // namespace

TEST(UnitDimensionTest, DimensionsAndTheirQuotients) {
  // The exponents are equal, as the next check shows, so the difference must lie in the scale.
  EXPECT_FALSE(DimensionsEqual(BuiltInDimension(kPercent), NeutralDimension()));
  EXPECT_EQ(NeutralDimension().exponents, BuiltInDimension(kPercent).exponents);
  UnitDimension same = DivideDimensions(BuiltInDimension(kInch), BuiltInDimension(kInch));
  EXPECT_TRUE(DimensionsEqual(NeutralDimension(), same));
  UnitDimension ppi = BuiltInDimension(kPixelsPerInch);
  EXPECT_EQ(1.0 / 0.0254, ppi.scale);
  // Pixel divided by inch: the pixel exponent is 1 - 0 = 1 and the length exponent 0 - 1 = -1.
  EXPECT_EQ(1, ppi.exponents[UnitDimension::kPixels]);
  EXPECT_EQ(-1, ppi.exponents[UnitDimension::kLength]);
  EXPECT_EQ(0.0254 / 72, BuiltInDimension(kPoint).scale);
  UnitDimension zero;
  zero.scale = 0.0;
  // 0 divided by the scale of a metre is 0, which is replaced by 1.0.
  EXPECT_EQ(1.0, DivideDimensions(zero, BuiltInDimension(kMetre)).scale);
}

TEST(QuantityManagerTest, BuiltInQuantities) {
  QuantityManager& manager = QuantityManager::Get();
  EXPECT_TRUE(DimensionsEqual(BuiltInDimension(kMillimetre), manager.GetUnit("LENGTH")));
  EXPECT_TRUE(DimensionsEqual(DivideDimensions(BuiltInDimension(kPixel), BuiltInDimension(kInch)),
                              manager.GetUnit("RESOLUTION")));
  EXPECT_TRUE(DimensionsEqual(NeutralDimension(), manager.GetUnit("ANGLE")));
  EXPECT_EQ(3, manager.GetPrecision("LENGTH"));
  EXPECT_EQ(1, manager.GetPrecision("RESOLUTION"));
  EXPECT_EQ(-1, manager.GetPrecision("ANGLE"));

  struct Heard : Listener {
    bool ListenToMessage(Broadcaster*, uint32_t message, BroadcastParameter* parameter) override {
      if (message == kMessageQuantityUnitChanged) {
        // The cast holds only for this message, whose parameter carries the quantity's name as a
        // string; so the message is tested first.
        names.push_back(static_cast<BroadcastSingleParameter<std::string>*>(parameter)->GetValue());
      }
      return true;
    }
    std::vector<std::string> names;
  } listener;
  manager.AddListener(&listener);
  manager.BroadcastUnitChanged("LENGTH");
  manager.RemoveListener(&listener);
  EXPECT_EQ(std::vector<std::string>{"LENGTH"}, listener.names);
}

TEST(StatusReportingTest, ValuesAreClampedAndReportsThrottled) {
  RecordingStatus status;
  status.SetProgressValue(-1.0f);
  EXPECT_EQ(0.0f, status.Current().value);
  EXPECT_EQ(1, status.progressReports);
  status.SetProgressValue(7.0f);
  EXPECT_EQ(1.0f, status.Current().value);
  EXPECT_EQ(2, status.progressReports);  // a step of 100 %

  status.clock += 10;
  status.SetProgressValue(0.998f);
  // Both values together lie 0.4 % below the reported 1.0 and only 10 ticks have passed, so
  // neither is reported.
  status.SetProgressValue(0.996f);
  EXPECT_EQ(2, status.progressReports);
  status.clock += 1000;
  status.SetProgressValue(0.994f);
  EXPECT_EQ(3, status.progressReports);
  status.clock += 1;
  status.SetProgressValue(1.0f);  // more than 0.5 % of the maximum
  EXPECT_EQ(4, status.progressReports);
}

TEST(StatusReportingTest, StagesFeedTheRootAndPopBack) {
  RecordingStatus status;
  // The root stage can't be popped: the call leaves it in place.
  status.PopStage();
  EXPECT_EQ(1u, status.Stages().size());

  status.PushStage(10.0f, 0.5f, u"Reading");
  status.SetProgressValue(4.0f);
  // 4 of 10 is 0.4 of the stage, and the stage covers 0.5 of the root: 0.4 * 0.5 = 0.2.
  EXPECT_FLOAT_EQ(0.2f, status.Stages().front().value);
  int reports = status.statusReports;
  status.PopStage();
  EXPECT_EQ(1u, status.Stages().size());
  EXPECT_FLOAT_EQ(0.5f, status.Stages().front().value);  // completed on the way out
  EXPECT_GT(status.statusReports, reports);

  status.PushStage(2.0f, 0.25f);
  status.PushStage(2.0f, 1.0f);
  // The argument is the index of the stage that stays on top, so 0 leaves the root alone.
  status.PopStagesTo(0);
  EXPECT_EQ(1u, status.Stages().size());
  // Both stages completed: the first fills its quarter from 0.5.
  EXPECT_FLOAT_EQ(0.75f, status.Stages().front().value);

  status.ResetProgress();
  EXPECT_EQ(0.0f, status.Stages().front().value);
  EXPECT_EQ(1.0f, status.Stages().front().maximum);
}
