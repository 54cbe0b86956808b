/*
 * Converts calibrated gray, calibrated RGB and Lab values to CIE XYZ relative to D50 and back. A
 * constructor clones its colour space and prepares the white point adaptation for one direction;
 * Run then either decodes the components and adapts to D50, or adapts from D50 first and encodes
 * afterwards. Results gather in a local table and reach the output at the end, so input and output
 * may be the same table.
 */
#include "colour/BCMCIEConverter.h"

#include <algorithm>
#include <cmath>

#include "colour/BCMCalGrayColorSpace.h"
#include "colour/BCMCalRGBColorSpace.h"
#include "colour/BCMLabColorSpace.h"

namespace {

double Clamp(double v, double low, double high) { return v < low ? low : v > high ? high : v; }

// std::pow gives NaN for a negative base with a fractional exponent, so components at or below
// zero decode to 0.
double PowerOrZero(double v, double exponent) { return v > 0 ? std::pow(v, exponent) : 0; }

const BCMCIEColorSpace& CIE(const BCMColorSpace& space) { return static_cast<const BCMCIEColorSpace&>(space); }

void AppendXYZ(GTable<double>& out, double x, double y, double z) {
  out.Append(x);
  out.Append(y);
  out.Append(z);
}

}  // namespace

// The downcasts in the Run methods depend on Clone keeping the concrete type of the space.
BCMCIEConverter::BCMCIEConverter(const BCMColorSpace& space) : mSpace(space.Clone()) {}

BCMCIEConverter::~BCMCIEConverter() { delete mSpace; }

BCMCalGrayToXYZ::BCMCalGrayToXYZ(const BCMCalGrayColorSpace& space) : BCMCIEConverter(space) {
  mAdaptation.SetToD50(space.GetWhitePoint());
}

void BCMCalGrayToXYZ::Run(const GTable<double>& input, const BCMFunctionList&, const BCMFunction*,
                          const BCMFunction*, GTable<double>& output) {
  const auto& space = static_cast<const BCMCalGrayColorSpace&>(Space());
  const GTable<double>& w = space.GetWhitePoint();
  GTable<double> result;
  for (int i = 0; i < input.Count(); ++i) {
    const double v = PowerOrZero(input[i], space.GetGamma());
    double x = v * w[0], y = v * w[1], z = v * w[2];
    mAdaptation.ApplyToD50(x, y, z);
    AppendXYZ(result, x, y, z);
  }
  output.CopyFrom(result);
}

BCMCalRGBToXYZ::BCMCalRGBToXYZ(const BCMCalRGBColorSpace& space) : BCMCIEConverter(space) {
  mAdaptation.SetToD50(space.GetWhitePoint());
}

void BCMCalRGBToXYZ::Run(const GTable<double>& input, const BCMFunctionList&, const BCMFunction*,
                         const BCMFunction*, GTable<double>& output) {
  BCMCheckInputCount(input.Count(), 3);
  const auto& space = static_cast<const BCMCalRGBColorSpace&>(Space());
  const GTable<double>& g = space.GetGamma();
  const GTable<double>& m = space.GetMatrix();
  GTable<double> result;
  for (int i = 0; i + 3 <= input.Count(); i += 3) {
    const double a = PowerOrZero(input[i], g[0]), b = PowerOrZero(input[i + 1], g[1]),
                 c = PowerOrZero(input[i + 2], g[2]);
    // Red alone at 1 gives (m[0], m[1], m[2]), so x gathers entries 0, 3 and 6 rather than the
    // first three.
    double x = a * m[0] + b * m[3] + c * m[6];
    double y = a * m[1] + b * m[4] + c * m[7];
    double z = a * m[2] + b * m[5] + c * m[8];
    mAdaptation.ApplyToD50(x, y, z);
    AppendXYZ(result, x, y, z);
  }
  output.CopyFrom(result);
}

BCMLabToXYZ::BCMLabToXYZ(const BCMLabColorSpace& space) : BCMCIEConverter(space) {
  mAdaptation.SetToD50(space.GetWhitePoint());
}

void BCMLabToXYZ::Run(const GTable<double>& input, const BCMFunctionList&, const BCMFunction*, const BCMFunction*,
                      GTable<double>& output) {
  BCMCheckInputCount(input.Count(), 3);
  const GTable<double>& w = CIE(Space()).GetWhitePoint();
  // Inverse of f in BCMXYZToLab::Run: a cube from 6/29 up and a straight line below. Both give
  // about 0.008856 at 6/29, so the curve has no jump.
  auto g = [](double t) { return t >= 0.20689655172413793 ? t * t * t : (t - 0.13793103448275862) * 0.12841854934601665; };
  GTable<double> result;
  for (int i = 0; i + 3 <= input.Count(); i += 3) {
    // The factors are 1/116, 1/500 and 1/200. L = 100 with a = b = 0 gives fy = fx = fz = 1 and
    // thus the white point; L = 0 gives 4/29, where g is 0.
    const double fy = (input[i] + 16) * 0.008620689655172414;
    const double fx = fy + input[i + 1] * 0.002;
    const double fz = fy - input[i + 2] * 0.005;
    // The line in g goes negative below 4/29: L = 0 with a = -50 gives fx of about 0.038 and g(fx)
    // of about -0.013, which is raised to 0.
    double x = std::max(0.0, w[0] * g(fx)), y = std::max(0.0, w[1] * g(fy)), z = std::max(0.0, w[2] * g(fz));
    mAdaptation.ApplyToD50(x, y, z);
    AppendXYZ(result, x, y, z);
  }
  output.CopyFrom(result);
}

BCMXYZToCalGray::BCMXYZToCalGray(const BCMCalGrayColorSpace& space) : BCMCIEConverter(space) {
  mAdaptation.SetFromD50(space.GetWhitePoint());
}

void BCMXYZToCalGray::Run(const GTable<double>& input, const BCMFunctionList&, const BCMFunction*,
                          const BCMFunction*, GTable<double>& output) {
  BCMCheckInputCount(input.Count(), 3);
  const auto& space = static_cast<const BCMCalGrayColorSpace&>(Space());
  const double whiteY = space.GetWhitePoint()[1];
  GTable<double> result;
  for (int i = 0; i + 3 <= input.Count(); i += 3) {
    double x = input[i], y = input[i + 1], z = input[i + 2];
    mAdaptation.ApplyFromD50(x, y, z);
    // The gray comes from Y; x and z serve the adaptation alone. With gamma 2 and white Y 1, y =
    // 0.25 gives 0.5, and a y above the white is cut to 1.
    result.Append(y > 0 ? Clamp(std::pow(y / whiteY, 1 / space.GetGamma()), 0, 1) : 0);
  }
  output.CopyFrom(result);
}

BCMXYZToCalRGB::BCMXYZToCalRGB(const BCMCalRGBColorSpace& space) : BCMCIEConverter(space) {
  mAdaptation.SetFromD50(space.GetWhitePoint());
}

void BCMXYZToCalRGB::Run(const GTable<double>& input, const BCMFunctionList&, const BCMFunction*,
                         const BCMFunction*, GTable<double>& output) {
  BCMCheckInputCount(input.Count(), 3);
  const auto& space = static_cast<const BCMCalRGBColorSpace&>(Space());
  const GTable<double>& inv = space.GetInverse();
  const GTable<double>& g = space.GetGamma();
  GTable<double> result;
  for (int i = 0; i + 3 <= input.Count(); i += 3) {
    double x = input[i], y = input[i + 1], z = input[i + 2];
    mAdaptation.ApplyFromD50(x, y, z);
    // The inverse is read row by row, unlike the matrix in BCMCalRGBToXYZ::Run.
    const double rgb[3] = {inv[0] * x + inv[1] * y + inv[2] * z, inv[3] * x + inv[4] * y + inv[5] * z,
                           inv[6] * x + inv[7] * y + inv[8] * z};
    // A colour outside the space's gamut gives components below 0 or above 1; negative ones become
    // 0 without reaching the power.
    for (int c = 0; c < 3; ++c) result.Append(rgb[c] > 0 ? Clamp(std::pow(rgb[c], 1 / g[c]), 0, 1) : 0);
  }
  output.CopyFrom(result);
}

BCMXYZToLab::BCMXYZToLab(const BCMLabColorSpace& space) : BCMCIEConverter(space) {
  mAdaptation.SetFromD50(space.GetWhitePoint());
}

void BCMXYZToLab::Run(const GTable<double>& input, const BCMFunctionList&, const BCMFunction*, const BCMFunction*,
                      GTable<double>& output) {
  BCMCheckInputCount(input.Count(), 3);
  const BCMCIEColorSpace& space = CIE(Space());
  const GTable<double>& w = space.GetWhitePoint();
  const GTable<double>& r = space.GetRanges();
  // The limit is (6/29)^3. Zero and negative ratios take the line, which meets the cube root at
  // the limit.
  auto f = [](double t) { return t > 0.008856451679035631 ? std::cbrt(t) : 7.787037037037037 * t + 0.13793103448275862; };
  // The pair for a component starts at 2 * index, so b, index 2, needs six entries in the ranges.
  // Without its pair a value passes unlimited.
  auto bound = [&r](int index, double v) { return r.Count() >= 2 * index + 2 ? Clamp(v, r[2 * index], r[2 * index + 1]) : v; };
  GTable<double> result;
  for (int i = 0; i + 3 <= input.Count(); i += 3) {
    double x = input[i], y = input[i + 1], z = input[i + 2];
    mAdaptation.ApplyFromD50(x, y, z);
    const double fx = f(x / w[0]), fy = f(y / w[1]), fz = f(z / w[2]);
    result.Append(bound(0, 116 * fy - 16));
    result.Append(bound(1, 500 * (fx - fy)));
    result.Append(bound(2, 200 * (fy - fz)));
  }
  output.CopyFrom(result);
}
