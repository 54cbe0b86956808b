#pragma once

#include "colour/BCMColorSpace.h"

// A CIE-based colour space: the white and black points (X, Y, Z) beside the ranges.
class BCMCIEColorSpace : public BCMColorSpace {
 public:
  static constexpr double kPointTolerance = 0.000016;

  // D65 white, zero black, no ranges.
  BCMCIEColorSpace();
  BCMCIEColorSpace(const GTable<double>& white, const GTable<double>& black);
  BCMCIEColorSpace(const BCMCIEColorSpace& other);

  int GetType() const override { return kBCMCIEBased; }
  const GTable<double>& GetWhitePoint() const { return mWhitePoint; }
  const GTable<double>& GetBlackPoint() const { return mBlackPoint; }

  // The ranges within the given tolerance, white and black points within kPointTolerance.
  bool IsEqual(const BCMCIEColorSpace& other, double rangeTolerance) const;

 protected:
  GTable<double> mWhitePoint;
  GTable<double> mBlackPoint;
};

// Three doubles as a table.
void BCMSetTriple(GTable<double>& table, double a, double b, double c);
