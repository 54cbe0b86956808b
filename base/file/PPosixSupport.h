#pragma once

#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"

// What the platform bodies hand to the system for a path: its long native form in UTF-8, the
// encoding of file names here. CStr() of the result is the terminated text.
inline GBuffer PPosixNativeBytes(const GPathName& path) { return path.GetLongNativePath().ToUTF8(); }
