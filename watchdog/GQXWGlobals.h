#pragma once

class GQXWProcessMonitor;

// The watchdog's process-wide process monitor: null until the runner installs it. Installing
// deletes the one before. Only the main thread uses it, or a thread holding the process lock.
GQXWProcessMonitor* GetProcessMonitor();
void SetProcessMonitor(GQXWProcessMonitor* monitor);
