#pragma once

#include "base/container/GTable.h"

class BCMICCProfile;

// Kind codes of colour spaces (GetType).
enum BCMColorSpaceType {
  kBCMAbstractSpace = 0,
  kBCMDeviceGray = 2,
  kBCMDeviceRGB = 3,
  kBCMDeviceCMYK = 4,
  kBCMCIEBased = 5,
  kBCMCalGray = 6,
  kBCMCalRGB = 7,
  kBCMLab = 8,
  kBCMProfileGray = 10,
  kBCMProfileRGB = 11,
  kBCMProfileCMYK = 12,
  kBCMProfileLab = 13,
};

// A colour space: its kind and the (minimum, maximum) range of each component. Spaces are
// immutable once built; conversions keep clones of them.
class BCMColorSpace {
 public:
  BCMColorSpace() = default;
  BCMColorSpace(const BCMColorSpace& other) { mRanges.CopyFrom(other.mRanges); }
  BCMColorSpace& operator=(const BCMColorSpace&) = delete;
  virtual ~BCMColorSpace() = default;

  virtual int GetType() const { return kBCMAbstractSpace; }
  virtual BCMColorSpace* Clone() const = 0;
  virtual const GTable<double>& GetRanges() const { return mRanges; }
  // The ICC profile that describes the space; the profile-based kinds have one.
  virtual BCMICCProfile* GetICCProfile() const { return nullptr; }

  // Both tables hold the same number of entries and each pair lies within the tolerance
  // (|a - b| <= tolerance).
  bool RangesEqual(const BCMColorSpace& other, double tolerance) const;

 protected:
  void SetRanges(int components, double minimum, double maximum);

  GTable<double> mRanges;
};

// Kinds 10 to 13.
bool IsProfileBased(const BCMColorSpace& space);
// |a - b| <= tolerance, the comparison of every colour-space test.
inline bool BCMWithin(double a, double b, double tolerance) { return (a > b ? a - b : b - a) <= tolerance; }
