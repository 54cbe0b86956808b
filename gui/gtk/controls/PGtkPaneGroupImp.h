#pragma once

#include "gui/control/NimUIPaneGroupImp.h"
#include "gui/gtk/PGtkPaneImp.h"

// The group frame: a GtkFrame without a title, drawn etched in.
class PGtkPaneGroupImp : public NimUIPaneGroupImp, public PGtkPaneImp {
 public:
  explicit PGtkPaneGroupImp(NimUIPane* pane) : PGtkPaneImp(pane) {}

  void Create(NimUIPane* superPane, const NimUIRect& rect) override {
    if (superPane == nullptr) return;
    GtkWidget* frame = gtk_frame_new(nullptr);
    gtk_frame_set_shadow_type(GTK_FRAME(frame), GTK_SHADOW_ETCHED_IN);
    AdoptWidget(frame, superPane, rect);
  }
};
