/*
 * Builds the calibrated gray space with its single (0, 1) range and compares two such spaces,
 * gamma included.
 */
#include "colour/BCMCalGrayColorSpace.h"

BCMCalGrayColorSpace::BCMCalGrayColorSpace(const GTable<double>& white, const GTable<double>& black, double gamma)
    : BCMCIEColorSpace(white, black), mGamma(gamma) {
  SetRanges(1, 0, 1);
}

bool BCMCalGrayColorSpace::IsSameCalGray(const BCMCalGrayColorSpace& other) const {
  return IsEqual(other, kPointTolerance) && BCMWithin(mGamma, other.mGamma, kPointTolerance);
}
