#pragma once

#include "gui/core/NimUIGeometry.h"

class NimUIPane;

// The process-wide press-and-hold tracker as windows and panes use it: a left press starts it,
// every release cancels it, and a pane that goes stops it when it is the tracked pane. The
// tracker installs itself; without one these calls do nothing.
class NimUIClickAndHoldHook {
 public:
  virtual ~NimUIClickAndHoldHook() = default;
  virtual void Start(NimUIPane* pane, const NimUIPoint& point) = 0;
  virtual void Cancel() = 0;
  virtual void StopIfTracking(NimUIPane* pane) = 0;

  static NimUIClickAndHoldHook* Get();
  // The hook is not owned; null uninstalls.
  static void Install(NimUIClickAndHoldHook* hook);
};
