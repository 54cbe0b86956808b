#pragma once

#include <gtk/gtk.h>

#include "gui/gtk/transfer/PGtkDataSource.h"

// The data of a drag over one of this program's widgets: the targets the drag offers, and each
// payload asked from the drag's source when fetched. The source answers through the event loop,
// which runs until the answer came (or the source gave none within a generous limit, so that a
// source that went away cannot hang the program).
class PGtkDragDataSource : public PGtkDataSource {
 public:
  PGtkDragDataSource(GtkWidget* widget, GdkDragContext* context, guint time);
  ~PGtkDragDataSource() override;

  std::vector<GdkAtom> GetTargets() const override;
  bool Fetch(GdkAtom target, std::vector<uint8_t>* payload) override;

 private:
  GtkWidget* mWidget;
  GdkDragContext* mContext;
  guint mTime;
};
