#pragma once

#include "base/locale/GBuiltInString.h"

// The built-in English texts of the hot folder editor ("enUS", WinAnsiEncoding).
extern const GBuiltInString GQXMUEditorStringTableInit[];
extern const int GQXMUEditorStringTableInitCount;
