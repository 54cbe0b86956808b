#pragma once

#include <cstdint>
#include <functional>

// How the editor's pages reach the preferences window: the monitor's start-up installs the
// preferences manager's OpenPreferences here, so that the editor does not depend on the window
// that shows the preferences. Pages: 5 font folders, 8 e-mail, 9 personal information.
void GQXMUSetPreferencesOpener(std::function<void(int32_t)> opener);
// Opens the preferences window on the page; nothing while no opener is installed.
void GQXMUOpenPreferences(int32_t page);
