/*
 * Keeps a record's target profiles in step with its sources while same-as-source is on, and
 * compares records in two ways. Source setters write through to the matching target, and switching
 * the flag on copies all four at once. One comparison looks at stored members, the other at what
 * affects the conversion.
 */
#include "common/settings/GQXCColorManagementObject.h"

GQXCColorManagementObject::GQXCColorManagementObject()
    : mEnabled(true),
      mOverrideSource(false),
      mSameAsSource(true),
      mOverrideTarget(false),
      mRenderingIntent(kObjectDefined),
      mEngineType(kPlatformEngine) {}

void GQXCColorManagementObject::SetSameAsSource(bool sameAsSource) {
  mSameAsSource = sameAsSource;
  // Switching off leaves the targets at their last values, as a starting point for separate
  // editing.
  if (!sameAsSource) return;
  mTargetGray = mSourceGray;
  mTargetRGB = mSourceRGB;
  mTargetCMYK = mSourceCMYK;
  mTargetLab = mSourceLab;
}

void GQXCColorManagementObject::SetSourceGray(const GPathName& path) {
  mSourceGray = path;
  if (mSameAsSource) mTargetGray = path;
}

void GQXCColorManagementObject::SetSourceRGB(const GPathName& path) {
  mSourceRGB = path;
  if (mSameAsSource) mTargetRGB = path;
}

void GQXCColorManagementObject::SetSourceCMYK(const GPathName& path) {
  mSourceCMYK = path;
  if (mSameAsSource) mTargetCMYK = path;
}

void GQXCColorManagementObject::SetSourceLab(const GPathName& path) {
  mSourceLab = path;
  if (mSameAsSource) mTargetLab = path;
}

// Two enabled records that differ only in same-as-source are equal here but not under Equals.
bool GQXCColorManagementObject::operator==(const GQXCColorManagementObject& other) const {
  return mEnabled == other.mEnabled && mSourceGray == other.mSourceGray && mSourceRGB == other.mSourceRGB &&
         mSourceCMYK == other.mSourceCMYK && mSourceLab == other.mSourceLab &&
         mOverrideSource == other.mOverrideSource && mTargetGray == other.mTargetGray &&
         mTargetRGB == other.mTargetRGB && mTargetCMYK == other.mTargetCMYK && mTargetLab == other.mTargetLab &&
         mOverrideTarget == other.mOverrideTarget && mRenderingIntent == other.mRenderingIntent &&
         mEngineType == other.mEngineType;
}

bool GQXCColorManagementObject::Equals(const GQXCColorManagementObject& other) const {
  if (mEnabled != other.mEnabled) return false;
  // Both are disabled at this point, since the flags matched.
  if (!mEnabled) return true;
  if (mSameAsSource != other.mSameAsSource || mRenderingIntent != other.mRenderingIntent ||
      mEngineType != other.mEngineType) {
    return false;
  }
  if (mSourceGray != other.mSourceGray || mSourceRGB != other.mSourceRGB || mSourceCMYK != other.mSourceCMYK ||
      mSourceLab != other.mSourceLab || mOverrideSource != other.mOverrideSource) {
    return false;
  }
  // The target override flag is left out along with the target paths.
  if (mSameAsSource) return true;
  return mTargetGray == other.mTargetGray && mTargetRGB == other.mTargetRGB && mTargetCMYK == other.mTargetCMYK &&
         mTargetLab == other.mTargetLab && mOverrideTarget == other.mOverrideTarget;
}
