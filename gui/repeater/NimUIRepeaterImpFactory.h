#pragma once

#include <memory>

class ClickAndHoldHelper;
class ClickAndHoldHelperImp;
class NimUIRepeaterBase;
class NimUIRepeaterImp;

// The factory of the installed back end's timers: the platform repeater of every repeater, and
// the platform side of the press-and-hold timer.
class NimUIRepeaterImpFactory {
 public:
  virtual ~NimUIRepeaterImpFactory() = default;

  virtual NimUIRepeaterImp* CreateRepeaterImp(NimUIRepeaterBase* repeater) = 0;
  virtual ClickAndHoldHelperImp* CreateClickAndHoldImp(ClickAndHoldHelper* helper) = 0;

  // Throws std::logic_error when no back end was installed.
  static NimUIRepeaterImpFactory* Get();
  static void Install(std::unique_ptr<NimUIRepeaterImpFactory> factory);
};
