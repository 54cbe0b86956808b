#pragma once

#include <cstdint>
#include <vector>

#include "gui/core/NimUIGeometry.h"
#include "gui/screen/NimUIScreenImp.h"

// The rectangles windows are placed against. Selectors: -2 the union of all monitors; -1 the
// primary monitor (monitor 0 for the screen, the one over the point (0, 0) for the work area); -3
// the monitor under the active window, or under the cursor without one, monitor 0 when none is;
// 0 or more that monitor (an empty rectangle beyond the last). With one monitor the screen is its
// whole size placed at (0, 0) and the work area its work area, whatever the selector; with
// several both answer monitor rectangles, task bars included.
namespace NimUIScreens {
NimUIRect GetScreenRect(int32_t selector);
NimUIRect GetWorkArea(int32_t selector);

// The rule itself, over a list of monitors: the active window's frame (null without one) and the
// cursor decide selector -3.
NimUIRect SelectRect(const std::vector<NimUIMonitor>& monitors, int32_t selector, bool workArea,
                     const NimUIRect* activeFrame, const NimUIPoint& cursor);
}  // namespace NimUIScreens
