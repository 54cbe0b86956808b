#pragma once

#include "colour/BCMCIEColorSpace.h"

// L*a*b* described by an ICC profile (kind 13): it delivers the white point, black point and
// ranges from which the built-in conversions build a Lab space. The profile is not owned.
class BCMProfileLabColorSpace : public BCMCIEColorSpace {
 public:
  BCMProfileLabColorSpace(const GTable<double>& white, const GTable<double>& black, const GTable<double>& ranges,
                          BCMICCProfile* profile);
  BCMProfileLabColorSpace(const BCMProfileLabColorSpace& other) = default;

  int GetType() const override { return kBCMProfileLab; }
  BCMColorSpace* Clone() const override { return new BCMProfileLabColorSpace(*this); }
  BCMICCProfile* GetICCProfile() const override { return mProfile; }

 private:
  BCMICCProfile* mProfile;
};
