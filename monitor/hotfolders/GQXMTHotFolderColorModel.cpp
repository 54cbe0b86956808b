#include "monitor/hotfolders/GQXMTHotFolderColorModel.h"

#include "common/settings/GQXCColorManagementSettings.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"

GQXMTHotFolderColorModel::GQXMTHotFolderColorModel(GQXMTHotFolderEditor* editor)
    : GovColorManagementSettingsModel(false),
      mEditor(editor),
      mOtherObjects(editor, GQXCColorManagementSettings::kOtherData),
      mImages(editor, GQXCColorManagementSettings::kImageData) {}

void GQXMTHotFolderColorModel::SetSameForAllObjects(bool same) {
  mSameForAllObjects = same ? 1 : 0;
  mEditor->SetSameSettingsForAllObjects(same);
}

void GQXMTHotFolderColorModel::Refresh() {
  mSameForAllObjects = mEditor->IsSameSettingsForAllObjects() ? 1 : 0;
  mOtherObjects.Refresh();
  mImages.Refresh();
}
