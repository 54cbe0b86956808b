/*
 * Asks GDK afresh on each call and keeps nothing. Without a default display the monitor list is
 * empty, and without a display, seat or pointer the cursor is given as a default point. Results
 * put the vertical coordinate first, where GDK puts x first.
 */
#include "gui/gtk/PGtkScreenImp.h"

#include <gtk/gtk.h>

namespace {
// An area at x 1920, y 0 of 1280 by 1024 becomes top 0, left 1920, bottom 1024, right 3200.
NimUIRect RectOf(const GdkRectangle& area) {
  return NimUIRect{area.y, area.x, area.y + area.height, area.x + area.width};
}
}  // namespace

std::vector<NimUIMonitor> PGtkScreenImp::GetMonitors() const {
  std::vector<NimUIMonitor> monitors;
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return monitors;
  const int count = gdk_display_get_n_monitors(display);
  for (int i = 0; i < count; ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    GdkRectangle geometry;
    GdkRectangle workArea;
    gdk_monitor_get_geometry(monitor, &geometry);
    gdk_monitor_get_workarea(monitor, &workArea);
    monitors.push_back(NimUIMonitor{RectOf(geometry), RectOf(workArea)});
  }
  return monitors;
}

NimUIPoint PGtkScreenImp::GetCursorPosition() const {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return NimUIPoint{};
  GdkSeat* seat = gdk_display_get_default_seat(display);
  GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
  if (pointer == nullptr) return NimUIPoint{};
  int x = 0;
  int y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  return NimUIPoint{static_cast<double>(y), static_cast<double>(x)};
}
