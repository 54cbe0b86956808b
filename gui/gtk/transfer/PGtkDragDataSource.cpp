/*
 * Makes GTK's asynchronous drag answers look synchronous. Fetch puts a PendingFetch on its stack,
 * connects HandleReceived to the widget, sends the request and runs the main loop until the
 * handler marks the record done or the limit passes. Other events are dispatched meanwhile, so a
 * caller of Fetch can be re-entered.
 */
#include "gui/gtk/transfer/PGtkDragDataSource.h"

namespace {
// How long a fetch waits for the source's answer.
constexpr gint64 kFetchLimitMicroseconds = 10 * G_USEC_PER_SEC;

struct PendingFetch {
  GdkAtom target = GDK_NONE;
  bool done = false;
  bool ok = false;
  std::vector<uint8_t>* payload = nullptr;
};

void HandleReceived(GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData* data, guint, guint, gpointer user) {
  auto* fetch = static_cast<PendingFetch*>(user);
  if (fetch->done || gtk_selection_data_get_target(data) != fetch->target) return;
  fetch->done = true;
  const gint length = gtk_selection_data_get_length(data);
  // A negative length is a refusal: done is already set, so Fetch returns false without waiting
  // further. Length 0 succeeds with an empty payload.
  if (length < 0) return;
  const guchar* bytes = gtk_selection_data_get_data(data);
  fetch->payload->assign(bytes, bytes + length);
  fetch->ok = true;
}
}  // namespace

PGtkDragDataSource::PGtkDragDataSource(GtkWidget* widget, GdkDragContext* context, guint time)
    : mWidget(widget), mContext(context), mTime(time) {
  if (mWidget != nullptr) g_object_ref(mWidget);
  if (mContext != nullptr) g_object_ref(mContext);
}

PGtkDragDataSource::~PGtkDragDataSource() {
  if (mContext != nullptr) g_object_unref(mContext);
  if (mWidget != nullptr) g_object_unref(mWidget);
}

std::vector<GdkAtom> PGtkDragDataSource::GetTargets() const {
  std::vector<GdkAtom> targets;
  if (mContext == nullptr) return targets;
  for (GList* item = gdk_drag_context_list_targets(mContext); item != nullptr; item = item->next) {
    targets.push_back(GDK_POINTER_TO_ATOM(item->data));
  }
  return targets;
}

bool PGtkDragDataSource::Fetch(GdkAtom target, std::vector<uint8_t>* payload) {
  if (mWidget == nullptr || mContext == nullptr) return false;
  PendingFetch fetch;
  fetch.target = target;
  fetch.payload = payload;
  g_signal_connect(mWidget, "drag-data-received", G_CALLBACK(HandleReceived), &fetch);
  gtk_drag_get_data(mWidget, mContext, target, mTime);
  const gint64 deadline = g_get_monotonic_time() + kFetchLimitMicroseconds;
  while (!fetch.done && g_get_monotonic_time() < deadline) {
    // The iteration does not block, so the deadline is checked even when no event arrives; the
    // sleep of 1 ms keeps an idle wait from burning the processor.
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
  }
  // The handler holds a pointer into this stack frame, so it must go before the return, also after
  // a timeout.
  g_signal_handlers_disconnect_by_data(mWidget, &fetch);
  return fetch.ok;
}
