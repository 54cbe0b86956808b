#pragma once

#include <cstdint>

#include "base/path/GPathName.h"
#include "base/string/GString.h"

// Colour-space classes of profiles in the catalogue.
enum BCMProfileClass {
  kBCMClassGray = 2,
  kBCMClassRGB = 3,
  kBCMClassCMYK = 4,
  kBCMClassLabSpace = 8,
  kBCMClassUnreadable = 14,
  kBCMClassXYZ = 15,
};

// One catalogue entry: the file, the text shown in popups, the colour-space class and the
// profile class signature (0 for an unknown one).
class BCMProfileInfo {
 public:
  // Reads the profile when the file exists and is valid; otherwise the base name, class 14.
  // Never raises for an unreadable file.
  explicit BCMProfileInfo(const GPathName& path);
  BCMProfileInfo(const BCMProfileInfo& other) = default;
  BCMProfileInfo& operator=(const BCMProfileInfo& other) = default;

  void Set(const GPathName& path, const GString& description, int profileClass, uint32_t deviceClass);
  void GetDescription(GString& out) const { out = mDescription; }
  const GString& GetDescription() const { return mDescription; }
  int GetClass() const { return mClass; }
  uint32_t GetDeviceClass() const { return mDeviceClass; }
  const GPathName& GetPath() const { return mPath; }
  bool operator==(const BCMProfileInfo& other) const { return mPath == other.mPath; }

 private:
  GPathName mPath;
  GString mDescription;
  int mClass;
  uint32_t mDeviceClass;
};
