#pragma once

#include "base/locale/GBuiltInString.h"

// The base library's exception messages ("enUS", WinAnsiEncoding), registered at library start-up.
extern const GBuiltInString GStringTableInit[];
extern const int GStringTableInitCount;
