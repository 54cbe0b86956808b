#pragma once

#include "base/locale/GBuiltInString.h"

// The English texts of the Help menu's alerts and of the quick-start offer ("enUS",
// WinAnsiEncoding), registered by GQXMURegisterHelpTexts.
extern const GBuiltInString GQXMUHelpStringTableInit[];
extern const int GQXMUHelpStringTableInitCount;

// Registers the table; a second call changes nothing (the first text of an id wins).
void GQXMURegisterHelpTexts();
