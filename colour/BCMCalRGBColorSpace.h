#pragma once

#include "colour/BCMCIEColorSpace.h"

// Calibrated RGB: a gamma per component and the matrix of the primaries (the X, Y, Z of red, then
// of green, then of blue), with its inverse computed once.
class BCMCalRGBColorSpace : public BCMCIEColorSpace {
 public:
  // Ranges (0, 1) three times. No test for a singular matrix is made.
  BCMCalRGBColorSpace(const GTable<double>& white, const GTable<double>& black, const GTable<double>& gamma,
                      const GTable<double>& matrix);
  BCMCalRGBColorSpace(const BCMCalRGBColorSpace& other);

  int GetType() const override { return kBCMCalRGB; }
  BCMColorSpace* Clone() const override { return new BCMCalRGBColorSpace(*this); }
  const GTable<double>& GetGamma() const { return mGamma; }
  const GTable<double>& GetMatrix() const { return mMatrix; }
  // R = i0 X + i1 Y + i2 Z, G = i3 X + i4 Y + i5 Z, B = i6 X + i7 Y + i8 Z.
  const GTable<double>& GetInverse() const { return mInverse; }
  // The inverse is not compared: it follows from the matrix.
  bool IsSameCalRGB(const BCMCalRGBColorSpace& other) const;

 private:
  void ComputeInverse();

  GTable<double> mGamma;
  GTable<double> mMatrix;
  GTable<double> mInverse;
};
