// A StatusNotifier watcher of the tests' own, on the session bus it is started with: it owns
// org.kde.StatusNotifierWatcher as a desktop's panel does, tells whether a host is registered
// ("host" as the argument: yes; anything else: no), and prints "ready" once it owns the name and
// "item <sender> <service>" for each item that registers, one line each on its standard output.
//
// qx-notifier-watcher host|nohost
#include <gio/gio.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kInterface[] =
    "<node>"
    " <interface name='org.kde.StatusNotifierWatcher'>"
    "  <method name='RegisterStatusNotifierItem'><arg name='service' type='s' direction='in'/></method>"
    "  <method name='RegisterStatusNotifierHost'><arg name='service' type='s' direction='in'/></method>"
    "  <property name='RegisteredStatusNotifierItems' type='as' access='read'/>"
    "  <property name='IsStatusNotifierHostRegistered' type='b' access='read'/>"
    "  <property name='ProtocolVersion' type='i' access='read'/>"
    "  <signal name='StatusNotifierItemRegistered'><arg type='s'/></signal>"
    "  <signal name='StatusNotifierItemUnregistered'><arg type='s'/></signal>"
    "  <signal name='StatusNotifierHostRegistered'/>"
    " </interface>"
    "</node>";

struct Watcher {
  GMainLoop* loop = nullptr;
  bool host = false;
  std::vector<std::string> items;
};

void Print(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

void OnMethod(GDBusConnection* connection, const gchar* sender, const gchar*, const gchar*, const gchar* method,
              GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
  auto* watcher = static_cast<Watcher*>(data);
  const gchar* service = nullptr;
  g_variant_get(parameters, "(&s)", &service);
  if (std::strcmp(method, "RegisterStatusNotifierItem") == 0) {
    // An item names its bus name or its object path; the pair of sender and path finds it.
    const std::string item = service[0] == '/' ? std::string(sender) + service : std::string(service);
    watcher->items.push_back(item);
    g_dbus_connection_emit_signal(connection, nullptr, "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                                  "StatusNotifierItemRegistered", g_variant_new("(s)", item.c_str()), nullptr);
    Print(std::string("item ") + sender + " " + service);
  }
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

GVariant* OnGetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name, GError**,
                        gpointer data) {
  auto* watcher = static_cast<Watcher*>(data);
  if (std::strcmp(name, "IsStatusNotifierHostRegistered") == 0) return g_variant_new_boolean(watcher->host);
  if (std::strcmp(name, "ProtocolVersion") == 0) return g_variant_new_int32(0);
  GVariantBuilder items;
  g_variant_builder_init(&items, G_VARIANT_TYPE("as"));
  for (const std::string& item : watcher->items) g_variant_builder_add(&items, "s", item.c_str());
  return g_variant_builder_end(&items);
}

void OnBus(GDBusConnection* connection, const gchar*, gpointer data) {
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterface, nullptr);
  static const GDBusInterfaceVTable kTable = {OnMethod, OnGetProperty, nullptr, {nullptr}};
  g_dbus_connection_register_object(connection, "/StatusNotifierWatcher", node->interfaces[0], &kTable, data,
                                    nullptr, nullptr);
  g_dbus_node_info_unref(node);
}

void OnName(GDBusConnection*, const gchar*, gpointer) { Print("ready"); }

void OnNameLost(GDBusConnection*, const gchar*, gpointer data) { g_main_loop_quit(static_cast<Watcher*>(data)->loop); }

}  // namespace

int main(int argc, char** argv) {
  Watcher watcher;
  watcher.host = argc > 1 && std::strcmp(argv[1], "host") == 0;
  watcher.loop = g_main_loop_new(nullptr, FALSE);
  // The object is registered when the bus is reached, before the name is acquired.
  g_bus_own_name(G_BUS_TYPE_SESSION, "org.kde.StatusNotifierWatcher", G_BUS_NAME_OWNER_FLAGS_NONE, OnBus, OnName,
                 OnNameLost, &watcher, nullptr);
  g_main_loop_run(watcher.loop);
  g_main_loop_unref(watcher.loop);
  return 0;
}
