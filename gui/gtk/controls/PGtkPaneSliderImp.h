#pragma once

#include "gui/control/NimUIPaneSliderImp.h"
#include "gui/gtk/PGtkPaneImp.h"

// The slider: a GtkScale without a value label over whole numbers from the minimum to the
// maximum. Every change by the user reports ValueEdited; a change made without the pointer held
// (a key, a click on the trough) and the release that ends a drag report ValueAccepted after it.
// Changes by program report nothing.
class PGtkPaneSliderImp : public NimUIPaneSliderImp, public PGtkPaneImp {
 public:
  explicit PGtkPaneSliderImp(NimUIPane* pane) : PGtkPaneImp(pane) {}
  ~PGtkPaneSliderImp() override;

  void Create(NimUIPane* superPane, const NimUIRect& rect, bool horizontal) override;
  void SetValues(const NimUISliderValues& values) override;
  void GetValues(NimUISliderValues* values) const override;

  void GetBestRect(NimUIRect* rect) const override;

 protected:
  bool OnButtonPress(const GdkEventButton* event, double v, double h) override;
  bool OnButtonRelease(const GdkEventButton* event, double v, double h) override;

 private:
  static void HandleValueChanged(GtkAdjustment* adjustment, gpointer data);

  // Held by the imp too: the super-pane's widget may go before the pane does.
  GtkAdjustment* mAdjustment = nullptr;
  bool mPointerHeld = false;
  bool mMovedWhileHeld = false;
};
