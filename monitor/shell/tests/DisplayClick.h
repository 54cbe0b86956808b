#pragma once

#include <vector>

// Input to and properties of a window on the test display, through X directly: apart from the
// tests' sources, whose test macros clash with X's.

// A click of the first mouse button at a point of the window (window coordinates), made through
// the X test extension as a user's mouse makes it.
void ClickOnDisplay(unsigned long window, int x, int y);
// The widths of the icons the window offers the window manager (_NET_WM_ICON), in its order.
std::vector<int> WindowIconSizes(unsigned long window);
