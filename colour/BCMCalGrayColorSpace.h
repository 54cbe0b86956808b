/*
 * Adds a gamma to the CIE-based space, so that converters can keep a clone of the whole
 * description.
 */
#pragma once

#include "colour/BCMCIEColorSpace.h"

// Calibrated gray: Y = white Y x value^gamma.
class BCMCalGrayColorSpace : public BCMCIEColorSpace {
 public:
  // Ranges (0, 1).
  BCMCalGrayColorSpace(const GTable<double>& white, const GTable<double>& black, double gamma);
  // The gamma is a plain double; the tables are left to the base's copy constructor.
  BCMCalGrayColorSpace(const BCMCalGrayColorSpace& other) = default;

  int GetType() const override { return kBCMCalGray; }
  BCMColorSpace* Clone() const override { return new BCMCalGrayColorSpace(*this); }
  double GetGamma() const { return mGamma; }
  bool IsSameCalGray(const BCMCalGrayColorSpace& other) const;

 private:
  double mGamma;
};
