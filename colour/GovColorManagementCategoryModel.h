#pragma once

#include <cstdint>

#include "base/container/GTable.h"
#include "base/string/GString.h"

// What the colour panes edit for one object category. The monitor's preferences and hot folder
// editor derive from it over their own data; the base keeps the values, and the derived models
// also write them through. Profile indices: 0 source gray, 1 target gray, 2 and 3 RGB, 4 and 5
// CMYK, 6 and 7 Lab. Rendering intents: -2 the preference's, 0 object defined, 1 perceptual,
// 2 saturation, 3 relative colorimetric, 4 absolute colorimetric. Engines: -1 default, 0 built-in
// only, 1 System CMM, 2 Adobe CMM, 3 Little CMS. Enabled and overrides: 0 use the preference,
// 1 yes, 2 no.
class GovColorManagementCategoryModel {
 public:
  // Both overrides start at 2 (no), the engine at 0.
  explicit GovColorManagementCategoryModel(bool sameAsSource);
  GovColorManagementCategoryModel(const GovColorManagementCategoryModel&) = delete;
  GovColorManagementCategoryModel& operator=(const GovColorManagementCategoryModel&) = delete;

  virtual ~GovColorManagementCategoryModel() = default;
  virtual void SetEnabledState(int state) { mEnabledState = state; }
  virtual int GetEnabledState() const { return mEnabledState; }
  virtual void GetProfileList(int profileIndex, GTable<GString>& texts) = 0;
  // The list index of the current profile, -1 when it is not in the list.
  virtual int GetProfileSelection(int profileIndex) = 0;
  virtual void GetProfileText(GString& out, int profileIndex) = 0;
  virtual void SetProfileSelection(int listIndex, int profileIndex) = 0;
  virtual void SetRenderingIntent(int intent) { mRenderingIntent = intent; }
  virtual void SetEngine(int engine) { mEngine = engine; }
  // With "same as source" the target follows.
  virtual void SetOverrideSource(int value);
  virtual void SetOverrideTarget(int value) { mOverrideTarget = value; }
  virtual void SetSameAsSource(bool same) { mSameAsSource = same ? 1 : 0; }

  int GetRenderingIntent() const { return mRenderingIntent; }
  int GetEngine() const { return mEngine; }
  int GetOverrideSource() const { return mOverrideSource; }
  int GetOverrideTarget() const { return mOverrideTarget; }
  bool IsSameAsSource() const { return mSameAsSource != 0; }

  // The catalogue class of a profile index: 2, 2, 3, 3, 4, 4, 8, 8.
  static int ProfileClassOfIndex(int profileIndex);

 protected:
  int mEnabledState = 0;
  int mRenderingIntent = 0;
  int mEngine;
  int mOverrideSource;
  int mOverrideTarget;
  uint8_t mSameAsSource;
};
