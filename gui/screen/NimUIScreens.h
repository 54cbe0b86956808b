#pragma once

#include <cstdint>

#include "gui/core/NimUIGeometry.h"

// The rectangles windows are placed against. Selectors: -2 the union of all monitors; -1 the
// primary monitor; -3 the monitor under the active window, or under the cursor without one; 0 or
// more that monitor. With one monitor the screen is its whole size and the work area the screen
// without task bars, whatever the selector; with several both are the monitor's rectangle.
namespace NimUIScreens {
NimUIRect GetScreenRect(int32_t selector);
NimUIRect GetWorkArea(int32_t selector);
}  // namespace NimUIScreens
