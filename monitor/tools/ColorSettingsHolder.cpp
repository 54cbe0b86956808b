/*
 * Holds the shared-or-separate choice for a colour page and passes changes of it to the owner; a
 * refresh reloads that flag and both category models together, so the pane does not mix old and
 * new values.
 */
#include "monitor/tools/ColorSettingsHolder.h"

#include "common/settings/GQXCColorManagementSettings.h"
#include "monitor/tools/ColorSettingsOwner.h"

ColorSettingsHolder::ColorSettingsHolder(ColorSettingsOwner* owner)
    : GovColorManagementSettingsModel(false),
      mOwner(owner),
      mOtherObjects(owner, GQXCColorManagementSettings::kOtherData),
      mImages(owner, GQXCColorManagementSettings::kImageData) {}

void ColorSettingsHolder::SetSameForAllObjects(bool same) {
  mSameForAllObjects = same ? 1 : 0;
  mOwner->SetAllObjectsSame(same);
}

void ColorSettingsHolder::Refresh() {
  mSameForAllObjects = mOwner->IsAllObjectsSame() ? 1 : 0;
  mOtherObjects.Refresh();
  mImages.Refresh();
}
