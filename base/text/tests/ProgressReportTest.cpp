/*
 * Tests that a progress report calls its change hooks only for real changes, using a subclass that
 * counts the calls.
 */
#include <gtest/gtest.h>

#include "base/text/GProgressReport.h"
#include "testing/Utf8Text.h"

namespace {
class CountingReport : public GProgressReport {
 public:
  int values = 0;
  int texts = 0;

 protected:
  void ValueChanged() override { ++values; }
  void TextChanged() override { ++texts; }
};
}  // namespace

TEST(ProgressReportTest, ValueOnlyRisesUntilReset) {
  CountingReport report;
  EXPECT_EQ(-1, report.GetValue());
  report.RaiseValue(0);
  report.RaiseValue(40);
  report.RaiseValue(20);
  report.RaiseValue(40);
  EXPECT_EQ(40, report.GetValue());
  // Only 0 and 40 rise above the value before them; 20 and the repeated 40 call no hook.
  EXPECT_EQ(2, report.values);
  report.ResetValue();
  EXPECT_EQ(-1, report.GetValue());
  // Resetting goes back to -1 without calling the hook, so 5 can count as a rise again.
  EXPECT_EQ(2, report.values);
  report.RaiseValue(5);
  EXPECT_EQ(3, report.values);
}

TEST(ProgressReportTest, TextReportedWhenItChanges) {
  CountingReport report;
  report.SetText(GString("Connecting"));
  report.SetText(GString::FromUTF8("Connecting"));  // equal in another encoding
  EXPECT_EQ(1, report.texts);
  report.SetText(GString("Sending"));
  EXPECT_EQ(2, report.texts);
  EXPECT_EQ("Sending", Utf8(report.GetText()));
}
