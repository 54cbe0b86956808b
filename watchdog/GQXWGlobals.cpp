#include "watchdog/GQXWGlobals.h"

#ifdef QXW_HAS_PROCESS_MONITOR
#include "watchdog/GQXWProcessMonitor.h"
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
