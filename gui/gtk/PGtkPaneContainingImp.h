#pragma once

#include "gui/gtk/PGtkPaneImp.h"

// A pane that holds other panes: a pane box whose children are the widgets of its sub-panes.
class PGtkPaneContainingImp : public NimUIPaneContainingImp, public PGtkPaneImp {
 public:
  explicit PGtkPaneContainingImp(NimUIPane* pane);

  void Create(NimUIPane* superPane, const NimUIRect& rect) override;
  // 1 draws a sunken one-pixel frame inside the pane.
  void SetBorderStyle(int32_t style) override;
  GtkWidget* GetChildContainer() const override { return GetWidget(); }

 protected:
  bool OnDraw(cairo_t* cr) override;

 private:
  int32_t mBorderStyle;
};
