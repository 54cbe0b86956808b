/*
 * Names a code page twice: once as the encoding's own name, and once as the charset name that the
 * conversions pass to iconv. Numbers without a fixed name or an ISO-8859 part fall back to "CP"
 * and the number.
 */
#include "base/encoding/GCodePageEncoding.h"

#include <cstdio>

GCodePageEncoding::GCodePageEncoding(int codePage) : mCodePage(codePage) {
  char name[64];
  std::snprintf(name, sizeof name, "WinPlatformEncoding_CodePage%d", codePage);
  mName = name;
}

void GCodePageEncoding::NormalizeText(GBuffer&) const {}

void GCodePageEncoding::CharsetName(int codePage, char* name, int size) {
  const char* fixed = nullptr;
  switch (codePage) {
    case 65001: fixed = "UTF-8"; break;
    case 65000: fixed = "UTF-7"; break;
    case 1200: fixed = "UTF-16LE"; break;
    case 1201: fixed = "UTF-16BE"; break;
    case 20127: fixed = "ASCII"; break;
    case 10000: fixed = "MACINTOSH"; break;
    case 20866: fixed = "KOI8-R"; break;
    case 21866: fixed = "KOI8-U"; break;
    case 51932: fixed = "EUC-JP"; break;
    case 51949: fixed = "EUC-KR"; break;
    case 54936: fixed = "GB18030"; break;
    case 50220: fixed = "ISO-2022-JP"; break;
    default: break;
  }
  if (fixed != nullptr) {
    std::snprintf(name, size, "%s", fixed);
  } else if (codePage >= 28591 && codePage <= 28606) {
    // 28591 gives ISO-8859-1 and 28606 gives ISO-8859-16.
    std::snprintf(name, size, "ISO-8859-%d", codePage - 28590);
  } else {
    // 1252 becomes "CP1252". An unknown number is not noticed here but when a conversion tries to
    // open the charset.
    std::snprintf(name, size, "CP%d", codePage);
  }
}
