/*
 * Uses a stub category without profiles, so the values seen come from the base model alone.
 */
#include <gtest/gtest.h>

#include "colour/GovColorManagementCategoryModel.h"

namespace {

class Category : public GovColorManagementCategoryModel {
 public:
  explicit Category(bool same) : GovColorManagementCategoryModel(same) {}
  void GetProfileList(int, GTable<GString>&) override {}
  int GetProfileSelection(int) override { return -1; }
  void GetProfileText(GString& out, int) override { out.Clear(); }
  void SetProfileSelection(int, int) override {}
};

TEST(ColorManagementModelTest, TheBaseStartsWithoutOverridesAndBuiltInConversion) {
  Category same(true), apart(false);
  for (Category* c : {&same, &apart}) {
    EXPECT_EQ(2, c->GetOverrideSource());
    EXPECT_EQ(2, c->GetOverrideTarget());
    EXPECT_EQ(0, c->GetEngine());
  }
  // A model built with true carries the target along with the source; one built with false keeps
  // its target at 2.
  same.SetOverrideSource(1);
  apart.SetOverrideSource(1);
  EXPECT_EQ(1, same.GetOverrideTarget());
  EXPECT_EQ(2, apart.GetOverrideTarget());
  // Index 7 still has a class, 8, while index 8 yields 0.
  EXPECT_EQ(8, GovColorManagementCategoryModel::ProfileClassOfIndex(7));
  EXPECT_EQ(0, GovColorManagementCategoryModel::ProfileClassOfIndex(8));
}

}  // namespace
