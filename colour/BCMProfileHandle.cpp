/*
 * Derives channel counts and built-in colorant names from colour-space codes.
 */
#include "colour/BCMProfileHandle.h"

#include "colour/BCMSignatures.h"

int BCMProfileHandle::GetChannels() const { return BCMChannelsOfCode(GetInputColorSpace()); }
int BCMProfileHandle::GetOutputChannels() const { return BCMChannelsOfCode(GetOutputColorSpace()); }

// Code 4 with index 3 gives "Black"; code 3 with index 1 gives null but still true; code 5 gives
// false and null.
bool BCMBuiltInColorantName(int code, int index, const char*& name) {
  static const char* const kNames[5][4] = {
      {"X", "Y", "Z", nullptr},
      {"L", "a", "b", nullptr},
      {"Red", "Green", "Blue", nullptr},
      {"Gray", nullptr, nullptr, nullptr},
      {"Cyan", "Magenta", "Yellow", "Black"},
  };
  name = nullptr;
  if (code < 0 || code > 4) return false;
  if (index >= 0 && index < 4) name = kNames[code][index];
  return true;
}
