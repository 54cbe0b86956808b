/*
 * Turns a selector into a rectangle to place windows against. Lookup gathers the monitors, the
 * active window's frame and the cursor, and SelectRect decides from these arguments alone, so it
 * can be called with a made-up list.
 */
#include "gui/screen/NimUIScreens.h"

#include <algorithm>
#include <memory>

#include "gui/core/NimUIApplication.h"
#include "gui/core/NimUIImpFactory.h"
#include "gui/window/NimUIWindow.h"

namespace NimUIScreens {
namespace {
// Right and bottom edges are exclusive, so monitors that merely touch do not intersect.
bool Intersects(const NimUIRect& a, const NimUIRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

int32_t FirstIntersecting(const std::vector<NimUIMonitor>& monitors, const NimUIRect& probe) {
  for (size_t index = 0; index < monitors.size(); ++index) {
    if (Intersects(monitors[index].rect, probe)) return static_cast<int32_t>(index);
  }
  return -1;
}

// Starts from the first monitor, so the list must not be empty.
NimUIRect UnionOf(const std::vector<NimUIMonitor>& monitors) {
  NimUIRect all = monitors.front().rect;
  for (const NimUIMonitor& monitor : monitors) {
    all.top = std::min(all.top, monitor.rect.top);
    all.left = std::min(all.left, monitor.rect.left);
    all.bottom = std::max(all.bottom, monitor.rect.bottom);
    all.right = std::max(all.right, monitor.rect.right);
  }
  return all;
}

NimUIRect Lookup(int32_t selector, bool workArea) {
  std::unique_ptr<NimUIScreenImp> screens(NimUIImpFactory::Get()->CreateScreenImp());
  NimUIApplication* application = NimUIApplication::Get();
  NimUIWindow* active = application != nullptr ? application->GetActiveWindow() : nullptr;
  const NimUIRect activeFrame = active != nullptr ? active->GetFrameRect() : NimUIRect{};
  return SelectRect(screens->GetMonitors(), selector, workArea, active != nullptr ? &activeFrame : nullptr,
                    screens->GetCursorPosition());
}
}  // namespace

NimUIRect SelectRect(const std::vector<NimUIMonitor>& monitors, int32_t selector, bool workArea,
                     const NimUIRect* activeFrame, const NimUIPoint& cursor) {
  if (monitors.empty()) return NimUIRect{};
  if (monitors.size() == 1) {
    const NimUIMonitor& only = monitors.front();
    return workArea ? only.workArea : NimUIRect{0, 0, only.rect.Height(), only.rect.Width()};
  }
  if (selector == -2) return UnionOf(monitors);
  int32_t monitor = -1;
  if (selector >= 0) {
    monitor = static_cast<size_t>(selector) < monitors.size() ? selector : -1;
  } else if (selector == -1) {
    monitor = workArea ? FirstIntersecting(monitors, NimUIRect{0, 0, 1, 1}) : 0;
  } else {
    NimUIRect probe;
    if (activeFrame != nullptr) {
      probe = *activeFrame;
    } else {
      const auto v = static_cast<int32_t>(cursor.v);
      const auto h = static_cast<int32_t>(cursor.h);
      // One pixel wide and high, so that a cursor on a monitor's left or top edge hits it: h 1920
      // matches a monitor from 1920 to 3840 and not its neighbour ending at 1920.
      probe = NimUIRect{v, h, v + 1, h + 1};
    }
    // No hit is -1 and becomes monitor 0. The work area of selector -1 has no such fallback and
    // answers an empty rectangle.
    monitor = std::max(0, FirstIntersecting(monitors, probe));
  }
  return monitor >= 0 ? monitors[static_cast<size_t>(monitor)].rect : NimUIRect{};
}

NimUIRect GetScreenRect(int32_t selector) { return Lookup(selector, false); }

NimUIRect GetWorkArea(int32_t selector) { return Lookup(selector, true); }
}  // namespace NimUIScreens
