// The watchdog in a desktop session: its icon shows in a notification area on the test display,
// its right-button menu offers the watchdog's two items, and its quit item ends the whole server.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "gui/gtk/testing/PGtkTestDisplay.h"
#include "gui/gtk/testing/PGtkTestScreen.h"
#include "testing/ChildProgram.h"
#include "testing/road/QXServerRoadTest.h"

// Last: Xlib's macros (None, Status) would break the test framework's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

const char kOpenItem[] = "Open Corvane Quarrix Server";
const char kQuitItem[] = "Quit Quarrix Server processing engine";

// Whether the window's class hint names the program, as its instance or its class.
bool HasClass(Display* display, Window window, const std::string& name) {
  XClassHint hint{};
  if (XGetClassHint(display, window, &hint) == 0) return false;
  const bool named =
      (hint.res_name != nullptr && name == hint.res_name) || (hint.res_class != nullptr && name == hint.res_class);
  if (hint.res_name != nullptr) XFree(hint.res_name);
  if (hint.res_class != nullptr) XFree(hint.res_class);
  return named;
}

// The first viewable window below the start whose class name is the given one; 0 for none.
Window FindByClass(Display* display, Window start, const std::string& name) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, start, &root, &parent, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, children[i], &attributes) == 0) continue;
    if (attributes.map_state == IsViewable && HasClass(display, children[i], name)) {
      found = children[i];
    } else {
      found = FindByClass(display, children[i], name);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

Window TopLevelOf(Display* display, Window window) {
  for (;;) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return 0;
    if (children != nullptr) XFree(children);
    if (parent == root) return window;
    window = parent;
  }
}

// The middle of a window, or a point at a fraction of its height, in screen coordinates.
void ScreenPoint(Display* display, Window window, double heightFraction, int* x, int* y) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), attributes.width / 2,
                        static_cast<int>(attributes.height * heightFraction), x, y, &child);
}

void Click(Display* display, int x, int y, unsigned int button) {
  XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
  XSync(display, False);
  // The pointer rests a moment before the press, as a hand's would.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  XTestFakeButtonEvent(display, button, True, CurrentTime);
  XSync(display, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  XTestFakeButtonEvent(display, button, False, CurrentTime);
  XSync(display, False);
}

class TrayProgramTest : public qxroad::ServerRoadTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PGtkTestDisplay::Ensure()) << PGtkTestDisplay::GetError();
    // GDK reports a critical of its own bookkeeping when the area maps the icon's window itself,
    // as XEmbed areas do (GtkStatusIcon's fault, harmless): the icon program must not abort on it
    // when the tests run with criticals fatal.
    unsetenv("G_DEBUG");
    mDisplay = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, mDisplay);
    // A notification area on the display, started before the server's root is set, so that it
    // is no process of the server's.
    mArea.reset(new ChildProgram({"/usr/bin/trayer", "--edge", "top", "--align", "left", "--widthtype", "request",
                                  "--height", "32", "--SetDockType", "false", "--SetPartialStrut", "false"}));
    ASSERT_TRUE(mArea->IsStarted());
    ASSERT_TRUE(WaitFor([&] { return FindByClass(mDisplay, DefaultRootWindow(mDisplay), "trayer") != 0; }, 30));
    qxroad::ServerRoadTest::SetUp();
  }
  void TearDown() override {
    // The server's end takes every child of the test with it, the private display too: the
    // display's clients go first.
    if (mDisplay != nullptr) XCloseDisplay(mDisplay);
    mDisplay = nullptr;
    mArea.reset();
    qxroad::ServerRoadTest::TearDown();
  }

  Display* mDisplay = nullptr;
  std::unique_ptr<ChildProgram> mArea;
};

TEST_F(TrayProgramTest, TheIconsMenuQuitsTheWholeServer) {
  const Window rootWindow = DefaultRootWindow(mDisplay);

  StartServer();
  ASSERT_TRUE(WaitUntilReady()) << ManagerDump();

  // The icon is embedded in the area: its window lies inside the area's.
  Window icon = 0;
  ASSERT_TRUE(WaitFor(
      [&] {
        icon = FindByClass(mDisplay, rootWindow, "QuarrixServerTray");
        return icon != 0 && TopLevelOf(mDisplay, icon) != icon;
      },
      30));
  EXPECT_TRUE(HasClass(mDisplay, TopLevelOf(mDisplay, icon), "trayer"));
  ASSERT_FALSE(ProgramPids("QuarrixServerTray").empty());

  // The right button shows the menu with the watchdog's two items, opening the monitor first.
  int x = 0;
  int y = 0;
  ScreenPoint(mDisplay, icon, 0.5, &x, &y);
  Click(mDisplay, x, y, 3);
  const std::string menuTitle = std::string(kOpenItem) + "\n" + kQuitItem;
  unsigned long menu = 0;
  ASSERT_TRUE(WaitFor([&] { return (menu = PGtkTestScreen::FindShown(menuTitle)) != 0; }, 20));

  // Its second item quits: every server process ends, the watchdog last, and the icon with it.
  ScreenPoint(mDisplay, menu, 0.75, &x, &y);
  Click(mDisplay, x, y, 1);
  EXPECT_EQ(0, mWatchdog->WaitForExit(90000));
  EXPECT_TRUE(ProgramPids("").empty()) << ProgramPids("").size();
  EXPECT_TRUE(WaitFor([&] { return ProgramPids("QuarrixServerTray").empty(); }, 10));
  mWatchdog.reset();
}

}  // namespace
