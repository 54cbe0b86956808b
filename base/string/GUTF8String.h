#pragma once

#include <string>

#include "base/string/GString.h"

// The UTF-8 bytes of a text, for the calls that take std::string (system calls, file names,
// settings files, libraries). Kept apart from GString.h, which most files include and which stays
// free of <string>.
inline std::string GUTF8String(const GString& text) {
  const GBuffer bytes = text.ToUTF8();
  return bytes.Length() == 0 ? std::string() : std::string(bytes.Data(), static_cast<size_t>(bytes.Length()));
}
