#pragma once

#include <X11/Xlib.h>

// A connection of its own to the test display, for one look at or one input into another
// program's windows. Those windows may go at any moment: an error about one that is gone means it
// is gone, so while the connection lives X errors are ignored instead of ending the test program
// (Xlib's default). What was sent is flushed to the server before the connection closes.
class PGtkTestXConnection {
 public:
  PGtkTestXConnection() : mPrevious(XSetErrorHandler(IgnoreError)), mDisplay(XOpenDisplay(nullptr)) {}
  ~PGtkTestXConnection() {
    if (mDisplay != nullptr) {
      XSync(mDisplay, False);
      XCloseDisplay(mDisplay);
    }
    XSetErrorHandler(mPrevious);
  }
  PGtkTestXConnection(const PGtkTestXConnection&) = delete;
  PGtkTestXConnection& operator=(const PGtkTestXConnection&) = delete;
  Display* Get() const { return mDisplay; }

 private:
  static int IgnoreError(Display*, XErrorEvent*) { return 0; }

  XErrorHandler mPrevious;
  Display* mDisplay;
};
