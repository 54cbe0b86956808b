/*
 * Moves XYZ values to or from the D50 white. SetToD50 or SetFromD50 first chooses no change, a
 * fixed matrix or one factor per component for the given white, and the Apply method of the same
 * direction then uses that choice. The scales are shared by both directions, so an object must be
 * set again before it serves the other one.
 */
#include "colour/BCMWhitePointAdaptation.h"

#include "colour/BCMColorSpace.h"

namespace {

constexpr double kMax = 65535.0 / 32768.0;

double Clamp(double v) { return v < 0 ? 0 : v > kMax ? kMax : v; }

bool Near(const GTable<double>& white, double x, double y, double z) {
  return white.Count() >= 3 && BCMWithin(white[0], x, 0.0005) && BCMWithin(white[1], y, 0.0005) &&
         BCMWithin(white[2], z, 0.0005);
}

double NonZero(double v) { return v == 0 ? 0.001 : v; }

}  // namespace

bool BCMWhitePointAdaptation::IsD50(const GTable<double>& white) { return Near(white, 0.9642, 1, 0.82491); }
bool BCMWhitePointAdaptation::IsD65(const GTable<double>& white) { return Near(white, 0.9505, 1, 1.089); }

void BCMWhitePointAdaptation::SetFlags(const GTable<double>& white) {
  // A white with fewer than three values is not near D50, so it turns adaptation on with scales of
  // 1, and applying it just clamps.
  mActive = !IsD50(white);
  mBradford = mActive && IsD65(white);
  mScaleX = mScaleY = mScaleZ = 1;
}

void BCMWhitePointAdaptation::SetToD50(const GTable<double>& white) {
  SetFlags(white);
  if (!mActive || mBradford || white.Count() < 3) return;
  mScaleX = 0.9642 / NonZero(white[0]);
  mScaleY = 1 / NonZero(white[1]);
  mScaleZ = 0.82491 / NonZero(white[2]);
}

void BCMWhitePointAdaptation::SetFromD50(const GTable<double>& white) {
  SetFlags(white);
  if (!mActive || mBradford || white.Count() < 3) return;
  // The factors are 1/0.9642 and 1/0.82491.
  mScaleX = white[0] * 1.0371292263015972;
  mScaleY = white[1];
  mScaleZ = white[2] * 1.2122534579529887;
}

void BCMWhitePointAdaptation::ApplyToD50(double& x, double& y, double& z) const {
  if (!mActive) return;
  double nx, ny, nz;
  if (mBradford) {
    nx = 1.0479 * x + 0.0229 * y - 0.0502 * z;
    ny = 0.0296 * x + 0.9904 * y - 0.0171 * z;
    nz = -0.0092 * x + 0.0151 * y + 0.7519 * z;
  } else {
    nx = x * mScaleX;
    ny = y * mScaleY;
    nz = z * mScaleZ;
  }
  // Assigned last, since the matrix needs all three original inputs for each result.
  x = Clamp(nx);
  y = Clamp(ny);
  z = Clamp(nz);
}

void BCMWhitePointAdaptation::ApplyFromD50(double& x, double& y, double& z) const {
  if (!mActive) return;
  double nx, ny, nz;
  if (mBradford) {
    nx = 0.9554 * x - 0.0231 * y + 0.0632 * z;
    ny = -0.0284 * x + 1.01 * y + 0.021 * z;
    nz = 0.0122 * x - 0.0206 * y + 1.3303 * z;
  } else {
    nx = x * mScaleX;
    ny = y * mScaleY;
    nz = z * mScaleZ;
  }
  x = Clamp(nx);
  y = Clamp(ny);
  z = Clamp(nz);
}
