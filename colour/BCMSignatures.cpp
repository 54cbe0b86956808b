/*
 * Maps ICC colour-space signatures to the engine's codes and codes to channel counts; an unlisted
 * signature becomes kBCMCodeOther, with 0 channels.
 */
#include "colour/BCMSignatures.h"

int BCMColorSpaceCode(uint32_t signature) {
  switch (signature) {
    case kBCMSpaceXYZ: return kBCMCodeXYZ;
    case kBCMSpaceLab: return kBCMCodeLab;
    case kBCMSpaceRGB: return kBCMCodeRGB;
    case kBCMSpaceGray: return kBCMCodeGray;
    case kBCMSpaceCMYK: return kBCMCodeCMYK;
    case BCMSignature("3CLR"): return kBCMCode3CLR;
    case BCMSignature("5CLR"): return kBCMCode5CLR;
    case BCMSignature("4CLR"): return kBCMCode4CLR;
    case BCMSignature("6CLR"): return kBCMCode6CLR;
    case BCMSignature("7CLR"): return kBCMCode7CLR;
    case BCMSignature("8CLR"): return kBCMCode8CLR;
    default: return kBCMCodeOther;
  }
}

int BCMChannelsOfCode(int code) {
  // Indexed by code: 5CLR is 6 and 4CLR is 7, so 5 stands before 4.
  static const int kChannels[] = {3, 3, 3, 1, 4, 3, 5, 4, 6, 7, 8, 0};
  return code >= 0 && code <= kBCMCodeOther ? kChannels[code] : 0;
}
