/*
 * Clicks on a window and reads its icon widths, each call over a display connection of its own.
 * When no display opens, the click does nothing and the list of widths is empty.
 */
#include "DisplayClick.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>

void ClickOnDisplay(unsigned long window, int x, int y) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return;
  int rootX = 0;
  int rootY = 0;
  Window child = 0;
  // The test extension moves the pointer in root window coordinates, so the window's point is
  // translated first.
  XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
  XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
  XCloseDisplay(display);
}

std::vector<int> WindowIconSizes(unsigned long window) {
  std::vector<int> sizes;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return sizes;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
  if (XGetWindowProperty(display, window, icon, 0, 1 << 22, False, XA_CARDINAL, &type, &format, &count, &left, &data) ==
          Success &&
      data != nullptr && format == 32) {
    // Width, height, then width * height pixels, for each icon; 32-bit items come as longs.
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    // A 16 by 16 icon takes 2 + 256 = 258 items, so the next one starts at 258. The bound makes
    // sure both size items exist before they are read.
    for (unsigned long at = 0; at + 2 <= count;) {
      const unsigned long width = items[at];
      const unsigned long height = items[at + 1];
      sizes.push_back(static_cast<int>(width));
      at += 2 + width * height;
    }
  }
  if (data != nullptr) XFree(data);
  XCloseDisplay(display);
  return sizes;
}
