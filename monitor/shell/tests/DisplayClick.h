#pragma once

// A click of the first mouse button at a point of a window on the test display (window
// coordinates), made through the X test extension as a user's mouse makes it. Apart from the
// tests' sources, whose test macros clash with X's.
void ClickOnDisplay(unsigned long window, int x, int y);

#include <vector>

// The widths of the icons the window offers the window manager (_NET_WM_ICON), in its order.
std::vector<int> WindowIconSizes(unsigned long window);
