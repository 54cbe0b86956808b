/*
 * Builds a conversion between two colour spaces from small steps. Device and profile kinds of the
 * same family are treated alike, and a conversion between two of them is one device step. The
 * other routes lead through XYZ relative to D50, except that equal calibrated or Lab spaces get an
 * identity step. CreateBuiltInConversion picks the builder by source kind, and AppendXYZToTarget
 * adds the second half of a chain, save for calibrated gray to CMYK. A missing space or an
 * unsupported source kind answers an empty reference.
 */
#include "colour/BCMConversionBuilder.h"

#include "colour/BCMBuiltInSpaces.h"
#include "colour/BCMCIEConverter.h"
#include "colour/BCMCalGrayColorSpace.h"
#include "colour/BCMCalRGBColorSpace.h"
#include "colour/BCMColorValue.h"
#include "colour/BCMConverterChain.h"
#include "colour/BCMDeviceConverter.h"
#include "colour/BCMIdentityConverter.h"
#include "colour/BCMLabColorSpace.h"

namespace {

// The device family of kinds 2 to 4 and 10 to 12; 0 for the others.
int FamilyOf(int type) {
  if (type >= kBCMDeviceGray && type <= kBCMDeviceCMYK) return type;
  // Kind 12 gives 12 - 10 + 2 = 4, so both groups of kinds must keep the same order.
  if (type >= kBCMProfileGray && type <= kBCMProfileCMYK) return type - kBCMProfileGray + kBCMDeviceGray;
  return 0;
}

BCMConverterRef Step(BCMConverter* converter) { return BCMConverterRef(converter); }

BCMConverterRef Finish(BCMConverterChain* chain, const BCMColorSpace& target) {
  // The reference takes the chain first, so it is released if a later step throws.
  BCMConverterRef held(chain);
  AppendXYZToTarget(target, *chain);
  return held;
}

BCMConverterRef FromDevice(int family, const BCMColorSpace& target) {
  const int targetFamily = FamilyOf(target.GetType());
  // Equal families also go through a BCMDeviceConverter; there is no identity case here.
  if (targetFamily != 0) return Step(new BCMDeviceConverter(family, targetFamily));
  auto* chain = new BCMConverterChain;
  BCMConverterRef held(chain);
  // Gray and RGB are read as the D65 spaces. CMYK first becomes gray for a calibrated gray target,
  // or RGB for the rest, and is then read as a D50 space.
  if (family == kBCMGrayFamily) {
    chain->Append(Step(new BCMCalGrayToXYZ(GetD65GraySpace())));
  } else if (family == kBCMRGBFamily) {
    chain->Append(Step(new BCMCalRGBToXYZ(GetD65RGBSpace())));
  } else if (target.GetType() == kBCMCalGray) {
    chain->Append(Step(new BCMDeviceConverter(kBCMCMYKFamily, kBCMGrayFamily)));
    chain->Append(Step(new BCMCalGrayToXYZ(GetD50GraySpace())));
  } else {
    chain->Append(Step(new BCMDeviceConverter(kBCMCMYKFamily, kBCMRGBFamily)));
    chain->Append(Step(new BCMCalRGBToXYZ(GetD50RGBSpace())));
  }
  AppendXYZToTarget(target, *chain);
  return held;
}

}  // namespace

// Covers the calibrated and Lab targets; other kinds answer an empty reference, so
// AppendXYZToTarget calls it for these four kinds and handles the device families itself.
BCMConverterRef BuildXYZToTarget(const BCMColorSpace& target) {
  switch (target.GetType()) {
    case kBCMCalGray:
      return Step(new BCMXYZToCalGray(static_cast<const BCMCalGrayColorSpace&>(target)));
    case kBCMCalRGB:
      return Step(new BCMXYZToCalRGB(static_cast<const BCMCalRGBColorSpace&>(target)));
    case kBCMLab:
      return Step(new BCMXYZToLab(static_cast<const BCMLabColorSpace&>(target)));
    case kBCMProfileLab:
      // The converter takes a BCMLabColorSpace, so the profile-based space is turned into one; the
      // converter keeps a clone, so the result need not outlive this statement.
      return Step(new BCMXYZToLab(BCMLabColorSpace::FromProfileBased(static_cast<const BCMCIEColorSpace&>(target))));
    default:
      return BCMConverterRef();
  }
}

void AppendXYZToTarget(const BCMColorSpace& target, BCMConverterChain& steps) {
  switch (target.GetType()) {
    case kBCMDeviceGray:
    case kBCMProfileGray:
      steps.Append(Step(new BCMXYZToCalGray(GetD65GraySpace())));
      break;
    case kBCMDeviceRGB:
    case kBCMProfileRGB:
      steps.Append(Step(new BCMXYZToCalRGB(GetD65RGBSpace())));
      break;
    case kBCMDeviceCMYK:
    case kBCMProfileCMYK:
      // XYZ reaches CMYK by way of D50 RGB, the same space FromDevice uses when CMYK is the
      // source.
      steps.Append(Step(new BCMXYZToCalRGB(GetD50RGBSpace())));
      steps.Append(Step(new BCMDeviceConverter(kBCMRGBFamily, kBCMCMYKFamily)));
      break;
    case kBCMCalGray:
    case kBCMCalRGB:
    case kBCMLab:
    case kBCMProfileLab:
      steps.Append(BuildXYZToTarget(target));
      break;
    default:
      // Nothing is added for other kinds, so the chain still ends in XYZ.
      break;
  }
}

BCMConverterRef BuildFromDeviceGray(const BCMColorSpace& target) { return FromDevice(kBCMGrayFamily, target); }
BCMConverterRef BuildFromDeviceRGB(const BCMColorSpace& target) { return FromDevice(kBCMRGBFamily, target); }
BCMConverterRef BuildFromDeviceCMYK(const BCMColorSpace& target) { return FromDevice(kBCMCMYKFamily, target); }

BCMConverterRef BuildFromCalGray(const BCMCalGrayColorSpace& source, const BCMColorSpace& target) {
  // The kind test must come first, as the cast is valid only for a calibrated gray target. Equal
  // spaces skip the trip through XYZ, which would add rounding and clamping.
  if (target.GetType() == kBCMCalGray && source.IsSameCalGray(static_cast<const BCMCalGrayColorSpace&>(target))) {
    return Step(new BCMIdentityConverter);
  }
  auto* chain = new BCMConverterChain;
  BCMConverterRef held(chain);
  chain->Append(Step(new BCMCalGrayToXYZ(source)));
  // CMYK is reached by way of gray, not by the RGB route AppendXYZToTarget would add; hence the
  // early return.
  if (FamilyOf(target.GetType()) == kBCMCMYKFamily) {
    chain->Append(Step(new BCMXYZToCalGray(GetD50GraySpace())));
    chain->Append(Step(new BCMDeviceConverter(kBCMGrayFamily, kBCMCMYKFamily)));
    return held;
  }
  AppendXYZToTarget(target, *chain);
  return held;
}

BCMConverterRef BuildFromCalRGB(const BCMCalRGBColorSpace& source, const BCMColorSpace& target) {
  if (target.GetType() == kBCMCalRGB && source.IsSameCalRGB(static_cast<const BCMCalRGBColorSpace&>(target))) {
    return Step(new BCMIdentityConverter);
  }
  auto* chain = new BCMConverterChain;
  chain->Append(Step(new BCMCalRGBToXYZ(source)));
  return Finish(chain, target);
}

BCMConverterRef BuildFromLab(const BCMLabColorSpace& source, const BCMColorSpace& target) {
  const int type = target.GetType();
  // A profile-based Lab target is compared in its BCMLabColorSpace form, so an equal space is
  // found whichever of the two Lab kinds the target has.
  if ((type == kBCMLab && source.IsSameLab(static_cast<const BCMLabColorSpace&>(target))) ||
      (type == kBCMProfileLab &&
       source.IsSameLab(BCMLabColorSpace::FromProfileBased(static_cast<const BCMCIEColorSpace&>(target))))) {
    return Step(new BCMIdentityConverter);
  }
  auto* chain = new BCMConverterChain;
  chain->Append(Step(new BCMLabToXYZ(source)));
  return Finish(chain, target);
}

BCMConverterRef CreateBuiltInConversion(const BCMColorRequest& request) {
  const BCMColorSpace* source = request.mSource.GetColorSpace();
  const BCMColorSpace* target = request.mDestination.GetColorSpace();
  if (source == nullptr || target == nullptr) return BCMConverterRef();
  // The kind decides the static casts below, so GetType must match the concrete class. Profile
  // kinds take the path of their device family.
  switch (source->GetType()) {
    case kBCMDeviceGray:
    case kBCMProfileGray:
      return BuildFromDeviceGray(*target);
    case kBCMDeviceRGB:
    case kBCMProfileRGB:
      return BuildFromDeviceRGB(*target);
    case kBCMDeviceCMYK:
    case kBCMProfileCMYK:
      return BuildFromDeviceCMYK(*target);
    case kBCMCalGray:
      return BuildFromCalGray(static_cast<const BCMCalGrayColorSpace&>(*source), *target);
    case kBCMCalRGB:
      return BuildFromCalRGB(static_cast<const BCMCalRGBColorSpace&>(*source), *target);
    case kBCMLab:
      return BuildFromLab(static_cast<const BCMLabColorSpace&>(*source), *target);
    case kBCMProfileLab:
      // With the source turned into a BCMLabColorSpace, BuildFromLab needs no case of its own for
      // a profile-based one.
      return BuildFromLab(BCMLabColorSpace::FromProfileBased(static_cast<const BCMCIEColorSpace&>(*source)), *target);
    default:
      return BCMConverterRef();
  }
}
