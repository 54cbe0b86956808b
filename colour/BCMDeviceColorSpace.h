#pragma once

#include "colour/BCMColorSpace.h"

// Device gray, RGB and CMYK (kinds 2 to 4), and the same described by an ICC profile (kinds 10
// to 12): components from 0 to 1. The profile is not owned; it outlives the space.
class BCMDeviceColorSpace : public BCMColorSpace {
 public:
  BCMDeviceColorSpace(int type, BCMICCProfile* profile);
  BCMDeviceColorSpace(const BCMDeviceColorSpace& other) = default;

  int GetType() const override { return mType; }
  BCMColorSpace* Clone() const override { return new BCMDeviceColorSpace(*this); }
  BCMICCProfile* GetICCProfile() const override { return mProfile; }

 private:
  int mType;
  BCMICCProfile* mProfile;
};
