/*
 * Turns GTK's drag signals on one widget into enter, over, leave and drop calls on mTarget, and
 * sends the action chosen there back to the source. mContext holds the drag that is now inside; a
 * motion or a drop with another context goes through Enter first. HandleLeave merely queues an
 * idle callback, kept in mLeaveSource, which a returning motion or a drop cancels.
 */
#include "gui/gtk/transfer/PGtkDropTarget.h"

#include <memory>

#include "gui/dragdrop/NimUIDragActions.h"
#include "gui/gtk/PGtkPaneImp.h"
#include "gui/gtk/transfer/PGtkDragDataSource.h"
#include "gui/gtk/transfer/PGtkMimeDataMap.h"
#include "gui/pane/NimUIPane.h"

namespace {
// Milliseconds cut to 32 bits, so the value wraps to 0 after about 49.7 days; compare two readings
// by their unsigned difference, not by which is larger.
uint32_t ClockNow() { return static_cast<uint32_t>(g_get_monotonic_time() / 1000); }
}  // namespace

PGtkDropTarget::PGtkDropTarget(NimUIPane* pane, GtkWidget* widget)
    : mPane(pane), mWidget(widget), mTarget(pane, ClockNow()) {
  g_object_ref(mWidget);
  // No default handling: every decision is the pane's, through the framework's drop target.
  gtk_drag_dest_set(mWidget, static_cast<GtkDestDefaults>(0), nullptr, 0,
                    static_cast<GdkDragAction>(GDK_ACTION_COPY | GDK_ACTION_MOVE));
  g_signal_connect(mWidget, "drag-motion", G_CALLBACK(HandleMotion), this);
  g_signal_connect(mWidget, "drag-leave", G_CALLBACK(HandleLeave), this);
  g_signal_connect(mWidget, "drag-drop", G_CALLBACK(HandleDrop), this);
}

PGtkDropTarget::~PGtkDropTarget() {
  // The idle callback and the signal handlers hold a bare pointer to this object, so both must be
  // gone before it is.
  if (mLeaveSource != 0) g_source_remove(mLeaveSource);
  g_signal_handlers_disconnect_matched(mWidget, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
  gtk_drag_dest_unset(mWidget);
  ForgetContext();
  g_object_unref(mWidget);
}

int32_t PGtkDropTarget::ActionsFromGdk(GdkDragAction actions) {
  int32_t result = kNimUIDragActionNone;
  // Bits other than copy and move fall away: GDK's copy with link, 2 | 8 = 10, gives copy alone.
  if ((actions & GDK_ACTION_COPY) != 0) result |= kNimUIDragActionCopy;
  if ((actions & GDK_ACTION_MOVE) != 0) result |= kNimUIDragActionMove;
  return result;
}

GdkDragAction PGtkDropTarget::GdkFromAction(int32_t action) {
  // Takes a single action, not a set: copy and move combined match neither test and give 0, which
  // refuses the drag.
  if (action == kNimUIDragActionCopy) return GDK_ACTION_COPY;
  if (action == kNimUIDragActionMove) return GDK_ACTION_MOVE;
  return static_cast<GdkDragAction>(0);
}

NimUIPoint PGtkDropTarget::LocalPoint(gint x, gint y) const {
  return mPane->FrameToLocal(NimUIPoint{static_cast<double>(y), static_cast<double>(x)});
}

uint32_t PGtkDropTarget::CurrentModifiers() const {
  GdkWindow* window = gtk_widget_get_window(mWidget);
  // An unrealized widget has no window to ask, and a seat may have no pointer; both count as no
  // modifiers held.
  if (window == nullptr) return 0;
  GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
  GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
  if (pointer == nullptr) return 0;
  GdkModifierType mask = static_cast<GdkModifierType>(0);
  gdk_window_get_device_position(window, pointer, nullptr, nullptr, &mask);
  return PGtkPaneImp::ModifiersFromState(mask);
}

void PGtkDropTarget::ForgetContext() {
  if (mContext == nullptr) return;
  g_object_unref(mContext);
  mContext = nullptr;
}

void PGtkDropTarget::Enter(GdkDragContext* context, gint x, gint y, guint time) {
  // A drag that left without a drop ends before the next one enters.
  if (mLeaveSource != 0) {
    g_source_remove(mLeaveSource);
    mLeaveSource = 0;
    FinishLeave();
  }
  // The reference also keeps the address from being reused by a later context, which the pointer
  // comparisons in the handlers rely on.
  mContext = static_cast<GdkDragContext*>(g_object_ref(context));
  NimUIMimeDataMap* map = PGtkMimeDataMap::Build(std::make_shared<PGtkDragDataSource>(mWidget, context, time));
  const int32_t action = mTarget.DragEnter(map, LocalPoint(x, y), ActionsFromGdk(gdk_drag_context_get_actions(context)),
                                           CurrentModifiers());
  gdk_drag_status(context, GdkFromAction(action), time);
}

gboolean PGtkDropTarget::HandleMotion(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time, gpointer data) {
  auto* self = static_cast<PGtkDropTarget*>(data);
  if (context != self->mContext) {
    self->Enter(context, x, y, time);
    // TRUE claims the position as a drop zone even when the status sent was 0; the status alone
    // tells the source whether a drop would be accepted.
    return TRUE;
  }
  if (self->mLeaveSource != 0) {
    // The pointer came back before the leave took effect: the drag goes on.
    g_source_remove(self->mLeaveSource);
    self->mLeaveSource = 0;
  }
  const int32_t action =
      self->mTarget.DragOver(self->LocalPoint(x, y), ActionsFromGdk(gdk_drag_context_get_actions(context)),
                             self->CurrentModifiers(), ClockNow());
  gdk_drag_status(context, GdkFromAction(action), time);
  return TRUE;
}

void PGtkDropTarget::HandleLeave(GtkWidget*, GdkDragContext* context, guint, gpointer data) {
  auto* self = static_cast<PGtkDropTarget*>(data);
  if (context != self->mContext || self->mLeaveSource != 0) return;
  // The callback cannot run before control returns to the main loop, so a drop signalled directly
  // after this leave still finds mLeaveSource set and cancels it.
  self->mLeaveSource = g_idle_add(LeaveLater, self);
}

gboolean PGtkDropTarget::LeaveLater(gpointer data) {
  auto* self = static_cast<PGtkDropTarget*>(data);
  // Returning G_SOURCE_REMOVE ends the source, so its id is cleared first; a stale one would make
  // a later handler remove a source that no longer exists.
  self->mLeaveSource = 0;
  self->FinishLeave();
  return G_SOURCE_REMOVE;
}

void PGtkDropTarget::FinishLeave() {
  if (mContext == nullptr) return;
  // Cleared before the call out, so code run by DragLeave already sees no current drag here.
  ForgetContext();
  mTarget.DragLeave();
}

gboolean PGtkDropTarget::HandleDrop(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time, gpointer data) {
  auto* self = static_cast<PGtkDropTarget*>(data);
  if (self->mLeaveSource != 0) {
    g_source_remove(self->mLeaveSource);
    self->mLeaveSource = 0;
  }
  // If the leave has already taken effect, mContext is null and the drag enters again, so that the
  // drop target sees an enter before the drop.
  if (context != self->mContext) self->Enter(context, x, y, time);
  // ForgetContext gives up this object's reference while the context is still needed for the
  // status and the finish.
  g_object_ref(context);
  const int32_t action = self->mTarget.Drop(
      self->LocalPoint(x, y), ActionsFromGdk(gdk_drag_context_get_actions(context)), self->CurrentModifiers());
  self->ForgetContext();
  // The source learns the performed action from the finish, which carries the last status.
  gdk_drag_status(context, GdkFromAction(action), time);
  // The third argument asks the source to delete its data, so it is true for a move alone; no
  // action reports the drop as failed.
  gtk_drag_finish(context, action != kNimUIDragActionNone, action == kNimUIDragActionMove, time);
  g_object_unref(context);
  return TRUE;
}
