/*
 * Fills and compares component ranges, kept as alternating minimum and maximum, and classifies
 * spaces by kind code.
 */
#include "colour/BCMColorSpace.h"

bool BCMColorSpace::RangesEqual(const BCMColorSpace& other, double tolerance) const {
  const GTable<double>& mine = GetRanges();
  const GTable<double>& theirs = other.GetRanges();
  // Two empty tables count as equal.
  if (mine.Count() != theirs.Count()) return false;
  for (int i = 0; i < mine.Count(); ++i) {
    if (!BCMWithin(mine[i], theirs[i], tolerance)) return false;
  }
  return true;
}

void BCMColorSpace::SetRanges(int components, double minimum, double maximum) {
  mRanges.RemoveAll();
  for (int i = 0; i < components; ++i) {
    mRanges.Append(minimum);
    mRanges.Append(maximum);
  }
}

bool IsProfileBased(const BCMColorSpace& space) {
  const int type = space.GetType();
  // Needs the four profile kinds to keep consecutive codes.
  return type >= kBCMProfileGray && type <= kBCMProfileLab;
}
