#pragma once

#include "base/locale/GBuiltInString.h"

// The texts of the monitor's shell: menus, the watchdog dialogs and the start-up alerts ("enUS",
// WinAnsiEncoding), registered when the monitor starts its basics.
extern const GBuiltInString GQXMUStringTableInit[];
extern const int GQXMUStringTableInitCount;

// Registers the table (again after a restart of the base library; registering twice is harmless).
void GQXMURegisterStringTable();
