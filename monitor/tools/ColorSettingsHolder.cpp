#include "monitor/tools/ColorSettingsHolder.h"

#include "common/settings/GQXCColorManagementSettings.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"

ColorSettingsHolder::ColorSettingsHolder(GQXMTPrefsMgrTool* tool)
    : GovColorManagementSettingsModel(false),
      mTool(tool),
      mOtherObjects(tool, GQXCColorManagementSettings::kOtherData),
      mImages(tool, GQXCColorManagementSettings::kImageData) {}

void ColorSettingsHolder::SetSameForAllObjects(bool same) {
  mSameForAllObjects = same ? 1 : 0;
  mTool->SetAllObjectsSame(same);
}

void ColorSettingsHolder::Refresh() {
  mSameForAllObjects = mTool->IsAllObjectsSame() ? 1 : 0;
  mOtherObjects.Refresh();
  mImages.Refresh();
}
