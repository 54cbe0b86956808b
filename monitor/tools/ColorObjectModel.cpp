#include "monitor/tools/ColorObjectModel.h"

#include "monitor/tools/GQXMTPrefsMgrTool.h"

ColorObjectModel::ColorObjectModel(GQXMTPrefsMgrTool* tool, int32_t dataType)
    : GovColorManagementCategoryModel(false), mDataType(dataType), mTool(tool) {}

void ColorObjectModel::SetEnabledState(int state) {
  mEnabledState = state;
  mTool->SetColorManagementEnabled(mDataType, state);
}

void ColorObjectModel::GetProfileList(int profileIndex, GTable<GString>& texts) {
  mTool->GetProfileNames(profileIndex, texts);
}

int ColorObjectModel::GetProfileSelection(int profileIndex) { return mTool->GetProfileIndex(mDataType, profileIndex); }

void ColorObjectModel::GetProfileText(GString& out, int profileIndex) {
  mTool->GetProfileName(out, mDataType, profileIndex);
}

void ColorObjectModel::SetProfileSelection(int listIndex, int profileIndex) {
  mTool->SetProfileIndex(mDataType, profileIndex, listIndex);
}

void ColorObjectModel::SetRenderingIntent(int intent) {
  mRenderingIntent = intent;
  mTool->SetRenderingIntent(mDataType, intent);
}

void ColorObjectModel::SetEngine(int engine) {
  mEngine = engine;
  mTool->SetEngineType(mDataType, engine);
}

void ColorObjectModel::SetOverrideSource(int value) {
  CacheOverrideSource(value);
  mTool->SetOverrideSource(mDataType, value != 2);
}

void ColorObjectModel::SetOverrideTarget(int value) {
  mOverrideTarget = value;
  mTool->SetOverrideTarget(mDataType, value != 2);
}

void ColorObjectModel::SetSameAsSource(bool same) {
  CacheSameAsSource(same);
  mTool->SetSameAsSource(mDataType, same);
}

void ColorObjectModel::CacheOverrideSource(int value) {
  mOverrideSource = value;
  if (mSameAsSource != 0) mOverrideTarget = value;
}

void ColorObjectModel::Refresh() {
  mEnabledState = mTool->GetColorManagementEnabled(mDataType);
  mRenderingIntent = mTool->GetRenderingIntent(mDataType);
  mEngine = mTool->GetEngineType(mDataType);
  mOverrideSource = mTool->GetOverrideSource(mDataType) ? 1 : 2;
  mOverrideTarget = mTool->GetOverrideTarget(mDataType) ? 1 : 2;
  mSameAsSource = mTool->GetSameAsSource(mDataType) ? 1 : 0;
}
