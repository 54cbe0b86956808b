/*
 * Maps the profile kinds onto the device families to find the component count: kind 11 becomes 11
 * - 10 + 2 = 3, which is RGB with three components.
 */
#include "colour/BCMDeviceColorSpace.h"

BCMDeviceColorSpace::BCMDeviceColorSpace(int type, BCMICCProfile* profile) : mType(type), mProfile(profile) {
  const int family = type >= kBCMProfileGray ? type - kBCMProfileGray + kBCMDeviceGray : type;
  SetRanges(family == kBCMDeviceGray ? 1 : family == kBCMDeviceRGB ? 3 : 4, 0, 1);
}
