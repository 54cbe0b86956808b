#pragma once

#include "base/signal/GSubject.h"

// The base of every monitor tool. A tool's observers are the monitor's views and panes, which
// belong to the main thread: a notification raised while the main thread holds the process lock
// goes out at once, one raised while the SOAP tool has lent the lock out (the tick's window) is
// parked with the SOAP tool and delivered at the end of that tick.
class GQXMTToolBase : public GSubject {
 public:
  GQXMTToolBase() = default;
  // A notification of this tool still parked is dropped, so none reaches a tool that is gone.
  ~GQXMTToolBase() override;

  // Called when a user of the tool (a view, the main window) starts and stops using it; several
  // tools register with the tool registry here.
  virtual void StartUse() {}
  virtual void StopUse() {}

  // Notifies the observers now or parks the notification (above).
  void Notify(int event);
};
