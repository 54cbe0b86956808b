// The watchdog's icon in the desktop's notification area, with its tip and its menu. Where a
// StatusNotifier host runs (KDE, GNOME with its AppIndicator extension), the icon is a
// StatusNotifier item on the session bus; elsewhere it sits in the XEmbed system tray. The
// watchdog starts this program when it runs in a desktop session and talks to it over two pipes:
// the icon's texts come as arguments, each user action goes out on standard output as one line
// ("mouse 515" for a double click of the left button, "menu 1001" and "menu 1002" for the menu's
// items), and the end of standard input (the watchdog has gone) ends the program. The server
// programs link no desktop library; this one links nothing else.
//
// QuarrixServerTray <tip> <open item> <quit item>
#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kLeftButtonDoubleClick = 0x203;
constexpr int kMenuOpenMonitor = 1001;
constexpr int kMenuQuit = 1002;

struct Tray {
  std::string tip;
  std::string openText;
  std::string quitText;
  GtkStatusIcon* icon = nullptr;
  AppIndicator* indicator = nullptr;
  GtkWidget* menu = nullptr;
};

void Tell(const char* kind, int code) {
  // One write per line, so that the watchdog never reads half a line of a message.
  const std::string line = std::string(kind) + " " + std::to_string(code) + "\n";
  if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) gtk_main_quit();
}

// The folder of the program's images, in the resources beside it.
std::string IconFolder() {
  std::string folder;
  if (gchar* self = g_file_read_link("/proc/self/exe", nullptr)) {
    gchar* bin = g_path_get_dirname(self);
    gchar* path = g_build_filename(bin, "Resources", "Morrigal", nullptr);
    folder = path;
    g_free(path);
    g_free(bin);
    g_free(self);
  }
  return folder;
}

constexpr char kIconName[] = "App_ApplicationIcon24";

// The program's own icon from the resources beside it; a plain mark when they are missing.
GdkPixbuf* LoadIcon() {
  GdkPixbuf* pixbuf = nullptr;
  const std::string path = IconFolder() + "/" + kIconName + ".png";
  if (g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR)) pixbuf = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
  if (pixbuf == nullptr) {
    pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 24, 24);
    gdk_pixbuf_fill(pixbuf, 0x2060C0FF);
  }
  return pixbuf;
}

// Whether a StatusNotifier host shows items in this session: the watcher owns its name on the
// session bus and says that a host registered with it. Without a bus address nothing is asked, so
// that no bus is launched for the question.
bool StatusNotifierHostPresent() {
  const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address == nullptr || *address == '\0') return false;
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (bus == nullptr) {
    g_clear_error(&error);
    return false;
  }
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties", "Get",
      g_variant_new("(ss)", "org.kde.StatusNotifierWatcher", "IsStatusNotifierHostRegistered"), G_VARIANT_TYPE("(v)"),
      G_DBUS_CALL_FLAGS_NO_AUTO_START, 5000, nullptr, &error);
  bool host = false;
  if (reply != nullptr) {
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    host = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
    g_variant_unref(value);
    g_variant_unref(reply);
  } else {
    g_clear_error(&error);
  }
  // The connection stays open for the item, which uses the same shared connection: closing it
  // here would hand the item a connection on its way out.
  if (!host) g_object_unref(bus);
  return host;
}

void OnOpen(GtkMenuItem*, gpointer) { Tell("menu", kMenuOpenMonitor); }
void OnQuit(GtkMenuItem*, gpointer) { Tell("menu", kMenuQuit); }

GtkWidget* BuildMenu(const Tray& tray) {
  GtkWidget* menu = gtk_menu_new();
  GtkWidget* open = gtk_menu_item_new_with_label(tray.openText.c_str());
  // The first item is the default one, as the double click does it too.
  GtkWidget* label = gtk_bin_get_child(GTK_BIN(open));
  gchar* markup = g_markup_printf_escaped("<b>%s</b>", tray.openText.c_str());
  gtk_label_set_markup(GTK_LABEL(label), markup);
  g_free(markup);
  GtkWidget* quit = gtk_menu_item_new_with_label(tray.quitText.c_str());
  g_signal_connect(open, "activate", G_CALLBACK(OnOpen), nullptr);
  g_signal_connect(quit, "activate", G_CALLBACK(OnQuit), nullptr);
  gtk_menu_shell_append(GTK_MENU_SHELL(menu), open);
  gtk_menu_shell_append(GTK_MENU_SHELL(menu), quit);
  gtk_widget_show_all(menu);
  // The menu's window is named after its items, so that it can be told from other pop-ups.
  const std::string title = tray.openText + "\n" + tray.quitText;
  gtk_window_set_title(GTK_WINDOW(gtk_widget_get_toplevel(menu)), title.c_str());
  return menu;
}

G_GNUC_BEGIN_IGNORE_DEPRECATIONS
void OnPopupMenu(GtkStatusIcon* icon, guint button, guint32 time, gpointer data) {
  auto* tray = static_cast<Tray*>(data);
  // Placed by the icon itself, beside the notification area whichever edge it sits on.
  gtk_menu_popup(GTK_MENU(tray->menu), nullptr, nullptr, gtk_status_icon_position_menu, icon, button, time);
}

gboolean OnButtonPress(GtkStatusIcon*, GdkEventButton* event, gpointer) {
  if (event->type == GDK_2BUTTON_PRESS && event->button == 1) Tell("mouse", kLeftButtonDoubleClick);
  return FALSE;
}

// The icon's window is classed after the program by its name; naming the icon after it is made
// would make it again, and GDK reports a critical for the second window the tray maps.
GtkStatusIcon* MakeIcon(Tray* tray) {
  GdkPixbuf* pixbuf = LoadIcon();
  GtkStatusIcon* icon = gtk_status_icon_new_from_pixbuf(pixbuf);
  g_object_unref(pixbuf);
  gtk_status_icon_set_title(icon, tray->tip.c_str());
  gtk_status_icon_set_tooltip_text(icon, tray->tip.c_str());
  g_signal_connect(icon, "popup-menu", G_CALLBACK(OnPopupMenu), tray);
  g_signal_connect(icon, "button-press-event", G_CALLBACK(OnButtonPress), tray);
  gtk_status_icon_set_visible(icon, TRUE);
  return icon;
}
G_GNUC_END_IGNORE_DEPRECATIONS

// The icon as a StatusNotifier item: the host draws it and shows the same menu, which it reads
// over the bus; the first item opens the monitor, as the double click does in the XEmbed tray.
AppIndicator* MakeIndicator(Tray* tray) {
  AppIndicator* indicator = app_indicator_new_with_path("QuarrixServerTray", kIconName,
                                                        APP_INDICATOR_CATEGORY_APPLICATION_STATUS,
                                                        IconFolder().c_str());
  app_indicator_set_title(indicator, tray->tip.c_str());
  app_indicator_set_icon_full(indicator, kIconName, tray->tip.c_str());
  app_indicator_set_menu(indicator, GTK_MENU(tray->menu));
  app_indicator_set_status(indicator, APP_INDICATOR_STATUS_ACTIVE);
  return indicator;
}

gboolean OnInput(GIOChannel* channel, GIOCondition condition, gpointer) {
  // The watchdog sends nothing; readable means it closed its end.
  gchar buffer[256];
  gsize count = 0;
  if ((condition & (G_IO_HUP | G_IO_ERR)) != 0 ||
      g_io_channel_read_chars(channel, buffer, sizeof buffer, &count, nullptr) != G_IO_STATUS_NORMAL || count == 0) {
    gtk_main_quit();
    return G_SOURCE_REMOVE;
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace

// The leak checker of sanitizer builds asks the program for its suppressions: fontconfig and GLib
// keep what GTK's start caches for the life of the process, which the tray never tears down; so
// do GIO's shared bus connection and the item's menu exporter.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libglib-2.0.so\n"
         "leak:libgio-2.0.so\n"
         "leak:libdbusmenu-glib.so\n";
}

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "QuarrixServerTray: no display\n");
    return 1;
  }
  if (argc != 4) {
    std::fprintf(stderr, "usage: QuarrixServerTray <tip> <open item> <quit item>\n");
    return 2;
  }
  Tray tray;
  tray.tip = argv[1];
  tray.openText = argv[2];
  tray.quitText = argv[3];
  tray.menu = BuildMenu(tray);
  if (StatusNotifierHostPresent())
    tray.indicator = MakeIndicator(&tray);
  else
    tray.icon = MakeIcon(&tray);
  GIOChannel* input = g_io_channel_unix_new(STDIN_FILENO);
  g_io_channel_set_encoding(input, nullptr, nullptr);
  g_io_add_watch(input, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), OnInput, nullptr);
  gtk_main();
  g_io_channel_unref(input);
  if (tray.indicator != nullptr) {
    // The item took the menu over and destroys it with itself.
    g_object_unref(tray.indicator);
  } else {
    g_object_unref(tray.icon);
    gtk_widget_destroy(tray.menu);
  }
  return 0;
}
