/*
 * Connects one category of the colour panes to the settings' owner. The enabled state, intent,
 * engine and override choices are cached here and written through on each change, while profile
 * lists, names and selections are asked of the owner on each call. Refresh is the way back,
 * replacing the cached values with the owner's.
 */
#include "monitor/tools/ColorObjectModel.h"

#include "monitor/tools/ColorSettingsOwner.h"

ColorObjectModel::ColorObjectModel(ColorSettingsOwner* owner, int32_t dataType)
    : GovColorManagementCategoryModel(false), mDataType(dataType), mOwner(owner) {}

void ColorObjectModel::SetEnabledState(int state) {
  mEnabledState = state;
  mOwner->SetColorManagementEnabled(mDataType, state);
}

void ColorObjectModel::GetProfileList(int profileIndex, GTable<GString>& texts) {
  mOwner->GetProfileNames(profileIndex, texts);
}

int ColorObjectModel::GetProfileSelection(int profileIndex) { return mOwner->GetProfileIndex(mDataType, profileIndex); }

void ColorObjectModel::GetProfileText(GString& out, int profileIndex) {
  mOwner->GetProfileName(out, mDataType, profileIndex);
}

// The owner takes the kind before the list position, so the two arguments change places here.
void ColorObjectModel::SetProfileSelection(int listIndex, int profileIndex) {
  mOwner->SetProfileIndex(mDataType, profileIndex, listIndex);
}

void ColorObjectModel::SetRenderingIntent(int intent) {
  mRenderingIntent = intent;
  mOwner->SetRenderingIntent(mDataType, intent);
}

void ColorObjectModel::SetEngine(int engine) {
  mEngine = engine;
  mOwner->SetEngineType(mDataType, engine);
}

// Only 2 means no: a 0 is cached as 0 but forwarded as on, which Refresh would read back as 1.
void ColorObjectModel::SetOverrideSource(int value) {
  CacheOverrideSource(value);
  mOwner->SetOverrideSource(mDataType, value != 2);
}

void ColorObjectModel::SetOverrideTarget(int value) {
  mOverrideTarget = value;
  mOwner->SetOverrideTarget(mDataType, value != 2);
}

void ColorObjectModel::SetSameAsSource(bool same) {
  CacheSameAsSource(same);
  mOwner->SetSameAsSource(mDataType, same);
}

void ColorObjectModel::CacheOverrideSource(int value) {
  mOverrideSource = value;
  // Only the cached target follows; SetOverrideSource tells the owner about the source alone.
  if (mSameAsSource != 0) mOverrideTarget = value;
}

void ColorObjectModel::Refresh() {
  mEnabledState = mOwner->GetColorManagementEnabled(mDataType);
  mRenderingIntent = mOwner->GetRenderingIntent(mDataType);
  mEngine = mOwner->GetEngineType(mDataType);
  mOverrideSource = mOwner->GetOverrideSource(mDataType) ? 1 : 2;
  mOverrideTarget = mOwner->GetOverrideTarget(mDataType) ? 1 : 2;
  mSameAsSource = mOwner->GetSameAsSource(mDataType) ? 1 : 0;
}
