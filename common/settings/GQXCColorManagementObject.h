#pragma once

#include <cstdint>

#include "base/path/GPathName.h"

// How the colours of one group of objects (images, or all others) are converted: on or off, the
// source and target ICC profiles per colour space, their override flags, the rendering intent and
// the colour engine. While same-as-source is on the targets follow the sources. Members stand in
// wire order; GQXCColorManagementSettings sets the members that have no setter here.
class GQXCColorManagementObject {
 public:
  enum RenderingIntent : int32_t {
    kObjectDefined = 90000,
    kRelativeColorimetric = 90001,
    kAbsoluteColorimetric = 90002,
    kSaturation = 90003,
    kPerceptual = 90004,
  };
  enum EngineType : int32_t {
    kDefaultEngine = -1,
    kSimpleEngine = 0,
    kPlatformEngine = 1,
    kAdobeEngine = 2,
    kLittleCMSEngine = 3,
    kCallbackEngine = 4,
    kUnavailableEngine = 5,
  };

  GQXCColorManagementObject();
  GQXCColorManagementObject(const GQXCColorManagementObject& other) = default;
  GQXCColorManagementObject& operator=(const GQXCColorManagementObject& other) = default;
  ~GQXCColorManagementObject() = default;
  void Assign(const GQXCColorManagementObject& other) { *this = other; }

  // Turning same-as-source on copies the four sources into the targets.
  void SetSameAsSource(bool sameAsSource);
  // Each also sets the matching target while same-as-source is on.
  void SetSourceGray(const GPathName& path);
  void SetSourceRGB(const GPathName& path);
  void SetSourceCMYK(const GPathName& path);
  void SetSourceLab(const GPathName& path);

  // Every member but same-as-source.
  bool operator==(const GQXCColorManagementObject& other) const;
  bool operator!=(const GQXCColorManagementObject& other) const { return !(*this == other); }
  // Whether the records convert alike: two disabled records are equal whatever they hold, and
  // targets count only while same-as-source is off.
  bool Equals(const GQXCColorManagementObject& other) const;

  bool mEnabled;
  GPathName mSourceGray;
  GPathName mSourceRGB;
  GPathName mSourceCMYK;
  GPathName mSourceLab;
  bool mOverrideSource;
  bool mSameAsSource;
  GPathName mTargetGray;
  GPathName mTargetRGB;
  GPathName mTargetCMYK;
  GPathName mTargetLab;
  bool mOverrideTarget;
  int32_t mRenderingIntent;
  int32_t mEngineType;
};
