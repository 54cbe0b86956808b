/*
 * Checks that the clean-up data treats file types as a bit set and stores its limits without range
 * checks.
 */
#include <gtest/gtest.h>

#include "common/settings/GQXCCleanUpData.h"

namespace {

using Types = GQXCCleanUpData::DeleteFileTypes;

TEST(CleanUpDataTest, FileTypeBitsAreAddedAndRemovedOneByOne) {
  GQXCCleanUpData data;
  EXPECT_EQ(Types::kNone, data.GetDeleteFileTypes());
  data.AddDeleteFileTypes(Types::kReports);
  data.AddDeleteFileTypes(Types::kOriginal);
  // The two bits are 1 and 8, so together they give 9.
  EXPECT_EQ(9, data.GetDeleteFileTypes());
  data.RemoveDeleteFileTypes(Types::kReports);
  EXPECT_EQ(8, data.GetDeleteFileTypes());
  // Removing a bit that is not set must leave 8 alone, which a plain subtraction would not.
  data.RemoveDeleteFileTypes(Types::kNonPdf);
  EXPECT_EQ(8, data.GetDeleteFileTypes());
  // Setting replaces the whole mask, so the 8 is gone.
  data.SetDeleteFileTypes(Types::kNonPdf | Types::kProcessed);
  EXPECT_EQ(6, data.GetDeleteFileTypes());
}

TEST(CleanUpDataTest, SettersStoreEveryValueUnchanged) {
  GQXCCleanUpData data;
  EXPECT_EQ(30, data.GetDeleteDaysValue());
  EXPECT_EQ(10, data.GetDeleteMBValue());
  EXPECT_EQ(50, data.GetDeleteNumberValue());
  data.SetDeleteDaysValue(0);
  data.SetDeleteMBValue(-1);
  data.SetDeleteNumberValue(-50);
  EXPECT_EQ(0, data.GetDeleteDaysValue());
  EXPECT_EQ(-1, data.GetDeleteMBValue());
  EXPECT_EQ(-50, data.GetDeleteNumberValue());
}

}  // namespace
