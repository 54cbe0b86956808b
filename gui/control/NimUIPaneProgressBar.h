#pragma once

#include <cstdint>

#include "gui/pane/NimUIPane.h"
#include "sysframework/quantity/StatusReporting.h"

class NimUIPaneProgressBarImp;

// A progress bar ('prob'), also a progress reporter: the current stage's value against its
// maximum shows on the bar. PostProgress is the one operation of the pane tree that any thread
// may call; everything else belongs to the user-interface thread.
class NimUIPaneProgressBar : public NimUIPane, public NimSys::StatusReporting {
 public:
  static constexpr int32_t kPositionRange = 65535;

  NimUIPaneProgressBar(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description = nullptr);
  // Withdraws the values still posted to the bar, so that none reaches it once it is gone.
  ~NimUIPaneProgressBar() override;

  uint32_t GetPaneKind() const override;
  // 'pbue' sets the value (or starts the indeterminate bar) and refreshes.
  void HandleEvent(NimUIEvent* event) override;
  void ReportProgress() override;
  void ReportStatus() override;

  void SetMaximum(float maximum);
  float GetMaximum() const;
  // Any thread. On the user-interface thread the value shows before the call returns; from
  // another thread it is posted and shows when the user-interface thread handles it.
  void PostProgress(float value);
  void StartIndeterminate();

  // The native position of a value, the same on every back end: value / maximum x 65535,
  // truncated and held within 0 .. 65535; 0 for a maximum of 0 or less and for values that are
  // not finite.
  static int32_t PositionFor(float value, float maximum);

 private:
  // The current stage's value while it counts, else 0.
  float CurrentStageValue();

  NimUIPaneProgressBarImp* mProgressBarImp;
};
