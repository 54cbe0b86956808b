#include "MonitorInput.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "gui/gtk/testing/PGtkTestScreen.h"
#include "gui/gtk/testing/PGtkTestXConnection.h"

namespace MonitorInput {
namespace {
using Connection = PGtkTestXConnection;

bool RootPoint(Display* display, unsigned long window, int x, int y, int& rootX, int& rootY) {
  Window child = 0;
  return XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child) != 0;
}

void PressKeysym(Display* display, KeySym keysym, bool press) {
  const KeyCode code = XKeysymToKeycode(display, keysym);
  if (code == 0) return;
  XTestFakeKeyEvent(display, code, press ? True : False, CurrentTime);
}

// Returns once the server has taken the pointer to the point, and so all pointer input given
// before: the place it reports is that of the last motion it took, and it takes the pointer's
// input in order. A generous bound only keeps a stalled server from holding the test forever.
void WaitForPointerAt(Display* display, int rootX, int rootY) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    Window root = 0;
    Window child = 0;
    int x = -1;
    int y = -1;
    int windowX = 0;
    int windowY = 0;
    unsigned int mask = 0;
    if (XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &windowX, &windowY, &mask) != 0 &&
        x == rootX && y == rootY) {
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

KeySym ModifierKeysym(const std::string& name) {
  if (name == "ctrl") return XK_Control_L;
  if (name == "alt") return XK_Alt_L;
  if (name == "shift") return XK_Shift_L;
  return NoSymbol;
}
}  // namespace

unsigned long ScreenWindow() {
  Connection connection;
  Display* display = connection.Get();
  return display != nullptr ? DefaultRootWindow(display) : 0;
}

bool GetGeometry(unsigned long window, Geometry& geometry) {
  Connection connection;
  Display* display = connection.Get();
  if (display == nullptr || window == 0) return false;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
  int x = 0;
  int y = 0;
  if (!RootPoint(display, window, 0, 0, x, y)) return false;
  geometry = Geometry{x, y, attributes.width, attributes.height};
  return true;
}

void Focus(unsigned long window) {
  Connection connection;
  Display* display = connection.Get();
  if (display == nullptr || window == 0) return;
  XRaiseWindow(display, window);
  XWindowAttributes attributes;
  int x = 0;
  int y = 0;
  if (XGetWindowAttributes(display, window, &attributes) != 0 &&
      RootPoint(display, window, attributes.width / 2, attributes.height / 2, x, y)) {
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
  }
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
}

void ClickAt(unsigned long window, int x, int y, int clicks) {
  Connection connection;
  Display* display = connection.Get();
  if (display == nullptr || window == 0) return;
  int rootX = 0;
  int rootY = 0;
  if (!RootPoint(display, window, x, y, rootX, rootY)) return;
  XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
  XSync(display, False);
  for (int i = 0; i < clicks; ++i) {
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
  }
  // A window manager takes each press into a window it manages first (to raise and focus the
  // window) and holds the pointer's further input until it hands the press on; keys go on
  // meanwhile. A user sees the click take effect before typing; keys given at once would overtake
  // the clicks: the third press of a triple click came after the name typed to replace the text it
  // selects, a click on a page's row after the arrow key meant for the row. So the click returns
  // once the pointer, moved aside by a pixel after it, is seen there.
  const int asideX = rootX + 1 < DisplayWidth(display, DefaultScreen(display)) ? rootX + 1 : rootX - 1;
  XTestFakeMotionEvent(display, -1, asideX, rootY, CurrentTime);
  XSync(display, False);
  WaitForPointerAt(display, asideX, rootY);
}

void Key(const std::string& keys) {
  Connection connection;
  Display* display = connection.Get();
  if (display == nullptr) return;
  std::vector<std::string> parts;
  std::stringstream stream(keys);
  for (std::string part; std::getline(stream, part, '+');) parts.push_back(part);
  if (parts.empty()) return;
  const std::string last = parts.back();
  parts.pop_back();
  for (const std::string& modifier : parts) PressKeysym(display, ModifierKeysym(modifier), true);
  const KeySym keysym = XStringToKeysym(last.c_str());
  PressKeysym(display, keysym, true);
  PressKeysym(display, keysym, false);
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) PressKeysym(display, ModifierKeysym(*it), false);
}

void Type(const std::string& text) {
  Connection connection;
  Display* display = connection.Get();
  if (display == nullptr) return;
  for (const char c : text) {
    const KeySym keysym = static_cast<KeySym>(static_cast<unsigned char>(c));
    const KeyCode code = XKeysymToKeycode(display, keysym);
    if (code == 0) continue;
    const bool shift = XkbKeycodeToKeysym(display, code, 0, 0) != keysym;
    if (shift) PressKeysym(display, XK_Shift_L, true);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (shift) PressKeysym(display, XK_Shift_L, false);
  }
}

uint32_t Pixel(cairo_surface_t* shot, int x, int y) {
  const unsigned char* data = cairo_image_surface_get_data(shot);
  const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * cairo_image_surface_get_stride(shot));
  return row[x] & 0xFFFFFF;
}

size_t CountColours(cairo_surface_t* shot, int x, int y, int width, int height) {
  std::set<uint32_t> colours;
  const int right = std::min(x + width, cairo_image_surface_get_width(shot));
  const int bottom = std::min(y + height, cairo_image_surface_get_height(shot));
  for (int row = std::max(0, y); row < bottom; ++row)
    for (int column = std::max(0, x); column < right; ++column) colours.insert(Pixel(shot, column, row));
  return colours.size();
}

std::string Picture(unsigned long window) {
  std::string bytes;
  if (cairo_surface_t* shot = PGtkTestScreen::Grab(window)) {
    cairo_surface_flush(shot);
    const unsigned char* data = cairo_image_surface_get_data(shot);
    bytes.assign(reinterpret_cast<const char*>(data),
                 static_cast<size_t>(cairo_image_surface_get_stride(shot)) * cairo_image_surface_get_height(shot));
    cairo_surface_destroy(shot);
  }
  return bytes;
}
}  // namespace MonitorInput
