#pragma once

#include "colour/GovColorManagementSettingsModel.h"
#include "monitor/hotfolders/GQXMTColorObjectSettings.h"

class GQXMTHotFolderEditor;

// The Color pane's cached colour settings of an edited hot folder: one set for all objects (while
// the object type is 920101) and the models of other objects (920152, which also serves all
// objects) and of images (920151). The editor refreshes it after every colour change.
class GQXMTHotFolderColorModel : public GovColorManagementSettingsModel {
 public:
  explicit GQXMTHotFolderColorModel(GQXMTHotFolderEditor* editor);

  GovColorManagementCategoryModel* GetOtherObjectsCategory() override { return &mOtherObjects; }
  GovColorManagementCategoryModel* GetImagesCategory() override { return &mImages; }
  void OnSeparateSettingsChosen() override {}
  void OnSameSettingsChosen() override {}
  void SetSameForAllObjects(bool same) override;

  void Refresh();
  GQXMTColorObjectSettings& GetOtherObjects() { return mOtherObjects; }
  GQXMTColorObjectSettings& GetImages() { return mImages; }

 private:
  GQXMTHotFolderEditor* mEditor;
  GQXMTColorObjectSettings mOtherObjects;
  GQXMTColorObjectSettings mImages;
};
