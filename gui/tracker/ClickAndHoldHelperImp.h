#pragma once

#include "gui/core/NimUIGeometry.h"

class ClickAndHoldHelper;
class NimUIPane;

// The platform side of press-and-hold: what happens when a press was held long enough.
class ClickAndHoldHelperImp {
 public:
  explicit ClickAndHoldHelperImp(ClickAndHoldHelper* helper) : mHelper(helper) {}
  ClickAndHoldHelperImp(const ClickAndHoldHelperImp&) = delete;
  ClickAndHoldHelperImp& operator=(const ClickAndHoldHelperImp&) = delete;
  virtual ~ClickAndHoldHelperImp() = default;

  // The pane that was held and the press point in its local coordinates.
  virtual void Hold(NimUIPane* pane, const NimUIPoint& point) = 0;

 private:
  ClickAndHoldHelper* mHelper;
};
