#pragma once

#include "base/locale/GBuiltInString.h"

// The about-box module's built-in English texts ("enUS", WinAnsiEncoding): the about box, the
// splash screen, the update check and the personal information tabs, with the maker's contact and credit texts; and the
// one "Neutral" text. Registered by the first GabStartup.
extern const GBuiltInString GabStringTableInit[];
extern const int GabStringTableInitCount;
extern const GBuiltInString GabNeutralStringTableInit[];
extern const int GabNeutralStringTableInitCount;
