#pragma once

#include <cstdint>

class GPathName;

// The data colour space of an ICC profile file, read from its 128-byte header once, when the
// object is made. A file that is no profile (too short, or of an unknown space) has the code 0.
class GCICCProfileHeader {
 public:
  enum ColorSpace : int32_t { kUnknown = 0, kGray = 2, kRGB = 3, kCMYK = 4, kLab = 8, kXYZ = 15 };

  // Raises the stream's GException when the file cannot be opened or read.
  explicit GCICCProfileHeader(const GPathName& profile);

  int32_t GetColorSpace() const { return mColorSpace; }
  bool IsValid() const { return mColorSpace != kUnknown; }

  // The code of a big-endian colour-space signature ("GRAY", "RGB ", "CMYK", "Lab ", "XYZ ").
  static int32_t ColorSpaceOfSignature(uint32_t signature);

 private:
  int32_t mColorSpace;
};
