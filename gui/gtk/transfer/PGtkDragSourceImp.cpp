#include "gui/gtk/transfer/PGtkDragSourceImp.h"

#include <memory>

#include "gui/dragdrop/NimUIDragActions.h"
#include "gui/dragdrop/NimUIMimeDataMap.h"
#include "gui/gtk/PGtkPaneImp.h"
#include "gui/gtk/transfer/PGtkDataOffer.h"

namespace {
struct RunningDrag {
  PGtkDataOffer* offer = nullptr;
  bool ended = false;
  bool failed = false;
};

void HandleDataGet(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer user) {
  static_cast<RunningDrag*>(user)->offer->Render(data);
}

gboolean HandleFailed(GtkWidget*, GdkDragContext*, GtkDragResult, gpointer user) {
  static_cast<RunningDrag*>(user)->failed = true;
  // No animation of the icon flying back: the drag is over for the program at once.
  return TRUE;
}

void HandleEnd(GtkWidget*, GdkDragContext*, gpointer user) { static_cast<RunningDrag*>(user)->ended = true; }

// A widget that goes during the drag ends it: no end would be announced for it any more.
void HandleDestroyed(GtkWidget*, gpointer user) {
  auto* drag = static_cast<RunningDrag*>(user);
  drag->failed = true;
  drag->ended = true;
}
}  // namespace

PGtkDragSourceImp::~PGtkDragSourceImp() { delete mWaiting; }

void PGtkDragSourceImp::SetMimeData(NimUIMimeDataMap* map) {
  if (map == mWaiting) return;
  delete mWaiting;
  mWaiting = map;
}

int32_t PGtkDragSourceImp::PerformedAction(bool dropped, GdkDragAction selected) {
  if (!dropped) return kNimUIDragActionNone;
  if (selected == GDK_ACTION_COPY) return kNimUIDragActionCopy;
  if (selected == GDK_ACTION_MOVE) return kNimUIDragActionMove;
  return kNimUIDragActionNone;
}

int32_t PGtkDragSourceImp::DoDrag(int32_t actions) {
  auto offer = std::make_unique<PGtkDataOffer>(mWaiting);
  mWaiting = nullptr;
  PGtkPaneImp* imp = PGtkPaneImp::FromPane(GetPane());
  GtkWidget* widget = imp != nullptr ? imp->GetWidget() : nullptr;
  if (widget == nullptr) return kNimUIDragActionNone;
  int gdkActions = 0;
  if ((actions & kNimUIDragActionCopy) != 0) gdkActions |= GDK_ACTION_COPY;
  if ((actions & kNimUIDragActionMove) != 0) gdkActions |= GDK_ACTION_MOVE;

  RunningDrag drag;
  drag.offer = offer.get();
  g_object_ref(widget);
  g_signal_connect(widget, "drag-data-get", G_CALLBACK(HandleDataGet), &drag);
  g_signal_connect(widget, "drag-failed", G_CALLBACK(HandleFailed), &drag);
  g_signal_connect(widget, "drag-end", G_CALLBACK(HandleEnd), &drag);
  g_signal_connect(widget, "destroy", G_CALLBACK(HandleDestroyed), &drag);
  GtkTargetList* targets = offer->CreateTargetList();
  GdkEvent* event = gtk_get_current_event();
  GdkDragContext* context =
      gtk_drag_begin_with_coordinates(widget, targets, static_cast<GdkDragAction>(gdkActions), 1, event, -1, -1);
  if (event != nullptr) gdk_event_free(event);
  gtk_target_list_unref(targets);
  int32_t performed = kNimUIDragActionNone;
  if (context != nullptr) {
    g_object_ref(context);
    // The drag is modal for the program, as the platform's drag loop is elsewhere.
    while (!drag.ended) g_main_context_iteration(nullptr, TRUE);
    performed = PerformedAction(!drag.failed, gdk_drag_context_get_selected_action(context));
    g_object_unref(context);
  }
  // A widget destroyed during the drag has lost its handlers already.
  g_signal_handlers_disconnect_by_data(widget, &drag);
  g_object_unref(widget);
  return performed;
}
