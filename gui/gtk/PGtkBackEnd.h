#pragma once

// The GTK 3 back end of the GUI framework. The desktop program installs it once at start-up,
// before it builds its application object; nothing of GTK shows through this header.
namespace PGtkBackEnd {
// Opens the display and installs the back end's imp factories. False (and nothing installed) when
// no display can be opened.
bool Install();
// Uninstalls the factories and the framework's singletons that hold imps of this back end.
void Uninstall();
// Handles what GTK and the posted-event queue have pending now, without waiting; rethrows what a
// handler threw meanwhile.
void Flush();
}  // namespace PGtkBackEnd
