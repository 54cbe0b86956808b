#pragma once

#include "colour/GovColorManagementSettingsModel.h"
#include "monitor/tools/ColorObjectModel.h"

class GQXMTPrefsMgrTool;

// The colour settings model of the server preferences that the Color Management page hands to
// its pane: whether all objects share one set, and the models of the other objects (920152, also
// the set for all objects) and of images (920151). Owned by the preferences tool, which refreshes
// it after every colour change, push, revert and at its construction.
class ColorSettingsHolder : public GovColorManagementSettingsModel {
 public:
  explicit ColorSettingsHolder(GQXMTPrefsMgrTool* tool);

  GovColorManagementCategoryModel* GetOtherObjectsCategory() override { return &mOtherObjects; }
  GovColorManagementCategoryModel* GetImagesCategory() override { return &mImages; }
  void OnSeparateSettingsChosen() override {}
  void OnSameSettingsChosen() override {}
  void SetSameForAllObjects(bool same) override;

  void Refresh();
  ColorObjectModel& GetOtherObjectsModel() { return mOtherObjects; }
  ColorObjectModel& GetImagesModel() { return mImages; }

 private:
  GQXMTPrefsMgrTool* mTool;
  ColorObjectModel mOtherObjects;
  ColorObjectModel mImages;
};
