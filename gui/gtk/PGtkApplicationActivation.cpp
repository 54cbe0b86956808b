/*
 * Turns GTK's window-by-window focus changes into one activation state for the program. Emission
 * hooks on the focus signals queue a single idle Settle, which looks at the top-level windows and
 * sends an event only if the result differs from gActive. gSettle holds the pending idle source,
 * so a burst of changes costs one check.
 */
#include "gui/gtk/PGtkApplicationActivation.h"

#include <gtk/gtk.h>

#include "gui/core/NimUIApplication.h"
#include "gui/core/NimUIEvent.h"
#include "sysframework/core/NimSysFourCharCode.h"

namespace {
guint gFocusInSignal = 0;
guint gFocusOutSignal = 0;
gulong gFocusInHook = 0;
gulong gFocusOutHook = 0;
guint gSettle = 0;
bool gActive = false;

bool AnyWindowActive() {
  GList* windows = gtk_window_list_toplevels();
  bool active = false;
  for (GList* item = windows; item != nullptr && !active; item = item->next) {
    active = gtk_window_is_active(GTK_WINDOW(item->data)) != FALSE;
  }
  g_list_free(windows);
  return active;
}

gboolean Settle(gpointer) {
  // Cleared before the event goes out, so that a focus change its handler causes can queue another
  // Settle.
  gSettle = 0;
  const bool active = AnyWindowActive();
  if (active == gActive) return G_SOURCE_REMOVE;
  gActive = active;
  NimUIApplication* application = NimUIApplication::Get();
  if (application != nullptr) {
    NimUIEvent event(NimSys::FourCharCode(active ? "acta" : "daca"));
    application->HandleEvent(&event);
  }
  return G_SOURCE_REMOVE;
}

gboolean OnFocusChange(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
  if (count > 0 && GTK_IS_WINDOW(g_value_get_object(&values[0])) && gSettle == 0) {
    gSettle = g_idle_add(Settle, nullptr);
  }
  // TRUE keeps the hook connected; FALSE would remove it after this emission.
  return TRUE;
}
}  // namespace

namespace PGtkApplicationActivation {
void Install() {
  if (gFocusInHook != 0) return;
  gFocusInSignal = g_signal_lookup("focus-in-event", GTK_TYPE_WIDGET);
  gFocusOutSignal = g_signal_lookup("focus-out-event", GTK_TYPE_WIDGET);
  gFocusInHook = g_signal_add_emission_hook(gFocusInSignal, 0, OnFocusChange, nullptr, nullptr);
  gFocusOutHook = g_signal_add_emission_hook(gFocusOutSignal, 0, OnFocusChange, nullptr, nullptr);
}

void Uninstall() {
  if (gFocusInHook != 0) g_signal_remove_emission_hook(gFocusInSignal, gFocusInHook);
  if (gFocusOutHook != 0) g_signal_remove_emission_hook(gFocusOutSignal, gFocusOutHook);
  gFocusInHook = 0;
  gFocusOutHook = 0;
  // A Settle still queued would otherwise run after the hooks are gone and could set gActive
  // again.
  if (gSettle != 0) g_source_remove(gSettle);
  gSettle = 0;
  gActive = false;
}
}  // namespace PGtkApplicationActivation
