#pragma once

#include <string>

// The X display the GTK tests run on. Without a DISPLAY in the environment the test program
// starts a private Xvfb server of its own (found through -displayfd, reachable only with a fresh
// cookie in a private authority file), points DISPLAY and XAUTHORITY at it and ends it when the
// program ends; the kernel ends it with the program, so a crashed test leaves nothing running.
// Settings, caches and recently used files go to a private folder of the program's, removed at
// its end.
namespace PGtkTestDisplay {
// Once per program: the display is ready for gtk_init (true), or could not be had. A private
// server that ended since (its last client went) is started afresh.
bool Ensure();
// A private server whose screen has this size (1280 x 1024 unless set), even where DISPLAY names
// another: a test that judges windows against the screen knows the screen. A private server of
// another size already running is started afresh.
void UseScreenSize(int width, int height);
// A desktop panel along the screen's top edge, this many of the screen's pixels high (0: none):
// the private server's screen tells the work area below it as a window manager does
// (_NET_WORKAREA), so that windows are judged against a work area smaller than the screen. Holds
// for the private servers started from now on, and for the one running.
void UsePanel(int height);
// A real window manager (openbox) on the private server, which decorates every window with a
// title bar and borders and tells their size (_NET_FRAME_EXTENTS), as a user's desktop does; the
// panel is then a dock window whose strut the manager leaves out of the work area. Holds for the
// private servers started from now on, and for the one running; false when the manager did not
// come up.
bool UseWindowManager(bool use);
// The reason the display could not be had.
const std::string& GetError();
// Ends the private server, when one was started.
void Shutdown();
}  // namespace PGtkTestDisplay
