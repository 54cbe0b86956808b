#include "gui/screen/NimUIScreens.h"

#include <algorithm>
#include <memory>

#include "gui/core/NimUIApplication.h"
#include "gui/core/NimUIImpFactory.h"
#include "gui/screen/NimUIScreenImp.h"
#include "gui/window/NimUIWindow.h"

namespace NimUIScreens {
namespace {
bool Intersects(const NimUIRect& a, const NimUIRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The monitor number a selector names; -1 when none does.
int32_t MonitorOf(const NimUIScreenImp& screens, int32_t selector, bool primaryByOrigin) {
  const int32_t count = screens.CountMonitors();
  auto firstIntersecting = [&](const NimUIRect& probe) {
    for (int32_t index = 0; index < count; ++index) {
      if (Intersects(screens.GetMonitorRect(index), probe)) return index;
    }
    return -1;
  };
  if (selector >= 0) return selector < count ? selector : -1;
  if (selector == -1) return primaryByOrigin ? firstIntersecting(NimUIRect{0, 0, 1, 1}) : 0;
  NimUIRect probe;
  NimUIApplication* application = NimUIApplication::Get();
  NimUIWindow* active = application != nullptr ? application->GetActiveWindow() : nullptr;
  if (active != nullptr) {
    probe = active->GetFrameRect();
  } else {
    const NimUIPoint cursor = screens.GetCursorPosition();
    const auto v = static_cast<int32_t>(cursor.v);
    const auto h = static_cast<int32_t>(cursor.h);
    probe = NimUIRect{v, h, v + 1, h + 1};
  }
  const int32_t found = firstIntersecting(probe);
  return found >= 0 ? found : 0;
}

NimUIRect UnionOfMonitors(const NimUIScreenImp& screens) {
  NimUIRect all;
  for (int32_t index = 0; index < screens.CountMonitors(); ++index) {
    const NimUIRect monitor = screens.GetMonitorRect(index);
    if (index == 0) {
      all = monitor;
      continue;
    }
    all.top = std::min(all.top, monitor.top);
    all.left = std::min(all.left, monitor.left);
    all.bottom = std::max(all.bottom, monitor.bottom);
    all.right = std::max(all.right, monitor.right);
  }
  return all;
}

NimUIRect Lookup(int32_t selector, bool workArea) {
  std::unique_ptr<NimUIScreenImp> screens(NimUIImpFactory::Get()->CreateScreenImp());
  if (screens->CountMonitors() <= 1) return workArea ? screens->GetSystemWorkArea() : screens->GetScreenSize();
  if (selector == -2) return UnionOfMonitors(*screens);
  const int32_t monitor = MonitorOf(*screens, selector, workArea);
  return monitor >= 0 ? screens->GetMonitorRect(monitor) : NimUIRect{};
}
}  // namespace

NimUIRect GetScreenRect(int32_t selector) { return Lookup(selector, false); }

NimUIRect GetWorkArea(int32_t selector) { return Lookup(selector, true); }
}  // namespace NimUIScreens
