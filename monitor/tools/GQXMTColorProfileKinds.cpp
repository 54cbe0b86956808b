/*
 * Translates between the numbers the colour panes use and the stored settings: rendering intents
 * to positions and back, and profile kinds to catalogue classes and record fields. Among the kinds
 * 0 to 7, even ones pick a source profile and odd ones a target.
 */
#include "monitor/tools/GQXMTColorProfileKinds.h"

#include "colour/GovColorManagementCategoryModel.h"

using Object = GQXCColorManagementObject;

int GQXMTIntentPosition(int32_t intent) {
  switch (intent) {
    case Object::kPerceptual:
      return 1;
    case Object::kSaturation:
      return 2;
    case Object::kRelativeColorimetric:
      return 3;
    case Object::kAbsoluteColorimetric:
      return 4;
    default:
      return 0;
  }
}

// Undoes GQXMTIntentPosition for the four named intents; an unknown code became 0 there and comes
// back as kObjectDefined, so a round trip does not preserve it.
int32_t GQXMTIntentOfPosition(int position) {
  switch (position) {
    case 1:
      return Object::kPerceptual;
    case 2:
      return Object::kSaturation;
    case 3:
      return Object::kRelativeColorimetric;
    case 4:
      return Object::kAbsoluteColorimetric;
    default:
      return Object::kObjectDefined;
  }
}

int GQXMTProfileClassOfKind(int kind) {
  const int profileClass = GovColorManagementCategoryModel::ProfileClassOfIndex(kind);
  return profileClass != 0 ? profileClass : 2;
}

// The result is a reference, so it must not be kept beyond the life of settings.
const GPathName& GQXMTProfileOfKind(const GQXCColorManagementSettings& settings, int32_t dataType, int kind) {
  const Object& record = settings.GetData(dataType);
  switch (kind) {
    case 0:
      return record.mSourceGray;
    case 1:
      return record.mTargetGray;
    case 2:
      return record.mSourceRGB;
    case 3:
      return record.mTargetRGB;
    case 4:
      return record.mSourceCMYK;
    case 5:
      return record.mTargetCMYK;
    case 6:
      return record.mSourceLab;
    case 7:
      return record.mTargetLab;
    default:
      return GQXCColorManagementSettings::EmptyPath();
  }
}
