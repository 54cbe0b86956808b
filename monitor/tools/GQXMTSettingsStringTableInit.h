#pragma once

#include "base/locale/GBuiltInString.h"

// The texts of the preferences tool and of hot folder editing ("enUS", WinAnsiEncoding),
// registered by MonitorToolsInit beside the tools' own table.
extern const GBuiltInString GQXMTSettingsStringTableInit[];
extern const int GQXMTSettingsStringTableInitCount;
