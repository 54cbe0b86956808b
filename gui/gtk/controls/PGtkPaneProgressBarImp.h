#pragma once

#include "gui/control/NimUIPaneProgressBarImp.h"
#include "gui/gtk/PGtkPaneImp.h"

// The progress bar: a GtkProgressBar on the native range 0 .. 65535 (its fraction is the position
// over 65535). The indeterminate bar pulses every 100 ms until the control goes.
class PGtkPaneProgressBarImp : public NimUIPaneProgressBarImp, public PGtkPaneImp {
 public:
  static constexpr int32_t kRange = 65535;

  explicit PGtkPaneProgressBarImp(NimUIPane* pane) : PGtkPaneImp(pane) {}
  ~PGtkPaneProgressBarImp() override;

  // Made at the pane's own frame, also without a super-pane (then it stays without a widget and
  // every call does nothing).
  void Create(NimUIPane* superPane, const NimUIRect& rect) override;
  void SetValue(float value) override;
  void SetMaximum(float maximum) override { mMaximum = maximum; }
  void StartIndeterminate() override;
  float GetMaximum() const override { return mMaximum; }

  void DestroyWindow() override;
  void GetBestRect(NimUIRect* rect) const override { *rect = NimUIRect{0, 0, 16, 16}; }

  // The position last shown, 0 .. 65535.
  int32_t GetPosition() const { return mPosition; }
  bool IsIndeterminate() const { return mPulse != 0; }

 private:
  void StopPulse();
  static gboolean Pulse(gpointer data);

  float mMaximum = 100.0f;
  int32_t mPosition = 0;
  guint mPulse = 0;
};
