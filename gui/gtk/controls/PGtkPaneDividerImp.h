#pragma once

#include "gui/control/NimUIPaneDividerImp.h"
#include "gui/gtk/PGtkPaneImp.h"

// The divider: a GtkSeparator, vertical for orientation 0 and horizontal for 1 (other values
// give a horizontal one); its preferred size is 2 x 2.
class PGtkPaneDividerImp : public NimUIPaneDividerImp, public PGtkPaneImp {
 public:
  explicit PGtkPaneDividerImp(NimUIPane* pane) : PGtkPaneImp(pane) {}

  void Create(NimUIPane* superPane, const NimUIRect& rect, int32_t orientation) override {
    if (superPane == nullptr) return;
    GtkWidget* line = gtk_separator_new(orientation == 0 ? GTK_ORIENTATION_VERTICAL : GTK_ORIENTATION_HORIZONTAL);
    if (AdoptWidget(line, superPane, rect)) SetCaptureMouse(true);
  }
  void GetBestRect(NimUIRect* rect) const override { *rect = NimUIRect{0, 0, 2, 2}; }
};
