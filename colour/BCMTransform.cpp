/*
 * Packs doubles into 16-bit words and back; both directions share Scale and Offset, so unpacking
 * undoes packing up to rounding and clamping.
 */
#include "colour/BCMTransform.h"

#include "colour/BCMSignatures.h"

namespace {

double Scale(int code, int component) {
  if (code == kBCMCodeLab) return component == 0 ? 655.35 : 257.0;
  if (code == kBCMCodeXYZ) return 32768.0;
  return 65535.0;
}

double Offset(int code, int component) { return code == kBCMCodeLab && component != 0 ? 128.0 : 0.0; }

}  // namespace

uint16_t BCMPackWord(int code, int component, double value) {
  double scaled = (value + Offset(code, component)) * Scale(code, component) + 0.5;
  // Negated so that NaN, which fails every ordered comparison, becomes 0 before the cast.
  if (!(scaled >= 0)) scaled = 0;
  if (scaled > 65535) scaled = 65535;
  return static_cast<uint16_t>(scaled);
}

double BCMUnpackWord(int code, int component, uint16_t word) {
  return word / Scale(code, component) - Offset(code, component);
}
