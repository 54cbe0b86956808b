/*
 * Builds and keeps a gray and an RGB space for each of two white points, both spaces of a pair
 * sharing white point, black point and gamma. Every getter runs the maker of its pair first, so
 * its pointer is set before it is followed, while the Has functions only look and create nothing.
 */
#include "colour/BCMBuiltInSpaces.h"

#include "colour/BCMCalGrayColorSpace.h"
#include "colour/BCMCalRGBColorSpace.h"

namespace {

// About 2.222.
constexpr double kGamma = 1 / 0.45;

struct Pair {
  BCMCalGrayColorSpace* gray = nullptr;
  BCMCalRGBColorSpace* rgb = nullptr;
};

Pair gD65;
Pair gD50;

void Make(Pair& pair, double wx, double wy, double wz, const double (&matrix)[9]) {
  if (pair.gray != nullptr && pair.rgb != nullptr) return;
  GTable<double> white, black, gamma, primaries;
  BCMSetTriple(white, wx, wy, wz);
  BCMSetTriple(black, 0, 0, 0);
  BCMSetTriple(gamma, kGamma, kGamma, kGamma);
  primaries.AppendRange(matrix, 9);
  // Each half is tested by itself, so if making the RGB space throws, the next call keeps the gray
  // one and makes only what is absent.
  if (pair.gray == nullptr) pair.gray = new BCMCalGrayColorSpace(white, black, kGamma);
  if (pair.rgb == nullptr) pair.rgb = new BCMCalRGBColorSpace(white, black, gamma, primaries);
}

void MakeD65() {
  // Holds X, Y, Z of red, then green, then blue. Their sums give the white point below: for X,
  // 0.4124 + 0.3576 + 0.1805 = 0.9505.
  static const double kSRGB[9] = {0.4124, 0.2126, 0.0193, 0.3576, 0.7152, 0.1192, 0.1805, 0.0722, 0.9505};
  Make(gD65, 0.9505, 1.0, 1.089, kSRGB);
}

void MakeD50() {
  static const double kSRGBD50[9] = {0.4852, 0.2502, 0.0227, 0.3489, 0.6977, 0.1163, 0.1303, 0.0521, 0.6861};
  Make(gD50, 0.9642, 1.0, 0.82491, kSRGBD50);
}

}  // namespace

const BCMCalGrayColorSpace& GetD65GraySpace() {
  MakeD65();
  return *gD65.gray;
}

const BCMCalRGBColorSpace& GetD65RGBSpace() {
  MakeD65();
  return *gD65.rgb;
}

const BCMCalGrayColorSpace& GetD50GraySpace() {
  MakeD50();
  return *gD50.gray;
}

const BCMCalRGBColorSpace& GetD50RGBSpace() {
  MakeD50();
  return *gD50.rgb;
}

bool HasD65Spaces() { return gD65.gray != nullptr && gD65.rgb != nullptr; }
bool HasD50Spaces() { return gD50.gray != nullptr && gD50.rgb != nullptr; }
