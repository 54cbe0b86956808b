/*
 * Builds Lab spaces from a whole CIE space or, in FromProfileBased, from its white point, black
 * point and ranges alone.
 */
#include "colour/BCMLabColorSpace.h"

BCMLabColorSpace::BCMLabColorSpace(const BCMCIEColorSpace& space) : BCMCIEColorSpace(space) {}

BCMLabColorSpace BCMLabColorSpace::FromProfileBased(const BCMCIEColorSpace& space) {
  BCMLabColorSpace lab;
  lab.mWhitePoint.CopyFrom(space.GetWhitePoint());
  lab.mBlackPoint.CopyFrom(space.GetBlackPoint());
  lab.mRanges.CopyFrom(space.GetRanges());
  return lab;
}
