#pragma once

#include <string>

#include "base/string/GString.h"

// The UTF-8 bytes of a string, for comparing with literals in tests.
inline std::string Utf8(const GString& s) {
  GBuffer b = s.ToUTF8();
  return std::string(b.Data() ? b.Data() : "", b.Length());
}
