#pragma once

#include <gtk/gtk.h>

#include "gui/dragdrop/NimUIDragSourceImp.h"

// A drag that starts in this program, run with GTK's drag and drop from the pane's widget: the
// waiting map is offered through the MIME convertors, and the drag runs the event loop until it
// ends. The performed action is the one the target chose when the data was dropped, 0 when the
// drag was cancelled (Escape) or refused.
class PGtkDragSourceImp : public NimUIDragSourceImp {
 public:
  explicit PGtkDragSourceImp(NimUIPane* pane) : NimUIDragSourceImp(pane) {}
  ~PGtkDragSourceImp() override;

  void SetMimeData(NimUIMimeDataMap* map) override;
  int32_t DoDrag(int32_t actions) override;

  // The framework's action of the drag's outcome: copy or move only when it was dropped.
  static int32_t PerformedAction(bool dropped, GdkDragAction selected);

 private:
  NimUIMimeDataMap* mWaiting = nullptr;
};
