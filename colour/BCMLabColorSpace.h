#pragma once

#include "colour/BCMCIEColorSpace.h"

// CIE L*a*b* relative to its white point; the ranges bound L, a and b.
class BCMLabColorSpace : public BCMCIEColorSpace {
 public:
  static constexpr double kRangeTolerance = 0.0016;

  explicit BCMLabColorSpace(const BCMCIEColorSpace& space);
  // From a profile-based Lab space (kind 13): its white, black and ranges.
  static BCMLabColorSpace FromProfileBased(const BCMCIEColorSpace& space);
  BCMLabColorSpace(const BCMLabColorSpace& other) = default;

  int GetType() const override { return kBCMLab; }
  BCMColorSpace* Clone() const override { return new BCMLabColorSpace(*this); }
  bool IsSameLab(const BCMLabColorSpace& other) const { return IsEqual(other, kRangeTolerance); }

 private:
  BCMLabColorSpace() = default;
};
