#pragma once

#include <cstdint>
#include <memory>

#include "gui/core/NimUIGeometry.h"
#include "gui/repeater/NimUIOneShotOnIdleTime.h"

class ClickAndHoldHelperImp;
class NimUIPane;

// The process-wide press-and-hold timer. A window starts it when a plain left press lands on one
// of its sub-panes; half a second later, at idle time, the platform's hold operation runs, unless
// the press ended, a drag began or the pane went first. The hold happens only through the
// one-shot's tick.
class ClickAndHoldHelper : public NimUIOneShotOnIdleTime {
 public:
  static constexpr double kHoldDelay = 0.5;

  // Made on first use; lives until Reset or program exit.
  static ClickAndHoldHelper* Instance();
  // Deletes the instance (a test back end that is installed anew).
  static void Reset();
  // For a pane that goes: a hold of that pane is cancelled. Makes no instance.
  static void PaneGoing(NimUIPane* pane);

  ~ClickAndHoldHelper() override;

  // Nothing for a null pane. A running hold is stopped and forgotten; the point, in window
  // (root) coordinates, is kept in the pane's local coordinates.
  void Start(NimUIPane* pane, const NimUIPoint& windowPoint);
  void Cancel();

  NimUIPane* GetHeldPane() const { return mHeldPane; }
  ClickAndHoldHelperImp* GetImp() const { return mImp.get(); }

 protected:
  void Action() override;

 private:
  ClickAndHoldHelper();

  NimUIPane* mHeldPane;
  int32_t mPressV;
  int32_t mPressH;
  std::unique_ptr<ClickAndHoldHelperImp> mImp;
};
