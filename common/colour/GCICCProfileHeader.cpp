/*
 * Reads the first 128 bytes of a profile file and turns the signature at bytes 16 to 19 into a
 * colour-space code. The constructor starts from kUnknown and replaces it only once the whole
 * header has been read, so a short file keeps that code. ColorSpaceOfSignature does the mapping
 * and needs no file.
 */
#include "common/colour/GCICCProfileHeader.h"

#include "base/path/GPathName.h"
#include "base/stream/GFileInputStream.h"
#include "base/string/GBuffer.h"

namespace {
constexpr int kHeaderBytes = 128;
constexpr int kColorSpaceOffset = 16;

// Packs four characters with the first in the highest byte, as the constructor packs the file's
// bytes: "GRAY" is 0x47524159. The array size counts the closing null, so a text of another length
// does not compile.
constexpr uint32_t Signature(const char (&text)[5]) {
  return (uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16) | (uint32_t(uint8_t(text[2])) << 8) |
         uint32_t(uint8_t(text[3]));
}
}  // namespace

GCICCProfileHeader::GCICCProfileHeader(const GPathName& profile) : mColorSpace(kUnknown) {
  GFileInputStream in(profile);
  GBuffer header;
  // One Read may give fewer bytes than asked for, so the loop adds chunks until it has 128 or a
  // read gives none.
  GBuffer chunk;
  while (header.Length() < kHeaderBytes && in.Read(chunk, kHeaderBytes - header.Length()) > 0) header += chunk;
  if (header.Length() < kHeaderBytes) return;
  uint32_t signature = 0;
  for (int i = 0; i < 4; ++i) signature = (signature << 8) | header.ByteAt(kColorSpaceOffset + i);
  mColorSpace = ColorSpaceOfSignature(signature);
}

int32_t GCICCProfileHeader::ColorSpaceOfSignature(uint32_t signature) {
  switch (signature) {
    case Signature("GRAY"):
      return kGray;
    case Signature("RGB "):
      return kRGB;
    case Signature("CMYK"):
      return kCMYK;
    case Signature("Lab "):
      return kLab;
    case Signature("XYZ "):
      return kXYZ;
    default:
      return kUnknown;
  }
}
