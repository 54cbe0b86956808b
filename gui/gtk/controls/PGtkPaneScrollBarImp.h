#pragma once

#include "gui/control/NimUIPaneScrollBarImp.h"
#include "gui/gtk/PGtkPaneImp.h"

// The scroll bar: a GtkScrollbar on an adjustment from 0 to the total with the page as its page
// size, so the toolkit keeps the position inside 0 .. total - page and steps by the pane's line
// and page steps. While the page covers the total the pane is disabled and the values last set
// are reported; otherwise the control holds them. Every change, by program or user, reports
// ValueEdited to the pane.
class PGtkPaneScrollBarImp : public NimUIPaneScrollBarImp, public PGtkPaneImp {
 public:
  explicit PGtkPaneScrollBarImp(NimUIPane* pane) : PGtkPaneImp(pane) {}
  ~PGtkPaneScrollBarImp() override;

  void Create(NimUIPane* superPane, const NimUIRect& rect, int32_t orientation) override;
  void SetValues(const NimUIScrollBarValues& values) override;
  void GetValues(NimUIScrollBarValues* values) const override;

  void GetBestRect(NimUIRect* rect) const override;

 private:
  void ApplySteps();
  static void HandleValueChanged(GtkAdjustment* adjustment, gpointer data);

  // Held by the imp as well as by the bar: a super-pane's widget is destroyed before its
  // sub-panes go, and a sub-pane going still sets the bar's values.
  GtkAdjustment* mAdjustment = nullptr;
  int32_t mOrientation = 0;
  NimUIScrollBarValues mStored;
};
