#pragma once

#include <cstdint>

class GovColorManagementCategoryModel;

// The colour settings of a hot folder or of the preferences: one category for all objects, or
// separate categories for images and for other objects (the other-objects category doubles as
// the one for all objects).
class GovColorManagementSettingsModel {
 public:
  explicit GovColorManagementSettingsModel(bool sameForAllObjects) : mSameForAllObjects(sameForAllObjects ? 1 : 0) {}
  GovColorManagementSettingsModel(const GovColorManagementSettingsModel&) = delete;
  GovColorManagementSettingsModel& operator=(const GovColorManagementSettingsModel&) = delete;

  virtual ~GovColorManagementSettingsModel() = default;
  virtual GovColorManagementCategoryModel* GetOtherObjectsCategory() = 0;
  virtual GovColorManagementCategoryModel* GetImagesCategory() = 0;
  virtual void OnSeparateSettingsChosen() = 0;
  virtual void OnSameSettingsChosen() = 0;
  // Derived models also write the choice through to their data.
  virtual void SetSameForAllObjects(bool same) { mSameForAllObjects = same ? 1 : 0; }

  bool IsSameForAllObjects() const { return mSameForAllObjects != 0; }

 protected:
  uint8_t mSameForAllObjects;
};
