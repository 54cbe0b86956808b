#pragma once

#include "monitor/tools/GovColorManagementSettingsModel.h"
#include "monitor/tools/ColorObjectModel.h"

class ColorSettingsOwner;

// The colour settings model that a colour page hands to its pane, over the server preferences
// (owned by the preferences tool) or over one edited hot folder (owned by its editor): whether all
// objects share one set, and the models of the other objects (920152, also the set for all
// objects) and of images (920151). The owner refreshes it after every colour change, and the
// preferences tool also after a push, a revert and at its construction.
class ColorSettingsHolder : public GovColorManagementSettingsModel {
 public:
  explicit ColorSettingsHolder(ColorSettingsOwner* owner);

  GovColorManagementCategoryModel* GetOtherObjectsCategory() override { return &mOtherObjects; }
  GovColorManagementCategoryModel* GetImagesCategory() override { return &mImages; }
  void OnSeparateSettingsChosen() override {}
  void OnSameSettingsChosen() override {}
  void SetSameForAllObjects(bool same) override;

  void Refresh();
  ColorObjectModel& GetOtherObjectsModel() { return mOtherObjects; }
  ColorObjectModel& GetImagesModel() { return mImages; }

 private:
  ColorSettingsOwner* mOwner;
  ColorObjectModel mOtherObjects;
  ColorObjectModel mImages;
};
