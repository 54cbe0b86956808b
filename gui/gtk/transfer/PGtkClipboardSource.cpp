/*
 * Reads a clipboard through GTK's waiting calls: the constructor copies the list of targets, and
 * Fetch asks for the bytes of one. A reference keeps the clipboard alive as long as the source;
 * with a null clipboard there are no targets and Fetch fails.
 */
#include "gui/gtk/transfer/PGtkClipboardSource.h"

PGtkClipboardSource::PGtkClipboardSource(GtkClipboard* clipboard) : mClipboard(clipboard) {
  if (mClipboard == nullptr) return;
  g_object_ref(mClipboard);
  GdkAtom* targets = nullptr;
  gint count = 0;
  if (gtk_clipboard_wait_for_targets(mClipboard, &targets, &count) && targets != nullptr) {
    mTargets.assign(targets, targets + count);
  }
  g_free(targets);
}

PGtkClipboardSource::~PGtkClipboardSource() {
  if (mClipboard != nullptr) g_object_unref(mClipboard);
}

bool PGtkClipboardSource::Fetch(GdkAtom target, std::vector<uint8_t>* payload) {
  if (mClipboard == nullptr) return false;
  GtkSelectionData* data = gtk_clipboard_wait_for_contents(mClipboard, target);
  if (data == nullptr) return false;
  const gint length = gtk_selection_data_get_length(data);
  // GTK gives a negative length for a failed retrieval, while 0 is a valid empty payload.
  const bool ok = length >= 0;
  if (ok) {
    const guchar* bytes = gtk_selection_data_get_data(data);
    payload->assign(bytes, bytes + length);
  }
  gtk_selection_data_free(data);
  return ok;
}
