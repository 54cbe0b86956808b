/*
 * Keeps the gammas and the matrix of a calibrated RGB space and derives the inverse from the
 * matrix at construction, so conversions out of XYZ need not invert it each time. Copies take the
 * finished inverse over.
 */
#include "colour/BCMCalRGBColorSpace.h"

BCMCalRGBColorSpace::BCMCalRGBColorSpace(const GTable<double>& white, const GTable<double>& black,
                                         const GTable<double>& gamma, const GTable<double>& matrix)
    : BCMCIEColorSpace(white, black) {
  mGamma.CopyFrom(gamma);
  mMatrix.CopyFrom(matrix);
  SetRanges(3, 0, 1);
  // Reads mMatrix, so it must follow the copy above.
  ComputeInverse();
}

BCMCalRGBColorSpace::BCMCalRGBColorSpace(const BCMCalRGBColorSpace& other) : BCMCIEColorSpace(other) {
  mGamma.CopyFrom(other.mGamma);
  mMatrix.CopyFrom(other.mMatrix);
  mInverse.CopyFrom(other.mInverse);
}

void BCMCalRGBColorSpace::ComputeInverse() {
  mInverse.RemoveAll();
  // A shorter matrix leaves the inverse empty.
  if (mMatrix.Count() < 9) return;
  const GTable<double>& m = mMatrix;
  const double det = m[0] * m[4] * m[8] + m[1] * m[5] * m[6] + m[3] * m[7] * m[2] - m[0] * m[5] * m[7] -
                     m[1] * m[3] * m[8] - m[2] * m[4] * m[6];
  const double r = 1 / det;
  // Cofactors over the determinant, in the row order GetInverse describes. A diagonal matrix of 2,
  // 4, 5 has det = 40, so the first entry is 20 / 40 = 0.5.
  const double entries[9] = {
      r * (m[4] * m[8] - m[5] * m[7]), r * (m[5] * m[6] - m[3] * m[8]), r * (m[3] * m[7] - m[4] * m[6]),
      r * (m[2] * m[7] - m[1] * m[8]), r * (m[0] * m[8] - m[2] * m[6]), r * (m[1] * m[6] - m[0] * m[7]),
      r * (m[1] * m[5] - m[2] * m[4]), r * (m[2] * m[3] - m[0] * m[5]), r * (m[0] * m[4] - m[1] * m[3])};
  mInverse.AppendRange(entries, 9);
}

bool BCMCalRGBColorSpace::IsSameCalRGB(const BCMCalRGBColorSpace& other) const {
  if (!IsEqual(other, kPointTolerance)) return false;
  // Equal counts let one index serve both tables below.
  if (mGamma.Count() != other.mGamma.Count() || mMatrix.Count() != other.mMatrix.Count()) return false;
  for (int i = 0; i < mGamma.Count(); ++i) {
    if (!BCMWithin(mGamma[i], other.mGamma[i], kPointTolerance)) return false;
  }
  for (int i = 0; i < mMatrix.Count(); ++i) {
    if (!BCMWithin(mMatrix[i], other.mMatrix[i], kPointTolerance)) return false;
  }
  return true;
}
