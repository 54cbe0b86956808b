#pragma once

#include "base/locale/GBuiltInString.h"

// The monitor tools' texts ("enUS", WinAnsiEncoding), registered by MonitorToolsInit.
extern const GBuiltInString GQXMTStringTableInit[];
extern const int GQXMTStringTableInitCount;
