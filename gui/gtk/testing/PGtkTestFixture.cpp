#include "gui/gtk/testing/PGtkTestFixture.h"

#include <gdk/gdkx.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "gui/cursor/NimUICursorManager.h"
#include "gui/gtk/PGtkBackEnd.h"
#include "gui/gtk/PGtkPaneImp.h"
#include "gui/gtk/PGtkWindowImp.h"
#include "gui/gtk/testing/PGtkTestDisplay.h"
#include "gui/menu/NimUIMenuBar.h"
#include "gui/window/NimUIWindow.h"
#include "gui/window/NimUIWindowList.h"

namespace {

// Buttons and keys GTK has dispatched so far, counted on the main thread.
unsigned gButtonEvents = 0;
unsigned gKeyEvents = 0;

void CountInput(GdkEvent* event, gpointer) {
  switch (event->type) {
    case GDK_BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
      ++gButtonEvents;
      break;
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE:
      ++gKeyEvents;
      break;
    default:
      break;
  }
  gtk_main_do_event(event);
}

// Pumps until the count passes where it was, for a few seconds at most: a loaded server may take
// that long, while input outside the program's windows never arrives.
void WaitForInput(const unsigned& count, unsigned before) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (count == before && std::chrono::steady_clock::now() < deadline) {
    gdk_display_sync(gdk_display_get_default());
    PGtkBackEnd::Flush();
    if (count == before) g_usleep(1000);
  }
}

}  // namespace

void PGtkTestFixture::SetUp() {
  ASSERT_TRUE(PGtkTestDisplay::Ensure()) << PGtkTestDisplay::GetError();
  ASSERT_TRUE(PGtkBackEnd::Install()) << "GTK cannot open the test display";
  // Every event still goes to GTK; the handler only counts the input on its way.
  gdk_event_handler_set(&CountInput, nullptr, nullptr);
  mApplication = std::make_unique<NimUIApplication>();
  mApplication->AppendToTargetChain(mApplication->GetFirstSideChain());
  mApplication->AppendToTargetChain(mApplication->GetSecondSideChain());
  // What the application's start-up does before its loop runs.
  NimUICursorManager::Get()->RegisterCursorTable(nullptr);
}

void PGtkTestFixture::TearDown() {
  while (NimUIWindowList::CountWindows() > 0) delete NimUIWindowList::GetWindowAt(0);
  NimUIMenuBar::SetCurrent(nullptr);
  Pump();
  mApplication.reset();
  PGtkBackEnd::Uninstall();
  Pump();
}

void PGtkTestFixture::Pump() {
  GdkDisplay* display = gdk_display_get_default();
  if (display != nullptr) gdk_display_sync(display);
  PGtkBackEnd::Flush();
}

bool PGtkTestFixture::WaitUntil(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Pump();
    g_usleep(2000);
  }
  return true;
}

bool PGtkTestFixture::ShowAndWait(NimUIWindow* window) {
  window->Show();
  PGtkWindowImp* imp = PGtkWindowImp::FromWindow(window);
  if (imp == nullptr) return false;
  GtkWidget* widget = GTK_WIDGET(imp->GetGtkWindow());
  bool drawn = false;
  const gulong handler = g_signal_connect_after(widget, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer data) {
                                                  *static_cast<bool*>(data) = true;
                                                  return FALSE;
                                                }),
                                                &drawn);
  const bool shown = WaitUntil([&] { return gtk_widget_get_mapped(widget) && drawn; });
  g_signal_handler_disconnect(widget, handler);
  Pump();
  return shown;
}

cairo_surface_t* PGtkTestFixture::Screenshot(NimUIWindow* window) {
  PGtkWindowImp* imp = PGtkWindowImp::FromWindow(window);
  if (imp == nullptr) return nullptr;
  GtkWidget* widget = GTK_WIDGET(imp->GetGtkWindow());
  GdkWindow* gdkWindow = gtk_widget_get_window(widget);
  if (gdkWindow == nullptr) return nullptr;
  Pump();
  const NimUIRect content = window->GetContentRect();
  GdkWindow* root = gdk_get_default_root_window();
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(root, content.left, content.top, content.Width(), content.Height());
  if (pixbuf == nullptr) return nullptr;
  // Every pixel the screen shows: at a window scale above 1 (GDK_SCALE) more than the content's
  // size in GTK's coordinates.
  cairo_surface_t* shot =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf));
  cairo_t* cr = cairo_create(shot);
  gdk_cairo_set_source_pixbuf(cr, pixbuf, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  g_object_unref(pixbuf);
  cairo_surface_flush(shot);
  return shot;
}

uint32_t PGtkTestFixture::PixelAt(cairo_surface_t* shot, int x, int y) {
  if (shot == nullptr || x < 0 || y < 0 || x >= cairo_image_surface_get_width(shot) ||
      y >= cairo_image_surface_get_height(shot)) {
    return 0xFFFFFFFFu;
  }
  const unsigned char* data = cairo_image_surface_get_data(shot);
  const uint32_t word =
      *reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * cairo_image_surface_get_stride(shot) + x * 4);
  return word & 0xFFFFFF;
}

std::string PGtkTestFixture::SavePng(cairo_surface_t* shot, const std::string& name) {
  const char* folder = std::getenv("QX_ROOT");
  const std::string path = std::string(folder != nullptr ? folder : "/tmp") + "/" + name + ".png";
  if (shot != nullptr) cairo_surface_write_to_png(shot, path.c_str());
  return path;
}

GtkWidget* PGtkTestFixture::WidgetOf(NimUIPane* pane) {
  PGtkPaneImp* imp = PGtkPaneImp::FromPane(pane);
  return imp != nullptr ? imp->GetWidget() : nullptr;
}

namespace {
Display* XDisplayOfTest() { return GDK_DISPLAY_XDISPLAY(gdk_display_get_default()); }
}  // namespace

void PGtkTestFixture::MovePointer(int x, int y) {
  // GTK's coordinates are the screen's pixels divided by the window scale (GDK_SCALE).
  const int scale = gdk_window_get_scale_factor(gdk_get_default_root_window());
  XTestFakeMotionEvent(XDisplayOfTest(), -1, x * scale, y * scale, CurrentTime);
  Pump();
}

void PGtkTestFixture::PressButton(int button, bool press, bool toProgram) {
  const unsigned before = gButtonEvents;
  XTestFakeButtonEvent(XDisplayOfTest(), static_cast<unsigned>(button), press ? True : False, CurrentTime);
  if (toProgram)
    WaitForInput(gButtonEvents, before);
  else
    Pump();
}

void PGtkTestFixture::ClickAt(int x, int y, int button) {
  MovePointer(x, y);
  PressButton(button, true);
  PressButton(button, false);
}

void PGtkTestFixture::ClickAtAlone(int x, int y, int button) {
  MovePointer(x, y);
  gint doubleTime = 400;
  g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &doubleTime, nullptr);
  // The server holds the press back for the delay and stamps it with the time it takes it.
  const unsigned before = gButtonEvents;
  XTestFakeButtonEvent(XDisplayOfTest(), static_cast<unsigned>(button), True,
                       static_cast<unsigned long>(std::max(doubleTime, 0)) + 100);
  WaitForInput(gButtonEvents, before);
  PressButton(button, false);
}

void PGtkTestFixture::PressKey(guint keyval, bool press) {
  Display* display = XDisplayOfTest();
  const KeyCode code = XKeysymToKeycode(display, keyval);
  const unsigned before = gKeyEvents;
  XTestFakeKeyEvent(display, code, press ? True : False, CurrentTime);
  // A release often has no window left to go to: the press closed it.
  if (press)
    WaitForInput(gKeyEvents, before);
  else
    Pump();
}

void PGtkTestFixture::FocusNothing() {
  // At the time of the last input GTK saw, so that a window the program activates afterwards (at
  // that same time) gets the focus back.
  const guint32 time = gdk_x11_display_get_user_time(gdk_display_get_default());
  XSetInputFocus(XDisplayOfTest(), None, RevertToNone, time != 0 ? time : CurrentTime);
  Pump();
}
