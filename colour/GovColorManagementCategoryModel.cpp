/*
 * Holds the starting values of the category model, the source override that can carry the target
 * along, and the profile index lookup.
 */
#include "colour/GovColorManagementCategoryModel.h"

GovColorManagementCategoryModel::GovColorManagementCategoryModel(bool sameAsSource)
    : mEngine(0), mOverrideSource(2), mOverrideTarget(2), mSameAsSource(sameAsSource ? 1 : 0) {}

void GovColorManagementCategoryModel::SetOverrideSource(int value) {
  mOverrideSource = value;
  // Virtual call, so a derived model's target setter runs too.
  if (mSameAsSource != 0) SetOverrideTarget(value);
}

int GovColorManagementCategoryModel::ProfileClassOfIndex(int profileIndex) {
  static const int kClasses[8] = {2, 2, 3, 3, 4, 4, 8, 8};
  return profileIndex >= 0 && profileIndex < 8 ? kClasses[profileIndex] : 0;
}
