#pragma once

#include "gui/gtk/PGtkPaneImp.h"

// The root container of a window: a pane box that fills the window's content area.
class PGtkPaneWindowPaneImp : public NimUIPaneWindowPaneImp, public PGtkPaneImp {
 public:
  explicit PGtkPaneWindowPaneImp(NimUIPane* pane);

  // A window pane is never made inside another pane.
  void Create(NimUIPane* superPane, const NimUIRect& rect) override;
  void Create(NimUIWindow* window, const NimUIRect& rect) override;
  void SetBorderStyle(int32_t) override {}
  // The box follows the window's size; the framework's rectangle only says where the content is.
  void SetBounds(const NimUIRect&) override {}
  GtkWidget* GetChildContainer() const override { return GetWidget(); }
};
