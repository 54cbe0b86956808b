/*
 * Routes each change to the image record, the other record or both, depending on the object type.
 * The setters by data type share Apply, which picks the records and hands each to a small lambda;
 * source profiles and same-as-source go through the record's own setters so that its targets
 * follow. Access by profile index bypasses that routing and works on one record at a time. Equals
 * looks at the records in use, while the operator compares both.
 */
#include "common/settings/GQXCColorManagementSettings.h"

#include "common/log/GQXCLogSupport.h"

// Both records start from the same defaults, so they already agree as all-objects-same requires.
GQXCColorManagementSettings::GQXCColorManagementSettings() : mObjectType(kAllObjectsSame) {}

const GPathName& GQXCColorManagementSettings::EmptyPath() {
  // Created on first use and not deleted, so the references handed out stay valid even while other
  // statics are destroyed at exit.
  static const GPathName* empty = new GPathName;
  return *empty;
}

void GQXCColorManagementSettings::SetObjectType(int32_t objectType) {
  mObjectType = objectType;
  // Also runs when the type was already all-objects-same, which brings the records back in line.
  // Switching to separate objects leaves both as they are.
  if (objectType == kAllObjectsSame) mOtherData = mImageData;
}

// The object type is tested first, so with all objects the same the data type is not looked at:
// SetEnabled(false, 5) then disables both records. With separate objects the same call reports
// inDataType 5 and changes neither.
template <class Change>
void GQXCColorManagementSettings::Apply(const char* location, int32_t dataType, Change change) {
  if (mObjectType == kAllObjectsSame) {
    change(mImageData);
    change(mOtherData);
  } else if (mObjectType != kImageOtherObjects) {
    // Reachable because SetObjectType stores any value.
    GQXCLogSupport::LogIllegalValue(location, "mObjectType", mObjectType);
  } else if (dataType == kImageData) {
    change(mImageData);
  } else if (dataType == kOtherData) {
    change(mOtherData);
  } else {
    GQXCLogSupport::LogIllegalValue(location, "inDataType", dataType);
  }
}

void GQXCColorManagementSettings::SetEnabled(bool enabled, int32_t dataType) {
  Apply("GQXCColorManagementSettings::SetEnabled", dataType,
        [&](GQXCColorManagementObject& record) { record.mEnabled = enabled; });
}

void GQXCColorManagementSettings::SetSameAsSource(bool sameAsSource, int32_t dataType) {
  // Uses the record's setter, since storing the flag alone would leave the targets at their old
  // profiles.
  Apply("GQXCColorManagementSettings::SetSameAsSource", dataType,
        [&](GQXCColorManagementObject& record) { record.SetSameAsSource(sameAsSource); });
}

void GQXCColorManagementSettings::SetRenderingIntent(int32_t intent, int32_t dataType) {
  Apply("GQXCColorManagementSettings::SetRenderingIntent", dataType,
        [&](GQXCColorManagementObject& record) { record.mRenderingIntent = intent; });
}

void GQXCColorManagementSettings::SetSourceGray(const GPathName& path, int32_t dataType) {
  Apply("GQXCColorManagementSettings::SetSourceGray", dataType,
        [&](GQXCColorManagementObject& record) { record.SetSourceGray(path); });
}

void GQXCColorManagementSettings::SetTargetGray(const GPathName& path, int32_t dataType) {
  // Writes the target alone, whatever same-as-source says; the next gray source set while that
  // flag is on overwrites it.
  Apply("GQXCColorManagementSettings::SetTargetGray", dataType,
        [&](GQXCColorManagementObject& record) { record.mTargetGray = path; });
}

void GQXCColorManagementSettings::SetSourceRGB(const GPathName& path, int32_t dataType) {
  Apply("GQXCColorManagementSettings::SetSourceRGB", dataType,
        [&](GQXCColorManagementObject& record) { record.SetSourceRGB(path); });
}

void GQXCColorManagementSettings::SetTargetRGB(const GPathName& path, int32_t dataType) {
  Apply("GQXCColorManagementSettings::SetTargetRGB", dataType,
        [&](GQXCColorManagementObject& record) { record.mTargetRGB = path; });
}

void GQXCColorManagementSettings::SetSourceCMYK(const GPathName& path, int32_t dataType) {
  Apply("GQXCColorManagementSettings::SetSourceCMYK", dataType,
        [&](GQXCColorManagementObject& record) { record.SetSourceCMYK(path); });
}

void GQXCColorManagementSettings::SetTargetCMYK(const GPathName& path, int32_t dataType) {
  Apply("GQXCColorManagementSettings::SetTargetCMYK", dataType,
        [&](GQXCColorManagementObject& record) { record.mTargetCMYK = path; });
}

void GQXCColorManagementSettings::SetSourceLab(const GPathName& path, int32_t dataType) {
  Apply("GQXCColorManagementSettings::SetSourceLab", dataType,
        [&](GQXCColorManagementObject& record) { record.SetSourceLab(path); });
}

void GQXCColorManagementSettings::SetTargetLab(const GPathName& path, int32_t dataType) {
  Apply("GQXCColorManagementSettings::SetTargetLab", dataType,
        [&](GQXCColorManagementObject& record) { record.mTargetLab = path; });
}

void GQXCColorManagementSettings::SetOverrideSource(bool override, int32_t dataType) {
  // Unlike the profile paths, this flag is not carried over to the target's override flag.
  Apply("GQXCColorManagementSettings::SetOverrideSource", dataType,
        [&](GQXCColorManagementObject& record) { record.mOverrideSource = override; });
}

void GQXCColorManagementSettings::SetOverrideTarget(bool override, int32_t dataType) {
  Apply("GQXCColorManagementSettings::SetOverrideTarget", dataType,
        [&](GQXCColorManagementObject& record) { record.mOverrideTarget = override; });
}

void GQXCColorManagementSettings::SetEngineType(int32_t engineType, int32_t dataType) {
  Apply("GQXCColorManagementSettings::SetEngineType", dataType,
        [&](GQXCColorManagementObject& record) { record.mEngineType = engineType; });
}

const GPathName& GQXCColorManagementSettings::GetProfileByIndex(int index, bool onlyEffective) const {
  // A negative index must stop here: -1 would pass as an image index below 8 and, with a remainder
  // of -1, end in the default case.
  if (index < 0 || index >= kProfileCount) return EmptyPath();
  const GQXCColorManagementObject& record = index < 8 ? mImageData : mOtherData;
  // Index 13, for example, selects the other record and slot 5, its RGB target. With onlyEffective
  // it reads as empty if that record is disabled or has same-as-source on.
  int slot = index % 8;
  bool target = slot >= 4;
  if (onlyEffective && (!record.mEnabled || (target && record.mSameAsSource))) return EmptyPath();
  switch (slot) {
    case 0:
      return record.mSourceGray;
    case 1:
      return record.mSourceRGB;
    case 2:
      return record.mSourceCMYK;
    case 3:
      return record.mSourceLab;
    case 4:
      return record.mTargetGray;
    case 5:
      return record.mTargetRGB;
    case 6:
      return record.mTargetCMYK;
    // Only slot 7 gets here, given the range check above.
    default:
      return record.mTargetLab;
  }
}

void GQXCColorManagementSettings::SetProfileByIndex(int index, const GPathName& path) {
  // Ignored without a report, unlike a bad data type in the setters above.
  if (index < 0 || index >= kProfileCount) return;
  GQXCColorManagementObject& record = index < 8 ? mImageData : mOtherData;
  // Index 2 sets the image record's CMYK source and, with same-as-source on, the profile at index
  // 6 too. When filling a record from a list, write its sources before its targets, or the sources
  // overwrite them. With all objects the same, set index 10 as well to keep the records alike.
  switch (index % 8) {
    case 0:
      record.SetSourceGray(path);
      break;
    case 1:
      record.SetSourceRGB(path);
      break;
    case 2:
      record.SetSourceCMYK(path);
      break;
    case 3:
      record.SetSourceLab(path);
      break;
    case 4:
      record.mTargetGray = path;
      break;
    case 5:
      record.mTargetRGB = path;
      break;
    case 6:
      record.mTargetCMYK = path;
      break;
    default:
      record.mTargetLab = path;
      break;
  }
}

bool GQXCColorManagementSettings::Equals(const GQXCColorManagementSettings& other) const {
  if (mObjectType != other.mObjectType) return false;
  // One record stands for both in this mode, so the image record is not compared.
  if (mObjectType == kAllObjectsSame) return mOtherData.Equals(other.mOtherData);
  // An unknown object type also ends here and has both records compared.
  return mImageData.Equals(other.mImageData) && mOtherData.Equals(other.mOtherData);
}

bool GQXCColorManagementSettings::operator==(const GQXCColorManagementSettings& other) const {
  return mObjectType == other.mObjectType && mImageData == other.mImageData && mOtherData == other.mOtherData;
}
