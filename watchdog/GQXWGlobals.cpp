#include "watchdog/GQXWGlobals.h"

#if __has_include("watchdog/GQXWProcessMonitor.h")
#include "watchdog/GQXWProcessMonitor.h"
#define QXW_HAS_PROCESS_MONITOR 1
#endif

namespace {
GQXWProcessMonitor* gProcessMonitor = nullptr;
}  // namespace

GQXWProcessMonitor* GetProcessMonitor() { return gProcessMonitor; }

void SetProcessMonitor(GQXWProcessMonitor* monitor) {
  if (monitor == gProcessMonitor) return;
  GQXWProcessMonitor* old = gProcessMonitor;
  gProcessMonitor = monitor;
#ifdef QXW_HAS_PROCESS_MONITOR
  delete old;
#else
  (void)old;
#endif
}
