/*
 * Holds and owns the process-wide monitor.
 */
#include "watchdog/GQXWGlobals.h"

#include "watchdog/GQXWProcessMonitor.h"

namespace {
GQXWProcessMonitor* gProcessMonitor = nullptr;
}  // namespace

GQXWProcessMonitor* GetProcessMonitor() { return gProcessMonitor; }

void SetProcessMonitor(GQXWProcessMonitor* monitor) {
  // Without this check, installing the current monitor again would delete the one in use.
  if (monitor == gProcessMonitor) return;
  GQXWProcessMonitor* old = gProcessMonitor;
  gProcessMonitor = monitor;
  delete old;
}
