/*
 * Holds the white and black points of a CIE-based colour space, copies them entry by entry and
 * compares them within a tolerance.
 */
#include "colour/BCMCIEColorSpace.h"

void BCMSetTriple(GTable<double>& table, double a, double b, double c) {
  // Emptied first, so a table used before still ends up with exactly three entries.
  table.RemoveAll();
  table.Append(a);
  table.Append(b);
  table.Append(c);
}

// The default white is the one the built-in D65 spaces use.
BCMCIEColorSpace::BCMCIEColorSpace() {
  BCMSetTriple(mWhitePoint, 0.9505, 1.0, 1.089);
  BCMSetTriple(mBlackPoint, 0, 0, 0);
}

BCMCIEColorSpace::BCMCIEColorSpace(const GTable<double>& white, const GTable<double>& black) {
  mWhitePoint.CopyFrom(white);
  mBlackPoint.CopyFrom(black);
}

BCMCIEColorSpace::BCMCIEColorSpace(const BCMCIEColorSpace& other) : BCMColorSpace(other) {
  mWhitePoint.CopyFrom(other.mWhitePoint);
  mBlackPoint.CopyFrom(other.mBlackPoint);
}

bool BCMCIEColorSpace::IsEqual(const BCMCIEColorSpace& other, double rangeTolerance) const {
  // The caller's tolerance covers the ranges only; the points are held to kPointTolerance.
  if (!RangesEqual(other, rangeTolerance)) return false;
  // Equal counts keep the loops below within the other space's tables.
  if (mWhitePoint.Count() != other.mWhitePoint.Count() || mBlackPoint.Count() != other.mBlackPoint.Count()) return false;
  for (int i = 0; i < mWhitePoint.Count(); ++i) {
    if (!BCMWithin(mWhitePoint[i], other.mWhitePoint[i], kPointTolerance)) return false;
  }
  for (int i = 0; i < mBlackPoint.Count(); ++i) {
    if (!BCMWithin(mBlackPoint[i], other.mBlackPoint[i], kPointTolerance)) return false;
  }
  return true;
}
