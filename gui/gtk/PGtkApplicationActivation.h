#pragma once

// Whether the program is the active one on the desktop, told to the application as its 'acta'
// and 'daca' events: the program is active while one of its windows is. GTK reports the
// activation window by window, passing from one window of the program to another through a
// moment where none is active; the state is judged once those changes have settled, so that a
// switch between the program's own windows tells the application nothing.
namespace PGtkApplicationActivation {
void Install();
// Forgets the state (the next application starts inactive) and stops watching.
void Uninstall();
}  // namespace PGtkApplicationActivation
