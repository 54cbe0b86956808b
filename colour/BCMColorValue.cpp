/*
 * Manages what a colour value owns: it clones the colour space, may own its record, and borrows
 * the default profile. Clamping limits the components in place by the space's ranges.
 */
#include "colour/BCMColorValue.h"

#include "colour/BCMColorSpace.h"

BCMColorValue::BCMColorValue(const BCMColorValue& other)
    : mProperty(other.mProperty),
      mDefaultProfile(other.mDefaultProfile),
      mRenderingIntent(other.mRenderingIntent),
      mFurther(other.mFurther) {
  mComponents.CopyFrom(other.mComponents);
  SetColorSpace(other.mColorSpace);
  // The copy owns a new record even where the original merely borrows its own.
  if (other.mRecord != nullptr) SetRecord(new Record(*other.mRecord), true);
}

BCMColorValue::~BCMColorValue() {
  delete mColorSpace;
  if (mOwnsRecord) delete mRecord;
}

void BCMColorValue::SetColorSpace(const BCMColorSpace* space) {
  // Cloning before the delete lets the caller pass the space this value already holds.
  BCMColorSpace* copy = space != nullptr ? space->Clone() : nullptr;
  delete mColorSpace;
  mColorSpace = copy;
}

void BCMColorValue::SetRecord(Record* record, bool owned) {
  // Passing the held record again changes its ownership without deleting it.
  if (mOwnsRecord && mRecord != record) delete mRecord;
  mRecord = record;
  mOwnsRecord = owned;
}

int BCMColorValue::ClampComponents() {
  if (mColorSpace == nullptr) return 0;
  const GTable<double>& ranges = mColorSpace->GetRanges();
  const int pairs = ranges.Count() / 2;
  if (pairs == 0) return 0;
  for (int i = 0; i < mComponents.Count(); ++i) {
    // With three pairs, component 4 uses pair 1, so several colours in a row can be clamped at
    // once.
    const int p = i % pairs;
    double& v = mComponents[i];
    if (v < ranges[2 * p]) v = ranges[2 * p];
    if (v > ranges[2 * p + 1]) v = ranges[2 * p + 1];
  }
  return pairs;
}

BCMSourceColorValue::BCMSourceColorValue(const BCMSourceColorValue& other)
    : BCMColorValue(other), mExtra(other.mExtra), mExtra2(other.mExtra2), mExtra3(other.mExtra3) {
  mWords.CopyFrom(other.mWords);
}
