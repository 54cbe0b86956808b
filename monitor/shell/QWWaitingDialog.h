#pragma once

#include "monitor/shell/GQXMUWatchdogWaitWindow.h"

// Follows the watchdog's shutdown after the monitor asked it to quit: the status of the processes
// it still waits for, a bar that moves as components go away, and "Force Quit" while the watchdog
// waits. It closes when the watchdog is gone.
class QWWaitingDialog : public GQXMUWatchdogWaitWindow {
 public:
  QWWaitingDialog();

  // From the component status tool.
  void Update(GSubject* subject, int event) override;

 private:
  void UpdateStatus(bool forced);
};
