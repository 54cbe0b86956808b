#pragma once

#include <cairo.h>

#include <string>
#include <vector>

// The test display as another program's windows show on it: a test that runs a real program on
// the display finds that program's top-level windows by title, answers them as a window manager
// would, and reads back what they show. Works through an X connection of its own, so the test
// process needs no GTK of its own.
namespace PGtkTestScreen {
// The titles of the top-level windows that are mapped on the display.
std::vector<std::string> ShownTitles();
// The X id of a mapped top-level window with this title (or, with the prefix flag, one whose
// title begins with it); 0 when none shows.
unsigned long FindShown(const std::string& title, bool prefix = false);
// Asks the window to close as a window manager's close button does (WM_DELETE_WINDOW).
bool AskToClose(unsigned long window);
// A copy of what the display shows of the window (owned by the caller); null when it does not
// show.
cairo_surface_t* Grab(unsigned long window);
}  // namespace PGtkTestScreen
