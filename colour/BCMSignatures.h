#pragma once

#include <cstdint>

// Four-character codes of ICC profiles, the first character in the most significant byte.
constexpr uint32_t BCMSignature(const char (&text)[5]) {
  return (uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16) | (uint32_t(uint8_t(text[2])) << 8) |
         uint32_t(uint8_t(text[3]));
}

constexpr uint32_t kBCMClassAbstract = BCMSignature("abst");
constexpr uint32_t kBCMClassLink = BCMSignature("link");
constexpr uint32_t kBCMClassMonitor = BCMSignature("mntr");
constexpr uint32_t kBCMClassColorSpace = BCMSignature("spac");
constexpr uint32_t kBCMClassNamed = BCMSignature("nmcl");
constexpr uint32_t kBCMClassPrinter = BCMSignature("prtr");
constexpr uint32_t kBCMClassScanner = BCMSignature("scnr");

constexpr uint32_t kBCMSpaceXYZ = BCMSignature("XYZ ");
constexpr uint32_t kBCMSpaceLab = BCMSignature("Lab ");
constexpr uint32_t kBCMSpaceRGB = BCMSignature("RGB ");
constexpr uint32_t kBCMSpaceGray = BCMSignature("GRAY");
constexpr uint32_t kBCMSpaceCMYK = BCMSignature("CMYK");

constexpr uint32_t kBCMTagDescription = BCMSignature("desc");
constexpr uint32_t kBCMTagColorantTable = BCMSignature("clrt");
constexpr uint32_t kBCMTagColorantTableOut = BCMSignature("clot");
constexpr uint32_t kBCMTypeMultiLocalized = BCMSignature("mluc");

constexpr uint32_t kBCMWindowsCMM = BCMSignature("Win ");
constexpr uint32_t kBCMAdobeCMM = BCMSignature("ADBE");

// Colour-space codes of engine profile handles and transforms.
enum BCMEngineColorSpace {
  kBCMCodeXYZ = 0,
  kBCMCodeLab = 1,
  kBCMCodeRGB = 2,
  kBCMCodeGray = 3,
  kBCMCodeCMYK = 4,
  kBCMCode3CLR = 5,
  kBCMCode5CLR = 6,
  kBCMCode4CLR = 7,
  kBCMCode6CLR = 8,
  kBCMCode7CLR = 9,
  kBCMCode8CLR = 10,
  kBCMCodeOther = 11,
};

// The code of a colour-space signature and the channels of a code.
int BCMColorSpaceCode(uint32_t signature);
int BCMChannelsOfCode(int code);
// Rendering intents reported by handles: 0 to 3 as they are, anything else 5.
inline int BCMReportedIntent(uint32_t intent) { return intent <= 3 ? static_cast<int>(intent) : 5; }
