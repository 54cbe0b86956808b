/*
 * A stack of running loops and one parked exception are the state here. RunLoop pushes its loop,
 * runs it and pops it; the queued callbacks and ParkException only tell loops on that stack to
 * quit, so RunLoop does its own cleanup.
 */
#include "gui/gtk/PGtkLoops.h"

#include <vector>

#include "gui/core/NimUIApplication.h"

namespace PGtkLoops {
namespace {
std::vector<GMainLoop*>& Running() {
  static std::vector<GMainLoop*> running;
  return running;
}

std::exception_ptr& Parked() {
  static std::exception_ptr parked;
  return parked;
}

gboolean EndInnermost(gpointer) {
  if (!Running().empty()) g_main_loop_quit(Running().back());
  return G_SOURCE_REMOVE;
}

gboolean QuitAll(gpointer) {
  NimUIApplication* application = NimUIApplication::Get();
  if (application != nullptr) application->QuitReached();
  for (GMainLoop* loop : Running()) g_main_loop_quit(loop);
  return G_SOURCE_REMOVE;
}
}  // namespace

void RunLoop() {
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  Running().push_back(loop);
  NimUIApplication* application = NimUIApplication::Get();
  // GLib forgets a quit sent to a loop before it runs, so after a quit or a parked exception the
  // new loop is not started.
  if ((application == nullptr || !application->IsQuitting()) && !Parked()) g_main_loop_run(loop);
  Running().pop_back();
  g_main_loop_unref(loop);
  // An inner loop leaves the exception parked, since its caller may itself stand inside a GTK
  // callback.
  if (Running().empty()) RethrowParked();
}

void ParkException(std::exception_ptr exception) {
  // The first exception is kept; later ones are dropped.
  if (!Parked()) Parked() = exception;
  for (GMainLoop* loop : Running()) g_main_loop_quit(loop);
}

void RethrowParked() {
  std::exception_ptr parked = Parked();
  Parked() = nullptr;
  if (parked) std::rethrow_exception(parked);
}

void QueueEndInnermost() { g_idle_add_full(G_PRIORITY_DEFAULT, EndInnermost, nullptr, nullptr); }

void QueueQuit() { g_idle_add_full(G_PRIORITY_DEFAULT, QuitAll, nullptr, nullptr); }

int CountRunning() { return static_cast<int>(Running().size()); }

bool EventsWaiting() {
  if (gdk_display_get_default() != nullptr && gdk_events_pending()) return true;
  NimUIApplication* application = NimUIApplication::Get();
  return application != nullptr && application->CountPendingEvents() > 0;
}
}  // namespace PGtkLoops
