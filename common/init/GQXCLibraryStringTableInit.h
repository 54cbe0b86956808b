#pragma once

#include "base/locale/GBuiltInString.h"

// The texts of the PDF library's result codes, message 10000000 + code ("enUS", WinAnsiEncoding).
// They live in the common layer because the logger and the monitor render the events that library
// processing sends, and neither needs the library itself to do so. Registered by GQXCInitCommonLayer.
extern const GBuiltInString GQXCLibraryStringTableInit[];
extern const int GQXCLibraryStringTableInitCount;
