/*
 * Looks into another program's windows with plain X requests and keeps no state between calls.
 * ShownTitles and FindShown list the viewable children of the root, resolve each to the program's
 * own window and read its title. AskToClose and Grab then take the id FindShown gave; each call
 * opens a connection of its own, which works because window ids belong to the server, not to a
 * connection. A window can vanish between two requests, so a failed look-up ends as an empty
 * title, a skipped window or null.
 */
#include "gui/gtk/testing/PGtkTestScreen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>

#include "gui/gtk/testing/PGtkTestXConnection.h"

namespace PGtkTestScreen {
namespace {
using Connection = PGtkTestXConnection;

// Prefers the UTF-8 title and falls back to the older WM_NAME when that is missing, of another
// type or empty. The length of 1024 counts 32-bit units, so at most 4096 bytes of a title are
// read.
std::string TitleOf(Display* display, Window window) {
  std::string title;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  if (XGetWindowProperty(display, window, name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
          Success &&
      data != nullptr && type == utf8 && format == 8) {
    title.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  if (!title.empty()) return title;
  char* plain = nullptr;
  if (XFetchName(display, window, &plain) != 0 && plain != nullptr) {
    title = plain;
    XFree(plain);
  }
  return title;
}

// The program's window inside a mapped child of the root: under a window manager the child is
// the manager's frame, and the program's window is the one inside it that carries WM_STATE;
// without a manager the child is the program's window itself.
Window ClientIn(Display* display, Window window, Atom state, int depth = 0) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // Asks for zero bytes of the property: its type alone tells whether it exists, as None comes
  // back for a window without it.
  const bool managed = XGetWindowProperty(display, window, state, 0, 0, False, AnyPropertyType, &type, &format,
                                          &count, &after, &data) == Success &&
                       type != None;
  if (data != nullptr) XFree(data);
  if (managed) return window;
  // Bounds the search: windows four levels below the root's child are still tested for the
  // property, but their children are not.
  if (depth > 3) return 0;
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int number = 0;
  Window found = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &number) != 0) {
    for (unsigned int i = 0; i < number && found == 0; ++i) found = ClientIn(display, children[i], state, depth + 1);
  }
  if (children != nullptr) XFree(children);
  return found;
}

// The top-level windows that are mapped.
std::vector<Window> ShownTopLevels(Display* display) {
  std::vector<Window> shown;
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return shown;
  const Atom state = XInternAtom(display, "WM_STATE", False);
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    // The call's result is tested first, since attributes stays unset when the window has gone.
    // Input-only windows are left out, as they can show nothing.
    if (XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable &&
        attributes.c_class == InputOutput) {
      const Window client = ClientIn(display, children[i], state);
      // Without a WM_STATE inside, as when no window manager runs, the root's child itself is
      // taken.
      shown.push_back(client != 0 ? client : children[i]);
    }
  }
  if (children != nullptr) XFree(children);
  return shown;
}

// The number of zero bits below a colour mask: 0xFF0000 gives 16, 0x00FF00 gives 8. An empty mask
// gives 0 instead of looping for ever.
int Shift(unsigned long mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}
}  // namespace

std::vector<std::string> ShownTitles() {
  std::vector<std::string> titles;
  Connection connection;
  Display* display = connection.Get();
  if (display == nullptr) return titles;
  for (Window window : ShownTopLevels(display)) {
    const std::string title = TitleOf(display, window);
    if (!title.empty()) titles.push_back(title);
  }
  return titles;
}

// The X server lists children from the bottom of the stack up, so of several matches the lowest
// window is returned. With the prefix flag "Inv" finds "Invoices", and an empty title matches
// whichever window comes first.
unsigned long FindShown(const std::string& title, bool prefix) {
  Connection connection;
  Display* display = connection.Get();
  if (display == nullptr) return 0;
  for (Window window : ShownTopLevels(display)) {
    const std::string shown = TitleOf(display, window);
    if (prefix ? shown.compare(0, title.size(), title) == 0 : shown == title) return window;
  }
  return 0;
}

// True means only that the request was sent: the program may take its time, ask the user or
// refuse, so a caller has to wait for the window to go.
bool AskToClose(unsigned long window) {
  Connection connection;
  Display* display = connection.Get();
  if (display == nullptr || window == 0) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With no event mask the server delivers the event to the client that created the window.
  const bool sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
  XSync(display, False);
  return sent;
}

cairo_surface_t* Grab(unsigned long window) {
  Connection connection;
  Display* display = connection.Get();
  if (display == nullptr || window == 0) return nullptr;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable) return nullptr;
  // Fails, and so gives null, when part of the window lies off the screen or it was unmapped since
  // the check above.
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) return nullptr;
  cairo_surface_t* shot = cairo_image_surface_create(CAIRO_FORMAT_RGB24, attributes.width, attributes.height);
  cairo_surface_flush(shot);
  unsigned char* data = cairo_image_surface_get_data(shot);
  const int stride = cairo_image_surface_get_stride(shot);
  const int redShift = Shift(image->red_mask);
  const int greenShift = Shift(image->green_mask);
  const int blueShift = Shift(image->blue_mask);
  for (int y = 0; y < attributes.height; ++y) {
    // The stride is in bytes, so the row is found on the byte pointer before the cast to 32-bit
    // pixels.
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < attributes.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      const uint32_t red = static_cast<uint32_t>((pixel & image->red_mask) >> redShift) & 0xFF;
      const uint32_t green = static_cast<uint32_t>((pixel & image->green_mask) >> greenShift) & 0xFF;
      const uint32_t blue = static_cast<uint32_t>((pixel & image->blue_mask) >> blueShift) & 0xFF;
      row[x] = (red << 16) | (green << 8) | blue;
    }
  }
  XDestroyImage(image);
  // Cairo has to be told that the pixels were written behind its back, or it may go on using what
  // it held before.
  cairo_surface_mark_dirty(shot);
  return shot;
}
}  // namespace PGtkTestScreen
