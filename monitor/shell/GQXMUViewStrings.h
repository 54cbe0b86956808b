#pragma once

#include "base/locale/GBuiltInString.h"

// The texts of the main views and the statistics window ("enUS", WinAnsiEncoding).
extern const GBuiltInString GQXMUViewStringTableInit[];
extern const int GQXMUViewStringTableInitCount;

// Registers the table once per string-table life: every view calls it when built, so a view
// never shows an empty label because the start-up order changed.
void GQXMURegisterViewStrings();
