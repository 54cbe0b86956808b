#include "monitor/program/QuarrixServerBackEnd.h"

#include <glib-unix.h>

#include <csignal>
#include <cstdio>

#include "gui/core/NimUIApplication.h"
#include "gui/gtk/PGtkBackEnd.h"
#include "monitor/shell/GQXMUApplication.h"

// The monitor runs on the GTK 3 back end. A termination request (SIGTERM, as a session's end or a
// service manager sends it) reaches the main loop as a source of its own and ends the monitor as
// its close box would, so the shut-down undoes every start-up step, without the question of the
// close box: at a session's end nobody answers it.

namespace {

guint gTerminateSource = 0;

gboolean OnTerminate(gpointer) {
  NimUIApplication* application = NimUIApplication::Get();
  if (auto* monitor = dynamic_cast<GQXMUApplication*>(application))
    monitor->QuitUnattended();
  else if (application != nullptr)
    application->Quit();
  return G_SOURCE_CONTINUE;
}

}  // namespace

bool InstallMonitorBackEnd() {
  if (!PGtkBackEnd::Install()) {
    std::fprintf(stderr, "QuarrixServer: no display could be opened (is DISPLAY set?)\n");
    return false;
  }
  gTerminateSource = g_unix_signal_add(SIGTERM, OnTerminate, nullptr);
  return true;
}

void UninstallMonitorBackEnd() {
  if (gTerminateSource != 0) g_source_remove(gTerminateSource);
  gTerminateSource = 0;
  PGtkBackEnd::Uninstall();
}
