/*
 * Checks the built-in colour conversions: comparison of colour spaces, device formulas, white
 * point adaptation, the CIE kernels, the chains the builder picks, and clamping of colour values.
 * The conversion tests build a converter, run it on a flat list of components and compare the
 * result with ExpectNear. A list may hold several colours one after another, so three gray values
 * yield nine XYZ numbers. The D65 and D50 spaces are shared by the whole process, which makes one
 * test depend on the order of running.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "base/error/GException.h"
#include "colour/BCMBuiltInSpaces.h"
#include "colour/BCMCIEConverter.h"
#include "colour/BCMCalGrayColorSpace.h"
#include "colour/BCMCalRGBColorSpace.h"
#include "colour/BCMColorValue.h"
#include "colour/BCMConversionBuilder.h"
#include "colour/BCMConverterChain.h"
#include "colour/BCMDeviceColorSpace.h"
#include "colour/BCMDeviceConverter.h"
#include "colour/BCMIdentityConverter.h"
#include "colour/BCMLabColorSpace.h"
#include "colour/BCMProfileLabColorSpace.h"
#include "colour/BCMWhitePointAdaptation.h"
#include "colour/GCSimpleException.h"

namespace {

// A table of doubles that tests can build from a list and return.
struct Values : GTable<double> {
  Values() = default;
  Values(std::initializer_list<double> values) {
    for (double v : values) Append(v);
  }
  Values(Values&& other) noexcept { CopyFrom(other); }
};

Values T(std::initializer_list<double> values) { return Values(values); }

void ExpectNear(const GTable<double>& actual, std::initializer_list<double> expected, double tolerance) {
  // ASSERT_EQ leaves this helper on a wrong count, before actual is indexed past its end, but the
  // calling test goes on.
  ASSERT_EQ(static_cast<int>(expected.size()), actual.Count());
  int i = 0;
  for (double e : expected) {
    EXPECT_NEAR(e, actual[i], tolerance) << "#" << i;
    ++i;
  }
}

Values Convert(BCMConverter& step, const GTable<double>& in, const BCMFunctionList& functions) {
  Values out;
  step.Run(in, functions, nullptr, nullptr, out);
  return out;
}

Values Convert(BCMConverter& step, const GTable<double>& in) { return Convert(step, in, BCMFunctionList()); }

const Values kD50{0.9642, 1.0, 0.82491};
const Values kBlack{0, 0, 0};

BCMLabColorSpace LabD50() { return BCMLabColorSpace::FromProfileBased(BCMProfileLabColorSpace(kD50, kBlack, Values(), nullptr)); }

TEST(ColorSpaceTest, ComparisonsUseTheirTolerancesInclusively) {
  BCMCalGrayColorSpace gray(kD50, kBlack, 2.2);
  // The limit for gamma lies between 0.00001 and 0.00002. The white below differs by 0.00009 in Z
  // and so already makes another space.
  EXPECT_TRUE(gray.IsSameCalGray(BCMCalGrayColorSpace(kD50, kBlack, 2.2 + 0.00001)));
  EXPECT_FALSE(gray.IsSameCalGray(BCMCalGrayColorSpace(kD50, kBlack, 2.2 + 0.00002)));
  EXPECT_FALSE(gray.IsSameCalGray(BCMCalGrayColorSpace(T({0.9642, 1.0, 0.8250}), kBlack, 2.2)));

  // Lab ranges have their own, wider tolerance; white points keep the narrow one.
  BCMLabColorSpace lab = LabD50();
  // The lower limit of a is off by 0.001: accepted by IsSameLab, refused below when the same
  // ranges are compared with 0.000016.
  BCMProfileLabColorSpace shifted(kD50, kBlack, T({0, 100, -128.001, 127, -128, 127}), nullptr);
  BCMProfileLabColorSpace exact(kD50, kBlack, T({0, 100, -128, 127, -128, 127}), nullptr);
  EXPECT_TRUE(BCMLabColorSpace::FromProfileBased(exact).IsSameLab(BCMLabColorSpace::FromProfileBased(shifted)));
  EXPECT_FALSE(BCMLabColorSpace::FromProfileBased(exact).RangesEqual(shifted, 0.000016));
  EXPECT_FALSE(lab.IsSameLab(BCMLabColorSpace::FromProfileBased(exact)));  // no ranges against six
}

TEST(ColorSpaceTest, TheIdentityMatrixInvertsToItselfAndD65RGBBringsItsGray) {
  const Values identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
  BCMCalRGBColorSpace rgb(kD50, kBlack, T({1, 1, 1}), identity);
  ExpectNear(rgb.GetInverse(), {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1e-12);
  BCMCalRGBColorSpace copy(rgb);
  EXPECT_TRUE(copy.IsSameCalRGB(rgb));
  ExpectNear(rgb.GetRanges(), {0, 1, 0, 1, 0, 1}, 0);

  // Holds when no earlier test of the process has asked for the D65 or D50 spaces. The later tests
  // that use GetD65RGBSpace must therefore stay behind this one.
  EXPECT_FALSE(HasD65Spaces());
  GetD65RGBSpace();
  EXPECT_TRUE(HasD65Spaces());
  EXPECT_NEAR(1 / 0.45, GetD65GraySpace().GetGamma(), 1e-12);
  EXPECT_FALSE(HasD50Spaces());
}

TEST(DeviceConverterTest, FamiliesConvertByTheTextbookFormulas) {
  // Red needs no cyan, so the inks share nothing and black is 0; gray 0.2 gives 0.8 of each ink,
  // all of it moved to black. CMYK to RGB adds black to each ink and stops at 0, as 0.5 + 0.7
  // exceeds 1. Gray weighs the parts by 0.3, 0.59 and 0.11: yellow gives 0.89, and inks of 0.1
  // with black 0.2 leave 1 - 0.3 = 0.7.
  struct Case {
    int from, to;
    std::initializer_list<double> in, out;
  } cases[] = {
      {kBCMRGBFamily, kBCMCMYKFamily, {1, 0, 0}, {0, 1, 1, 0}},
      {kBCMRGBFamily, kBCMCMYKFamily, {0.2, 0.2, 0.2}, {0, 0, 0, 0.8}},
      {kBCMCMYKFamily, kBCMRGBFamily, {0.5, 0.5, 0.5, 0.7}, {0, 0, 0}},
      {kBCMCMYKFamily, kBCMGrayFamily, {0.1, 0.1, 0.1, 0.2}, {0.7}},
      {kBCMRGBFamily, kBCMGrayFamily, {1, 1, 0}, {0.89}},
      {kBCMGrayFamily, kBCMRGBFamily, {0.25, 1}, {0.25, 0.25, 0.25, 1, 1, 1}},
      {kBCMGrayFamily, kBCMCMYKFamily, {0.25}, {0, 0, 0, 0.75}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << "->" << c.to);
    BCMDeviceConverter step(c.from, c.to);
    ExpectNear(Convert(step, T(c.in)), c.out, 1e-12);
  }
}

class Halve : public BCMFunction {
 public:
  void Evaluate(const GTable<double>& in, GTable<double>& out) const override {
    out.RemoveAll();
    out.Append(in[0] / 2);
  }
};

TEST(DeviceConverterTest, FunctionsApplyFirstAndUndercolourRemovalShapesCMYK) {
  Halve half;
  BCMFunctionList one;
  one.Append(&half);
  BCMDeviceConverter rgbToRgb(kBCMRGBFamily, kBCMRGBFamily);
  EXPECT_FALSE(rgbToRgb.IsNeeded(BCMFunctionList()));
  EXPECT_TRUE(rgbToRgb.IsNeeded(one));
  ExpectNear(Convert(rgbToRgb, T({1, 0.5, 0}), one), {0.5, 0.25, 0}, 1e-12);
  // CMYK maps x to 1 - f(1 - x).
  BCMDeviceConverter cmyk(kBCMCMYKFamily, kBCMCMYKFamily);
  // With f halving, 0 becomes 1 - 0.5 = 0.5, 0.5 becomes 1 - 0.25 = 0.75 and 1 stays 1.
  ExpectNear(Convert(cmyk, T({0, 0.5, 1, 0}), one), {0.5, 0.75, 1, 0.5}, 1e-12);

  BCMDeviceConverter toCmyk(kBCMRGBFamily, kBCMCMYKFamily);
  GTable<double> out;
  // Plain inks are 0.8 each, with 0.8 in common. The halving functions make black 0.4 and take 0.4
  // off each ink, leaving 0.4 everywhere.
  toCmyk.Run(T({0.2, 0.2, 0.2}), BCMFunctionList(), &half, &half, out);
  ExpectNear(out, {0.4, 0.4, 0.4, 0.4}, 1e-12);
}

TEST(DeviceConverterTest, ACountThatDoesNotFitRaisesBeforeAnyOutput) {
  BCMDeviceConverter step(kBCMRGBFamily, kBCMCMYKFamily);
  // A value put in beforehand shows that the failing call leaves the output alone: seven values
  // are not whole RGB colours.
  Values out{42};
  try {
    step.Run(T({1, 2, 3, 4, 5, 6, 7}), BCMFunctionList(), nullptr, nullptr, out);
    FAIL();
  } catch (const GException& e) {
    EXPECT_EQ(1200006, e.GetCode());
  }
  ExpectNear(out, {42}, 0);
  BCMLabToXYZ lab(LabD50());
  EXPECT_THROW(Convert(lab, T({50, 0})), GCSimpleException);
}

TEST(WhitePointAdaptationTest, D65UsesBradfordNearD50IsLeftAlone) {
  BCMWhitePointAdaptation a;
  a.SetToD50(T({0.9505, 1.0, 1.089}));
  EXPECT_TRUE(a.IsActive());
  EXPECT_TRUE(a.IsBradford());
  double x = 0.9505, y = 1.0, z = 1.089;
  a.ApplyToD50(x, y, z);
  EXPECT_NEAR(0.9642, x, 0.002);
  EXPECT_NEAR(1.0, y, 0.002);
  EXPECT_NEAR(0.8249, z, 0.002);
  // Each component is within 0.0005 of D50, the largest gap being 0.00041 in Z.
  a.SetToD50(T({0.9643, 1.0002, 0.8245}));
  EXPECT_FALSE(a.IsActive());
  a.SetToD50(T({0.5, 0, 1}));
  x = y = z = 1;
  a.ApplyToD50(x, y, z);
  EXPECT_NEAR(1.999969482421875, y, 1e-12);  // 1/0.001 clamped
  EXPECT_NEAR(0.9642 / 0.5, x, 1e-12);
}

TEST(CIEConverterTest, KernelsMeetTheWhitePointAndBlack) {
  BCMCalGrayColorSpace gray(kD50, kBlack, 2.2);
  BCMCalGrayToXYZ grayToXYZ(gray);
  // The negative gray is treated as 0, so the first two colours are both black.
  ExpectNear(Convert(grayToXYZ, T({0, -0.5, 1})), {0, 0, 0, 0, 0, 0, 0.9642, 1.0, 0.82491}, 1e-12);

  BCMLabColorSpace lab = LabD50();
  BCMLabToXYZ labToXYZ(lab);
  ExpectNear(Convert(labToXYZ, T({100, 0, 0})), {0.9642, 1.0, 0.82491}, 1e-9);

  BCMProfileLabColorSpace bounded(kD50, kBlack, T({0, 100, -128, 127, -128, 127}), nullptr);
  BCMXYZToLab xyzToLab(BCMLabColorSpace::FromProfileBased(bounded));
  // The second colour is 18 % of the white: 116 times the cube root of 0.18, less 16, is about
  // 49.5, with a and b near 0.
  ExpectNear(Convert(xyzToLab, T({0.9642, 1.0, 0.82491, 0.1736, 0.18, 0.1485})), {100, 0, 0, 49.5, 0, 0}, 0.5);

  // Through D65 RGB and back.
  BCMCalRGBToXYZ toXYZ(GetD65RGBSpace());
  BCMXYZToCalRGB back(GetD65RGBSpace());
  ExpectNear(Convert(back, Convert(toXYZ, T({0.2, 0.5, 0.9}))), {0.2, 0.5, 0.9}, 0.01);
}

TEST(ConversionBuilderTest, ChainsFollowTheSourceAndTargetKinds) {
  BCMCalGrayColorSpace gray(kD50, kBlack, 2.2);
  // The two spaces are separate objects with equal values, so this also shows that the match is by
  // value.
  BCMConverterRef same = BuildFromCalGray(gray, BCMCalGrayColorSpace(kD50, kBlack, 2.2));
  ASSERT_TRUE(same);
  EXPECT_NE(nullptr, dynamic_cast<BCMIdentityConverter*>(same.Get()));

  BCMDeviceColorSpace rgb(kBCMDeviceRGB, nullptr), cmyk(kBCMProfileCMYK, nullptr);
  BCMConverterRef direct = BuildFromDeviceRGB(cmyk);
  EXPECT_NE(nullptr, dynamic_cast<BCMDeviceConverter*>(direct.Get()));

  // CMYK into calibrated gray goes through device gray and the D50 gray space.
  BCMConverterRef cmykToGray = BuildFromDeviceCMYK(gray);
  auto* chain = dynamic_cast<BCMConverterChain*>(cmykToGray.Get());
  ASSERT_NE(nullptr, chain);
  ASSERT_EQ(3, chain->Count());
  // No ink gives gray 1 and full black gives gray 0.
  ExpectNear(Convert(*chain, T({0, 0, 0, 0, 0, 0, 0, 1})), {1, 0}, 1e-6);

  // Calibrated gray into CMYK takes the D50 gray route, never the RGB one.
  BCMConverterRef grayToCmyk = BuildFromCalGray(gray, cmyk);
  ExpectNear(Convert(*grayToCmyk, T({1})), {0, 0, 0, 0}, 1e-6);

  BCMColorRequest request;
  request.mSource.SetColorSpace(&rgb);
  request.mDestination.SetColorSpace(&gray);
  BCMConverterRef built = CreateBuiltInConversion(request);
  ASSERT_TRUE(built);
  ExpectNear(Convert(*built, T({1, 1, 1})), {1}, 0.01);
}

TEST(ColorValueTest, CopiesCloneTheSpaceAndClampByRepeatingRanges) {
  BCMColorValue value;
  BCMDeviceColorSpace rgb(kBCMDeviceRGB, nullptr);
  value.SetColorSpace(&rgb);
  // Four components in a three-component space: the fourth takes the first range again, so 3
  // becomes 1. The returned 3 counts the changed values -1, 2 and 3.
  value.SetComponents(T({-1, 0.5, 2, 3}));
  BCMColorValue copy(value);
  EXPECT_NE(value.GetColorSpace(), copy.GetColorSpace());
  EXPECT_EQ(3, copy.ClampComponents());
  ExpectNear(copy.GetComponents(), {0, 0.5, 1, 1}, 0);
  ExpectNear(value.GetComponents(), {-1, 0.5, 2, 3}, 0);
}

}  // namespace
