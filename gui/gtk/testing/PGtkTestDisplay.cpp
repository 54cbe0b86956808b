#include "gui/gtk/testing/PGtkTestDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace PGtkTestDisplay {
bool ServerGone();

namespace {
bool gTried = false;
bool gReady = false;
pid_t gServer = -1;
std::string gError;
std::string gFolder;
std::string gScreen = "1280x1024x24";
int gPanel = 0;
// The real window manager, when the tests want one, and the dock window that stands for the
// panel under it.
bool gUseManager = false;
pid_t gWindowManager = -1;
Window gPanelWindow = 0;
// The connection that stands in for a window manager's: it owns the window that shows a manager
// is there (_NET_SUPPORTING_WM_CHECK), and lives as long as the server, so that the server never
// resets and forgets the work area.
Display* gManager = nullptr;
Window gCheck = 0;
// Connections whose server went: closing one would end the program, so they are kept here, where
// the leak checker sees them as held.
Display* gBrokenManagers[16] = {};
size_t gBrokenCount = 0;

void ForgetBrokenManager() {
  if (gManager != nullptr && gBrokenCount < sizeof gBrokenManagers / sizeof gBrokenManagers[0])
    gBrokenManagers[gBrokenCount++] = gManager;
  gManager = nullptr;
  gCheck = 0;
}

// The manager's connection goes before its server does: Xlib ends a program whose connection broke,
// so a connection whose server went (a test ended it with its other children) is left alone.
void EndManager() {
  if (gManager == nullptr) return;
  if (ServerGone()) {
    ForgetBrokenManager();
    return;
  }
  XCloseDisplay(gManager);
  gManager = nullptr;
  gCheck = 0;
}

const char* const kManagerProperties[] = {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_NUMBER_OF_DESKTOPS",
                                          "_NET_CURRENT_DESKTOP", "_NET_WORKAREA"};

void ShowPanelToManager();

int ScreenDimension(size_t which) {
  const size_t x = gScreen.find('x');
  return std::atoi(which == 0 ? gScreen.c_str() : gScreen.c_str() + x + 1);
}

// Announces the work area below the panel on the running server, as a window manager does: GTK
// reads _NET_WORKAREA only where a manager says it supports it.
void AnnounceWorkArea() {
  if (gServer <= 0) return;
  if (gWindowManager > 0) {
    ShowPanelToManager();
    return;
  }
  if (gPanel <= 0) {
    // No panel: the screen is the work area, and no manager says otherwise.
    if (gManager == nullptr) return;
    for (const char* name : kManagerProperties)
      XDeleteProperty(gManager, DefaultRootWindow(gManager), XInternAtom(gManager, name, False));
    EndManager();
    return;
  }
  if (gManager == nullptr) gManager = XOpenDisplay(nullptr);
  if (gManager == nullptr) return;
  Display* display = gManager;
  const Window root = DefaultRootWindow(display);
  if (gCheck == 0) gCheck = XCreateSimpleWindow(display, root, -1, -1, 1, 1, 0, 0, 0);
  const Window check = gCheck;
  const Atom checkAtom = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const Atom workArea = XInternAtom(display, "_NET_WORKAREA", False);
  const Atom supported[] = {workArea};
  XChangeProperty(display, check, checkAtom, XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&check), 1);
  XChangeProperty(display, root, checkAtom, XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&check), 1);
  XChangeProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(supported), 1);
  const long desktops = 1;
  const long current = 0;
  XChangeProperty(display, root, XInternAtom(display, "_NET_NUMBER_OF_DESKTOPS", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&desktops), 1);
  XChangeProperty(display, root, XInternAtom(display, "_NET_CURRENT_DESKTOP", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&current), 1);
  const long area[] = {0, gPanel, ScreenDimension(0), ScreenDimension(1) - gPanel};
  XChangeProperty(display, root, workArea, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(area), 4);
  XSync(display, False);
}

// Under a real manager the panel is a dock window along the top with its strut, and the manager
// leaves it out of the work area it announces.
void ShowPanelToManager() {
  if (gManager == nullptr) gManager = XOpenDisplay(nullptr);
  if (gManager == nullptr) return;
  Display* display = gManager;
  const Window root = DefaultRootWindow(display);
  if (gPanelWindow != 0) {
    XDestroyWindow(display, gPanelWindow);
    gPanelWindow = 0;
  }
  if (gPanel > 0) {
    gPanelWindow = XCreateSimpleWindow(display, root, 0, 0, ScreenDimension(0), gPanel, 0, 0, 0x303030);
    const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    const Atom dock = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(display, gPanelWindow, type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dock), 1);
    const long strut[] = {0, 0, gPanel, 0, 0, 0, 0, 0, 0, ScreenDimension(0) - 1, 0, 0};
    XChangeProperty(display, gPanelWindow, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 12);
    XChangeProperty(display, gPanelWindow, XInternAtom(display, "_NET_WM_STRUT", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 4);
    // Without a place of its own asked for, the manager places the panel as it places any window
    // (openbox: across the middle of the screen), where it stands above the windows under test and
    // takes their clicks.
    XSizeHints hints{};
    hints.flags = USPosition | PPosition | USSize | PSize;
    hints.width = ScreenDimension(0);
    hints.height = gPanel;
    XSetWMNormalHints(display, gPanelWindow, &hints);
    XMapWindow(display, gPanelWindow);
  }
  XSync(display, False);
  // The manager announces the new work area a moment later; windows shown before would be judged
  // against the old one.
  const Atom workArea = XInternAtom(display, "_NET_WORKAREA", False);
  for (int tries = 0; tries < 200; ++tries) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    bool done = false;
    if (XGetWindowProperty(display, root, workArea, 0, 4, False, XA_CARDINAL, &actual, &format, &count, &left,
                           &data) == Success &&
        data != nullptr && count >= 4 && format == 32) {
      const long* area = reinterpret_cast<const long*>(data);
      done = area[1] == gPanel && area[3] == ScreenDimension(1) - gPanel;
    }
    if (data != nullptr) XFree(data);
    if (done) return;
    ::usleep(50 * 1000);
  }
}

void EndWindowManager() {
  if (gWindowManager <= 0) return;
  ::kill(gWindowManager, SIGTERM);
  int status = 0;
  ::waitpid(gWindowManager, &status, 0);
  gWindowManager = -1;
}

// Starts openbox on the running server and waits until it manages the screen (owns WM_S0).
bool StartWindowManager() {
  if (gServer <= 0 || gWindowManager > 0) return gWindowManager > 0;
  const pid_t parent = ::getpid();
  gWindowManager = ::fork();
  if (gWindowManager == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(127);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
    }
    char program[] = "/usr/bin/openbox";
    char session[] = "--sm-disable";
    char* argv[] = {program, session, nullptr};
    ::execv(argv[0], argv);
    ::_exit(127);
  }
  if (gWindowManager < 0) {
    gWindowManager = -1;
    gError = "cannot start /usr/bin/openbox";
    return false;
  }
  Display* display = nullptr;
  bool managing = false;
  // The manager announces itself (_NET_SUPPORTING_WM_CHECK) once it redirects the root window's
  // mapping requests: a panel mapped earlier would be left undocked. On a loaded machine even the
  // connection to look with may be refused for a moment, so it is tried again as well.
  for (int tries = 0; tries < 400 && !managing; ++tries) {
    if (display == nullptr) display = XOpenDisplay(nullptr);
    if (display == nullptr) {
      ::usleep(50 * 1000);
      continue;
    }
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    managing = XGetSelectionOwner(display, XInternAtom(display, "WM_S0", False)) != None &&
               XGetWindowProperty(display, DefaultRootWindow(display),
                                  XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False, XA_WINDOW,
                                  &actual, &format, &count, &left, &data) == Success &&
               count == 1;
    if (data != nullptr) XFree(data);
    if (!managing) ::usleep(50 * 1000);
  }
  if (display != nullptr) XCloseDisplay(display);
  if (!managing) {
    EndWindowManager();
    gError = "openbox did not come up";
    return false;
  }
  return true;
}

void AppendCounted(std::string* out, const std::string& field) {
  out->push_back(static_cast<char>((field.size() >> 8) & 0xFF));
  out->push_back(static_cast<char>(field.size() & 0xFF));
  out->append(field);
}

// One entry of an X authority file: any address (family 0xFFFF), the display number given.
std::string AuthorityEntry(const std::string& display, const std::string& cookie) {
  std::string entry;
  entry.push_back(static_cast<char>(0xFF));
  entry.push_back(static_cast<char>(0xFF));
  AppendCounted(&entry, std::string());
  AppendCounted(&entry, display);
  AppendCounted(&entry, "MIT-MAGIC-COOKIE-1");
  AppendCounted(&entry, cookie);
  return entry;
}

bool WritePrivateFile(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ::close(fd);
  return written;
}

bool ReadCookie(std::string* cookie) {
  const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char bytes[16];
  const bool read = ::read(fd, bytes, sizeof bytes) == static_cast<ssize_t>(sizeof bytes);
  ::close(fd);
  cookie->assign(bytes, sizeof bytes);
  return read;
}

bool MakeFolder() {
  const char* temporary = std::getenv("TMPDIR");
  std::string pattern = std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") + "/qxgtk-XXXXXX";
  std::vector<char> folder(pattern.begin(), pattern.end());
  folder.push_back('\0');
  if (::mkdtemp(folder.data()) == nullptr) {
    gError = "cannot make a private folder";
    return false;
  }
  gFolder = folder.data();
  std::atexit(Shutdown);
  return true;
}

void RemoveTree(const std::string& path) {
  struct stat status;
  if (::lstat(path.c_str(), &status) != 0) return;
  if (S_ISDIR(status.st_mode)) {
    DIR* folder = ::opendir(path.c_str());
    if (folder != nullptr) {
      while (dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") RemoveTree(path + "/" + name);
      }
      ::closedir(folder);
    }
    ::rmdir(path.c_str());
    return;
  }
  ::unlink(path.c_str());
}

bool StartServer() {
  std::string cookie;
  if (!ReadCookie(&cookie)) {
    gError = "cannot read a cookie";
    return false;
  }
  // The server accepts every cookie of its file whatever display it names.
  const std::string serverAuthority = gFolder + "/server";
  if (!WritePrivateFile(serverAuthority, AuthorityEntry("0", cookie))) {
    gError = "cannot write the server's authority";
    return false;
  }
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    gError = "cannot make a pipe";
    return false;
  }
  std::vector<std::string> arguments = {"/usr/bin/Xvfb", "-displayfd", "3",       "-auth", serverAuthority,
                                        "-nolisten",     "tcp",        "-screen", "0",     gScreen,
                                        "-nocursor"};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // The server lives until the program ends it at exit, or dies with the program: the kernel
  // ends it when its parent goes, so a crashed test leaves nothing running. (Ending with its
  // last client instead would end it between two tests' windows whenever a test is slow to
  // connect, as under the sanitizers.)
  const pid_t parent = ::getpid();
  gServer = ::fork();
  if (gServer == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(127);
    if (ends[1] == 3) {
      ::fcntl(3, F_SETFD, 0);
    } else {
      ::dup2(ends[1], 3);
    }
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(ends[1]);
  if (gServer < 0) {
    gServer = -1;
    ::close(ends[0]);
    gError = "cannot start /usr/bin/Xvfb";
    return false;
  }
  std::string number;
  for (;;) {
    pollfd ready{ends[0], POLLIN, 0};
    if (::poll(&ready, 1, 30000) <= 0) break;
    char c = 0;
    if (::read(ends[0], &c, 1) != 1 || c == '\n') break;
    number.push_back(c);
  }
  ::close(ends[0]);
  if (number.empty()) {
    gError = "Xvfb told no display number";
    Shutdown();
    return false;
  }
  const std::string clientAuthority = gFolder + "/client";
  if (!WritePrivateFile(clientAuthority, AuthorityEntry(number, cookie))) {
    gError = "cannot write the client's authority";
    Shutdown();
    return false;
  }
  ::setenv("DISPLAY", (":" + number).c_str(), 1);
  ::setenv("XAUTHORITY", clientAuthority.c_str(), 1);
  if (gUseManager && !StartWindowManager()) {
    Shutdown();
    return false;
  }
  AnnounceWorkArea();
  return true;
}
}  // namespace

// The private server ended: a test that ends every child of the program ended it too.
bool ServerGone() {
  if (gServer <= 0) return false;
  int status = 0;
  const pid_t waited = ::waitpid(gServer, &status, WNOHANG);
  return waited == gServer || (waited < 0 && ::kill(gServer, 0) != 0);
}

bool Ensure() {
  if (gTried && gReady && ServerGone()) {
    // The next test that shows windows gets a fresh server. The old manager's connection broke
    // with its server: it is left alone, as closing it would end the program.
    gServer = -1;
    ForgetBrokenManager();
    gPanelWindow = 0;
    EndWindowManager();
    gReady = StartServer();
    return gReady;
  }
  if (gTried) return gReady;
  gTried = true;
  if (!MakeFolder()) return false;
  // Tests must not depend on the desktop's session bus or accessibility services, nor leave
  // settings or recently used files in the user's home.
  ::setenv("NO_AT_BRIDGE", "1", 1);
  ::setenv("GTK_THEME", "Adwaita", 1);
  ::setenv("GSETTINGS_BACKEND", "memory", 1);
  for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
    ::setenv(variable, (gFolder + "/" + variable).c_str(), 1);
  }
  const char* display = std::getenv("DISPLAY");
  gReady = (display != nullptr && *display != '\0') || StartServer();
  return gReady;
}

const std::string& GetError() { return gError; }

void UseScreenSize(int width, int height) {
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  if (!gTried) {
    ::unsetenv("DISPLAY");
  } else if (gReady && screen != gScreen && gServer > 0) {
    EndWindowManager();
    EndManager();
    gPanelWindow = 0;
    ::kill(gServer, SIGTERM);
    int status = 0;
    ::waitpid(gServer, &status, 0);
    gServer = -1;
    gScreen = screen;
    gReady = StartServer();
  }
  gScreen = screen;
}

void UsePanel(int height) {
  gPanel = height;
  if (gReady) AnnounceWorkArea();
}

bool UseWindowManager(bool use) {
  gUseManager = use;
  if (!gTried) {
    // Only a private server is known to have no manager of its own.
    if (use) ::unsetenv("DISPLAY");
    return true;
  }
  if (!gReady || gServer <= 0) return !use;
  if (!use) {
    EndWindowManager();
    gPanelWindow = 0;
    EndManager();
    AnnounceWorkArea();
    return true;
  }
  if (gWindowManager > 0) return true;
  // The stand-in's announcements give way to the manager's own.
  if (gManager != nullptr) {
    for (const char* name : kManagerProperties)
      XDeleteProperty(gManager, DefaultRootWindow(gManager), XInternAtom(gManager, name, False));
    EndManager();
  }
  if (!StartWindowManager()) return false;
  AnnounceWorkArea();
  return true;
}

void Shutdown() {
  if (gServer > 0) {
    EndWindowManager();
    EndManager();
    gPanelWindow = 0;
    ::kill(gServer, SIGTERM);
    int status = 0;
    ::waitpid(gServer, &status, 0);
    gServer = -1;
  }
  if (!gFolder.empty()) {
    RemoveTree(gFolder);
    gFolder.clear();
  }
}
}  // namespace PGtkTestDisplay
