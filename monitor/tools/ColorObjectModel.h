#pragma once

#include <cstdint>

#include "colour/GovColorManagementCategoryModel.h"

class ColorSettingsOwner;

// The colour pages' model of one object category (data type 920151 images or 920152 other
// objects) of the server preferences or of an edited hot folder. It caches what the pages read and
// forwards every change to the settings' owner with its data type; the owner refreshes the cache
// after each colour change.
class ColorObjectModel : public GovColorManagementCategoryModel {
 public:
  ColorObjectModel(ColorSettingsOwner* owner, int32_t dataType);

  void SetEnabledState(int state) override;
  int GetEnabledState() const override { return mEnabledState; }
  void GetProfileList(int profileIndex, GTable<GString>& texts) override;
  int GetProfileSelection(int profileIndex) override;
  void GetProfileText(GString& out, int profileIndex) override;
  void SetProfileSelection(int listIndex, int profileIndex) override;
  void SetRenderingIntent(int intent) override;
  void SetEngine(int engine) override;
  // Any value other than 2 (no) turns the override on; the target follows while same-as-source.
  void SetOverrideSource(int value) override;
  void SetOverrideTarget(int value) override;
  void SetSameAsSource(bool same) override;

  // Change only the cache, for panes that show a choice before it is made.
  void CacheOverrideSource(int value);
  void CacheSameAsSource(bool same) { mSameAsSource = same ? 1 : 0; }

  // Reads every cached value back from the owner.
  void Refresh();

 private:
  int32_t mDataType;
  ColorSettingsOwner* mOwner;
};
