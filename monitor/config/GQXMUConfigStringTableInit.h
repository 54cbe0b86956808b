#pragma once

#include <cstdint>
#include <string>

#include "base/locale/GBuiltInString.h"

// The configuration windows' built-in English texts ("enUS", WinAnsiEncoding): the settings lock,
// the preferences window with its pages and the import wizard.
extern const GBuiltInString GQXMUConfigStringTableInit[];
extern const int GQXMUConfigStringTableInitCount;

// Registers the texts; the windows call it as they are built, so that they never show an empty
// text whoever started the program.
void GQXMURegisterConfigStrings();
// The text of the string id in the current language, after GQXMURegisterConfigStrings.
std::u16string GQXMUText(int32_t stringID);
