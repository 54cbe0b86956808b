// The watchdog in a desktop session: its icon shows in a notification area on the test display
// (the XEmbed tray), or as a StatusNotifier item where a StatusNotifier host is there; its menu
// offers the watchdog's two items, and its quit item ends the whole server.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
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

// The programs of the processes, for a failure's message.
std::string Programs(const std::vector<pid_t>& pids) {
  std::string names;
  for (pid_t pid : pids) {
    char target[4096] = {};
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    if (readlink(link.c_str(), target, sizeof target - 1) > 0) names += std::string(target) + " ";
  }
  return names;
}

// The id of the menu item with the label in a dbusmenu layout "(ia{sv}av)", or -1.
int FindMenuItem(GVariant* layout, const std::string& label) {
  gint32 id = 0;
  GVariant* properties = nullptr;
  GVariant* children = nullptr;
  g_variant_get(layout, "(i@a{sv}@av)", &id, &properties, &children);
  int found = -1;
  const gchar* text = nullptr;
  if (g_variant_lookup(properties, "label", "&s", &text) && label == text) found = id;
  for (gsize i = 0; found < 0 && i < g_variant_n_children(children); ++i) {
    GVariant* boxed = g_variant_get_child_value(children, i);
    GVariant* child = g_variant_get_variant(boxed);
    found = FindMenuItem(child, label);
    g_variant_unref(child);
    g_variant_unref(boxed);
  }
  g_variant_unref(properties);
  g_variant_unref(children);
  return found;
}

class TrayProgramTest : public qxroad::ServerRoadTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PGtkTestDisplay::Ensure()) << PGtkTestDisplay::GetError();
    // A session bus of the test's own, with a StatusNotifier watcher on it that says whether a
    // host shows items; the programs the test starts find it through the environment.
    mBus.reset(new ChildProgram({"/usr/bin/dbus-daemon", "--session", "--nofork", "--print-address=1"}));
    ASSERT_TRUE(mBus->WaitForLine("unix:", mBusAddress, 20000));
    while (!mBusAddress.empty() && (mBusAddress.back() == '\n' || mBusAddress.back() == '\r')) mBusAddress.pop_back();
    const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    mSavedBusAddress = saved != nullptr ? saved : "";
    setenv("DBUS_SESSION_BUS_ADDRESS", mBusAddress.c_str(), 1);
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
    mWatcher.reset();
    mBus.reset();
    if (mSavedBusAddress.empty())
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
      setenv("DBUS_SESSION_BUS_ADDRESS", mSavedBusAddress.c_str(), 1);
  }

  // The watcher on the test's bus; with host, it says a host shows items.
  void StartWatcher(bool host) {
    mWatcher.reset(new ChildProgram({QX_NOTIFIER_WATCHER, host ? "host" : "nohost"}));
    std::string line;
    ASSERT_TRUE(mWatcher->WaitForLine("ready", line, 20000));
  }

  Display* mDisplay = nullptr;
  std::unique_ptr<ChildProgram> mArea;
  std::unique_ptr<ChildProgram> mBus;
  std::unique_ptr<ChildProgram> mWatcher;
  std::string mBusAddress;
  std::string mSavedBusAddress;
};

TEST_F(TrayProgramTest, TheIconsMenuQuitsTheWholeServer) {
  const Window rootWindow = DefaultRootWindow(mDisplay);
  // A watcher without a host (a panel that shows no items): the icon goes to the XEmbed tray.
  StartWatcher(false);
  // Nothing on the tray program's way may be a critical of GTK or GLib.
  setenv("G_DEBUG", "fatal-criticals", 1);
  StartServer();
  unsetenv("G_DEBUG");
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
  // The watcher is the test's own, started beside the server: it goes before the server's
  // processes are counted. The icon program ends when the watchdog's end closes its input.
  mWatcher.reset();
  EXPECT_TRUE(WaitFor([&] { return ProgramPids("").empty(); }, 10)) << Programs(ProgramPids(""));
  mWatchdog.reset();
}

// Where a StatusNotifier host is there (KDE's panel, GNOME's AppIndicator extension), the icon is
// an item on the session bus: it registers with the watcher, the host reads its menu over the bus,
// and the quit item clicked there ends the whole server. The XEmbed tray then stays empty.
TEST_F(TrayProgramTest, WhereAStatusNotifierHostIsThereTheIconIsAnItemAndItsMenuQuitsTheServer) {
  StartWatcher(true);
  // Nothing on the tray program's way may be a critical of GTK or GLib.
  setenv("G_DEBUG", "fatal-criticals", 1);
  StartServer();
  unsetenv("G_DEBUG");
  ASSERT_TRUE(WaitUntilReady()) << ManagerDump();

  std::string line;
  ASSERT_TRUE(mWatcher->WaitForLine("item ", line, 30000));
  // "item <sender> <object path>"
  const size_t space = line.find(' ', 5);
  ASSERT_NE(std::string::npos, space) << line;
  const std::string sender = line.substr(5, space - 5);
  std::string path = line.substr(space + 1);
  while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
  ASSERT_EQ('/', path.front()) << line;
  EXPECT_EQ(0u, FindByClass(mDisplay, DefaultRootWindow(mDisplay), "QuarrixServerTray")) << "also in the XEmbed tray";

  GError* error = nullptr;
  GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
      mBusAddress.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  ASSERT_NE(nullptr, bus) << (error != nullptr ? error->message : "");
  const auto call = [&](const char* object, const char* interface, const char* method, GVariant* arguments,
                        const char* replyType) {
    GError* failure = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus, sender.c_str(), object, interface, method, arguments,
                                                  G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NONE, 10000, nullptr,
                                                  &failure);
    if (failure != nullptr) {
      ADD_FAILURE() << method << ": " << failure->message;
      g_error_free(failure);
    }
    return reply;
  };
  // The item names the program and the server in its title, and where its menu is.
  GVariant* properties = call(path.c_str(), "org.freedesktop.DBus.Properties", "GetAll",
                              g_variant_new("(s)", "org.kde.StatusNotifierItem"), "(a{sv})");
  ASSERT_NE(nullptr, properties);
  GVariant* table = g_variant_get_child_value(properties, 0);
  const gchar* id = nullptr;
  const gchar* menuPath = nullptr;
  EXPECT_TRUE(g_variant_lookup(table, "Id", "&s", &id));
  EXPECT_STREQ("QuarrixServerTray", id);
  ASSERT_TRUE(g_variant_lookup(table, "Menu", "&o", &menuPath));
  const std::string menu = menuPath;
  g_variant_unref(table);
  g_variant_unref(properties);

  // The host shows the watchdog's two items and clicks the quit item.
  GVariant* layout = call(menu.c_str(), "com.canonical.dbusmenu", "GetLayout",
                          g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0)), "(u(ia{sv}av))");
  ASSERT_NE(nullptr, layout);
  GVariant* root = g_variant_get_child_value(layout, 1);
  EXPECT_GE(FindMenuItem(root, kOpenItem), 0);
  const int quit = FindMenuItem(root, kQuitItem);
  g_variant_unref(root);
  g_variant_unref(layout);
  ASSERT_GE(quit, 0);
  GVariant* done = call(menu.c_str(), "com.canonical.dbusmenu", "Event",
                        g_variant_new("(isvu)", quit, "clicked", g_variant_new_int32(0), 0u), "()");
  if (done != nullptr) g_variant_unref(done);
  g_object_unref(bus);

  EXPECT_EQ(0, mWatchdog->WaitForExit(90000));
  // The watcher is the test's own, started beside the server: it goes before the server's
  // processes are counted. The icon program ends when the watchdog's end closes its input.
  mWatcher.reset();
  EXPECT_TRUE(WaitFor([&] { return ProgramPids("").empty(); }, 10)) << Programs(ProgramPids(""));
  mWatchdog.reset();
}

}  // namespace
