#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace NimSys {
// The dimension of a unit: exponents of seven base dimensions and the size of one unit in the
// base units.
struct UnitDimension {
  enum Base : int32_t { kLength = 0, kUnused = 1, kData = 2, kAngle = 3, kPixels = 4, kDots = 5, kLines = 6 };
  static constexpr int32_t kBaseCount = 7;

  UnitDimension() : exponents(kBaseCount, 0), scale(1.0) {}
  UnitDimension(int32_t base, double unitScale) : exponents(kBaseCount, 0), scale(unitScale) {
    if (base >= 0 && base < kBaseCount) exponents[static_cast<size_t>(base)] = 1;
  }

  std::vector<int32_t> exponents;
  double scale;
};

enum BuiltInUnit : int32_t {
  kMillimetre,
  kCentimetre,
  kMetre,
  kInch,
  kPoint,
  kMil,
  kPica,
  kPicaPoint,
  kDidotPoint,
  kQ,
  kBai,
  kPercent,
  kByte,
  kKilobyte,
  kMegabyte,
  kGigabyte,
  kDegree,
  kPixel,
  kDot,
  kLine,
  kPixelsPerInch,
  kPixelsPerMillimetre,
  kPixelsPerCentimetre,
  kDotsPerInch,
  kLinesPerInch,
  kLinesPerMillimetre,
};

// The dimension of a built-in unit; the resolutions are computed with DivideDimensions.
UnitDimension BuiltInDimension(BuiltInUnit unit);
// Seven zero exponents, scale 1.0.
UnitDimension NeutralDimension();
// Equal exponents and exactly equal scales.
bool DimensionsEqual(const UnitDimension& a, const UnitDimension& b);
// Exponents subtracted, scales divided; a quotient of 0 gives 1.0.
UnitDimension DivideDimensions(const UnitDimension& a, const UnitDimension& b);
}  // namespace NimSys
