#pragma once

#include <cstdint>

#include "common/settings/GQXCColorManagementObject.h"

// Colour management of a job: one record for images and one for all other objects, and whether the
// two are kept the same. The setters by data type never throw: a bad object type or data type is
// reported (40700018) and changes nothing.
class GQXCColorManagementSettings {
 public:
  enum ObjectType : int32_t { kAllObjectsSame = 920101, kImageOtherObjects = 920102 };
  enum DataType : int32_t { kImageData = 920151, kOtherData = 920152 };
  // Profile indexes: 0 to 3 the image record's sources (gray, RGB, CMYK, Lab), 4 to 7 its targets,
  // 8 to 11 the other record's sources, 12 to 15 its targets.
  static constexpr int kProfileCount = 16;

  GQXCColorManagementSettings();
  GQXCColorManagementSettings(const GQXCColorManagementSettings& other) = default;
  GQXCColorManagementSettings& operator=(const GQXCColorManagementSettings& other) = default;
  ~GQXCColorManagementSettings() = default;
  void Assign(const GQXCColorManagementSettings& other) { *this = other; }

  int32_t GetObjectType() const { return mObjectType; }
  // Stores any value; switching to all-objects-same makes the other record a copy of the image one.
  void SetObjectType(int32_t objectType);

  // With all objects the same the value goes to both records, else to the one the data type selects.
  void SetEnabled(bool enabled, int32_t dataType);
  void SetSameAsSource(bool sameAsSource, int32_t dataType);
  void SetRenderingIntent(int32_t intent, int32_t dataType);
  void SetSourceGray(const GPathName& path, int32_t dataType);
  void SetTargetGray(const GPathName& path, int32_t dataType);
  void SetSourceRGB(const GPathName& path, int32_t dataType);
  void SetTargetRGB(const GPathName& path, int32_t dataType);
  void SetSourceCMYK(const GPathName& path, int32_t dataType);
  void SetTargetCMYK(const GPathName& path, int32_t dataType);
  void SetSourceLab(const GPathName& path, int32_t dataType);
  void SetTargetLab(const GPathName& path, int32_t dataType);
  void SetOverrideSource(bool override, int32_t dataType);
  void SetOverrideTarget(bool override, int32_t dataType);
  void SetEngineType(int32_t engineType, int32_t dataType);

  // With onlyEffective, a profile that does not take part (its record is disabled, or it is a
  // target while same-as-source is on) reads as the empty path; so does an index outside 0 to 15.
  const GPathName& GetProfileByIndex(int index, bool onlyEffective) const;
  // Addresses the records directly, whatever the object type; sources keep the same-as-source rule.
  void SetProfileByIndex(int index, const GPathName& path);

  const GQXCColorManagementObject& GetImageData() const { return mImageData; }
  const GQXCColorManagementObject& GetOtherData() const { return mOtherData; }
  // For the wire converters, which fill the records member by member.
  GQXCColorManagementObject& GetImageData() { return mImageData; }
  GQXCColorManagementObject& GetOtherData() { return mOtherData; }
  // The record of a data type: image data for 920151, the other record for any other value.
  const GQXCColorManagementObject& GetData(int32_t dataType) const {
    return dataType == kImageData ? mImageData : mOtherData;
  }

  // Whether the settings convert alike (GQXCColorManagementObject::Equals on the records in use).
  bool Equals(const GQXCColorManagementSettings& other) const;
  // Member equality of both records (same-as-source aside).
  bool operator==(const GQXCColorManagementSettings& other) const;
  bool operator!=(const GQXCColorManagementSettings& other) const { return !(*this == other); }

  static const GPathName& EmptyPath();

 private:
  template <class Change>
  void Apply(const char* location, int32_t dataType, Change change);

  int32_t mObjectType;
  GQXCColorManagementObject mImageData;
  GQXCColorManagementObject mOtherData;
};
