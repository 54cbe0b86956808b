#pragma once

#include <string>

#include "base/string/GString.h"
#include "base/string/GUTF8String.h"

// The UTF-8 bytes of a string, for comparing with literals in tests.
inline std::string Utf8(const GString& s) { return GUTF8String(s); }
