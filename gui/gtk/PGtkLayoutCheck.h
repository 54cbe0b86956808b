#pragma once

#include <gtk/gtk.h>

#include <string>
#include <vector>

// What a user would find wrong with the layout of a shown window, read from its widget tree: a
// control given less room than its minimum size, two sibling controls on top of each other, a
// text that does not show whole, a control that reaches outside its container or a window
// outside the screen's work area, a control a user can reach that Tab passes by or that has no
// name for assistive technologies. Each finding is one line naming the window's title, the kind
// of fault and the widget (its type, its text and its rectangle).
namespace PGtkLayoutCheck {
std::vector<std::string> Check(GtkWindow* window);
// The findings of every shown top-level window.
std::vector<std::string> CheckShownWindows();

// With QX_LAYOUT_CHECK naming a file, the program answers check requests: a request is a line
// "<number> <label>" written to "<file>.request"; the program then appends the findings of its
// shown windows to the file, each as "<number>\t<finding>", and "<number>\tdone" after them. The
// road tests of the desktop program use it to check every window they open on the built
// program itself. Nothing happens without the variable.
void StartFromEnvironment();
void Stop();
}  // namespace PGtkLayoutCheck
