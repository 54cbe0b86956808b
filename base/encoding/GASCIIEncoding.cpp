/*
 * Maps a run of bytes to themselves, then has Finish derive the lookups.
 */
#include "base/encoding/GASCIIEncoding.h"

GASCIIEncoding::GASCIIEncoding() : G8BitEncoding("ASCIIEncoding", nullptr) {
  for (int b = 0x07; b <= 0x7F; ++b) SetEntry(static_cast<unsigned char>(b), static_cast<char16_t>(b));
  Finish(nullptr, nullptr, 0);
}
