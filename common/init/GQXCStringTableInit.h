#pragma once

#include "base/locale/GBuiltInString.h"

// The common layer's messages ("enUS", WinAnsiEncoding), registered by GQXCInitCommonLayer.
extern const GBuiltInString GQXCStringTableInit[];
extern const int GQXCStringTableInitCount;
