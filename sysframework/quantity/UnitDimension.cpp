/*
 * Gives each built-in unit as a dimension with a scale to a common base, such as metres for
 * lengths and radians for angles. Compound units are divided from simple ones, so their scales
 * follow from the table and need no constants of their own.
 */
#include "sysframework/quantity/UnitDimension.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

namespace NimSys {
UnitDimension BuiltInDimension(BuiltInUnit unit) {
  using D = UnitDimension;
  // There is no default case; a value outside the enumeration falls through to the neutral
  // dimension.
  switch (unit) {
    case kMillimetre:
      return D(D::kLength, 0.001);
    case kCentimetre:
      return D(D::kLength, 0.01);
    case kMetre:
      return D(D::kLength, 1.0);
    case kInch:
      return D(D::kLength, 0.0254);
    case kPoint:
      // 72 points make an inch, so a point is about 0.000353 metres; the pica below, a sixth of an
      // inch, is 12 of them.
      return D(D::kLength, 0.0254 / 72);
    case kMil:
      return D(D::kLength, 0.0254 / 1000);
    case kPica:
      return D(D::kLength, 0.0254 / 6);
    case kPicaPoint:
      return D(D::kLength, 0.0042164 / 12);
    case kDidotPoint:
      return D(D::kLength, 0.000376);
    case kQ:
      return D(D::kLength, 0.00025);
    case kBai:
      return D(D::kLength, 0.002238);
    case kPercent:
      return D(-1, 0.01);
    case kByte:
      return D(D::kData, 1.0);
    case kKilobyte:
      // Data units step by 1024, not 1000.
      return D(D::kData, 1024);
    case kMegabyte:
      return D(D::kData, 1048576);
    case kGigabyte:
      return D(D::kData, 1073741824);
    case kDegree:
      return D(D::kAngle, kPi / 180);
    case kPixel:
      return D(D::kPixels, 1.0);
    case kDot:
      return D(D::kDots, 1.0);
    case kLine:
      return D(D::kLines, 1.0);
    case kPixelsPerInch:
      // 1 / 0.0254 gives about 39.37 pixels per metre.
      return DivideDimensions(BuiltInDimension(kPixel), BuiltInDimension(kInch));
    case kPixelsPerMillimetre:
      return DivideDimensions(BuiltInDimension(kPixel), BuiltInDimension(kMillimetre));
    case kPixelsPerCentimetre:
      return DivideDimensions(BuiltInDimension(kPixel), BuiltInDimension(kCentimetre));
    case kDotsPerInch:
      return DivideDimensions(BuiltInDimension(kDot), BuiltInDimension(kInch));
    case kLinesPerInch:
      return DivideDimensions(BuiltInDimension(kLine), BuiltInDimension(kInch));
    case kLinesPerMillimetre:
      return DivideDimensions(BuiltInDimension(kLine), BuiltInDimension(kMillimetre));
  }
  return NeutralDimension();
}

UnitDimension NeutralDimension() { return UnitDimension(); }

bool DimensionsEqual(const UnitDimension& a, const UnitDimension& b) {
  // The scales are compared without tolerance, so equal units reached by different arithmetic may
  // differ in the last bit.
  return a.exponents == b.exponents && a.scale == b.scale;
}

UnitDimension DivideDimensions(const UnitDimension& a, const UnitDimension& b) {
  UnitDimension result;
  // Dividing quantities subtracts their exponents: pixels over length leaves length with a
  // negative one.
  for (size_t i = 0; i < result.exponents.size() && i < a.exponents.size() && i < b.exponents.size(); ++i) {
    result.exponents[i] = a.exponents[i] - b.exponents[i];
  }
  double quotient = a.scale / b.scale;
  // A scale of 0 would make later divisions by this result useless, so it becomes 1.0.
  result.scale = quotient == 0.0 ? 1.0 : quotient;
  return result;
}
}  // namespace NimSys
