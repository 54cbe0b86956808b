/*
 * Passes the colour choices of one object category between the pane's model and the hot folder
 * editor. The setters keep the value in the model and forward it with mDataType, while Refresh
 * goes the other way and reads the editor's values without writing them back. Profile lists, names
 * and selections are not kept here; those calls go straight to the editor.
 */
#include "monitor/hotfolders/GQXMTColorObjectSettings.h"

#include "monitor/hotfolders/GQXMTHotFolderEditor.h"

GQXMTColorObjectSettings::GQXMTColorObjectSettings(GQXMTHotFolderEditor* editor, int32_t dataType)
    : GovColorManagementCategoryModel(false), mEditor(editor), mDataType(dataType) {}

void GQXMTColorObjectSettings::SetEnabledState(int state) {
  mEnabledState = state;
  mEditor->SetColorManagementEnabled(mDataType, state);
}

void GQXMTColorObjectSettings::GetProfileList(int profileIndex, GTable<GString>& texts) {
  mEditor->FillProfileList(profileIndex, texts);
}

int GQXMTColorObjectSettings::GetProfileSelection(int profileIndex) {
  return mEditor->GetCurrentProfileIndex(mDataType, profileIndex);
}

void GQXMTColorObjectSettings::GetProfileText(GString& out, int profileIndex) {
  out = mEditor->GetProfileName(mDataType, profileIndex);
}

void GQXMTColorObjectSettings::SetProfileSelection(int listIndex, int profileIndex) {
  // The editor takes the profile index before the list index, the reverse of this method's order.
  mEditor->SetProfileByIndex(mDataType, profileIndex, listIndex);
}

void GQXMTColorObjectSettings::SetRenderingIntent(int intent) {
  mRenderingIntent = intent;
  mEditor->SetRenderingIntentIndex(mDataType, intent);
}

void GQXMTColorObjectSettings::SetEngine(int engine) {
  mEngine = engine;
  mEditor->SetEngineType(mDataType, engine);
}

void GQXMTColorObjectSettings::SetOverrideSource(int value) {
  mOverrideSource = value;
  // Mirrors the value into the model's target only; the call below tells the editor about the
  // source.
  if (mSameAsSource != 0) mOverrideTarget = value;
  mEditor->SetOverrideSource(mDataType, value != 2);
}

void GQXMTColorObjectSettings::SetOverrideTarget(int value) {
  mOverrideTarget = value;
  mEditor->SetOverrideTarget(mDataType, value != 2);
}

void GQXMTColorObjectSettings::SetSameAsSource(bool same) {
  mSameAsSource = same ? 1 : 0;
  mEditor->SetSameAsSource(mDataType, same);
}

void GQXMTColorObjectSettings::Refresh() {
  mEnabledState = mEditor->GetColorManagementEnabled(mDataType);
  mRenderingIntent = mEditor->GetRenderingIntentIndex(mDataType);
  mEngine = mEditor->GetEngineType(mDataType);
  // The model uses 1 and 2 where the editor answers yes or no, so 1 and 2 are the values that can
  // come back from a refresh.
  mOverrideSource = mEditor->GetOverrideSource(mDataType) ? 1 : 2;
  mOverrideTarget = mEditor->GetOverrideTarget(mDataType) ? 1 : 2;
  mSameAsSource = mEditor->GetSameAsSource(mDataType) ? 1 : 0;
}
