#pragma once

#include "base/locale/GBuiltInString.h"

// The widget layer's built-in English texts ("enUS", WinAnsiEncoding), registered by the first
// GauStartup.
extern const GBuiltInString GauStringTableInit[];
extern const int GauStringTableInitCount;
