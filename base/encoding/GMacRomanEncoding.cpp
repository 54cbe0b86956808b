/*
 * Builds the encoding from the Mac OS Roman table by unmapping fifteen bytes and setting 0xDB to
 * the currency sign U+00A4, then calls Finish.
 */
#include "base/encoding/GMacRomanEncoding.h"

#include "base/encoding/GEncodingData.h"

namespace {
const unsigned char kUnmapped[] = {0xAD, 0xB0, 0xB2, 0xB3, 0xB6, 0xB7, 0xB8, 0xB9,
                                   0xBA, 0xBD, 0xC3, 0xC5, 0xC6, 0xD7, 0xF0};
}  // namespace

GMacRomanEncoding::GMacRomanEncoding() : G8BitEncoding("MacRomanEncoding", kGMacOSRomanTable) {
  for (unsigned char b : kUnmapped) Unmap(b);
  SetEntry(0xDB, 0x00A4);
  Finish(nullptr, nullptr, 0);
}
