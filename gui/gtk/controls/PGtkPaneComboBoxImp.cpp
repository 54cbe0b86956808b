/*
 * Joins a GTK combo box and its inner entry, both of which emit "changed", into one stream of
 * reports to the pane. Whether a row is active tells the two sources apart: with one it was a
 * pick, without one it was typing. SetText and SetItems block both handlers while they change the
 * widgets, so their changes stay silent.
 */
#include "gui/gtk/controls/PGtkPaneComboBoxImp.h"

#include <gdk/gdkkeysyms.h>

#include "gui/gtk/PGtkText.h"
#include "gui/gtk/controls/PGtkControlSupport.h"
#include "gui/pane/NimUIPane.h"

void PGtkPaneComboBoxImp::Create(NimUIPane* superPane, const NimUIRect& rect) {
  if (superPane == nullptr) return;
  GtkWidget* combo = gtk_combo_box_text_new_with_entry();
  if (!AdoptWidget(combo, superPane, rect)) return;
  mEntry = GTK_ENTRY(gtk_bin_get_child(GTK_BIN(combo)));
  AdoptInnerWidget(GTK_WIDGET(mEntry));
  g_signal_connect(combo, "changed", G_CALLBACK(HandleComboChanged), this);
  g_signal_connect(mEntry, "changed", G_CALLBACK(HandleEntryChanged), this);
}

// Blocks by data pointer, so every handler connected with this imp on either widget is held. GLib
// counts blocks, so each true needs its false.
void PGtkPaneComboBoxImp::Block(bool block) {
  if (GetWidget() == nullptr) return;
  if (block) {
    g_signal_handlers_block_matched(GetWidget(), G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
    g_signal_handlers_block_matched(mEntry, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
  } else {
    g_signal_handlers_unblock_matched(GetWidget(), G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
    g_signal_handlers_unblock_matched(mEntry, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
  }
}

void PGtkPaneComboBoxImp::SetItems(const std::vector<std::u16string>& texts) {
  mItems = texts;
  if (GetWidget() == nullptr) return;
  // Emptying the list and setting the text can disturb the text and the selection, so both are
  // saved here and put back at the end. With text "B" and new items B, C, SetText then makes row 0
  // active.
  std::u16string text;
  GetText(&text);
  gint start = 0;
  gint end = 0;
  const bool selected = gtk_editable_get_selection_bounds(GTK_EDITABLE(mEntry), &start, &end) != FALSE;
  Block(true);
  GtkComboBoxText* combo = GTK_COMBO_BOX_TEXT(GetWidget());
  gtk_combo_box_text_remove_all(combo);
  for (const std::u16string& item : texts) gtk_combo_box_text_append_text(combo, PGtkText::ToUtf8(item).c_str());
  Block(false);
  SetText(text);
  if (selected) gtk_editable_select_region(GTK_EDITABLE(mEntry), start, end);
}

void PGtkPaneComboBoxImp::SetText(const std::u16string& text) {
  if (GetWidget() == nullptr) return;
  Block(true);
  int32_t found = -1;
  // The first of equal items wins. The index fits the widget because SetItems appends the rows in
  // the order of mItems.
  for (size_t i = 0; i < mItems.size() && found < 0; ++i) {
    if (mItems[i] == text) found = static_cast<int32_t>(i);
  }
  if (found >= 0) {
    gtk_combo_box_set_active(GetComboBox(), found);
  } else {
    gtk_combo_box_set_active(GetComboBox(), -1);
    gtk_entry_set_text(mEntry, PGtkText::ToUtf8(text).c_str());
  }
  Block(false);
}

void PGtkPaneComboBoxImp::GetText(std::u16string* text) const {
  text->clear();
  if (mEntry != nullptr) *text = PGtkText::FromUtf8(gtk_entry_get_text(mEntry));
}

void PGtkPaneComboBoxImp::GetBestRect(NimUIRect* rect) const {
  // Only the height is GTK's: a natural size 30 high by 200 wide in a pane 120 wide gives 30 by
  // 120.
  const NimUIRect natural = PGtkControlSupport::NaturalRect(GetWidget());
  *rect = NimUIRect{0, 0, natural.Height(), GetPane()->GetFrame().Width()};
}

bool PGtkPaneComboBoxImp::OnKeyPress(const GdkEventKey* event) {
  const bool handled = PGtkPaneImp::OnKeyPress(event);
  switch (event->keyval) {
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab:
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_Escape:
      return true;
    default:
      return handled;
  }
}

void PGtkPaneComboBoxImp::HandleComboChanged(GtkComboBox* combo, gpointer data) {
  // Typing clears the active entry; only a pick from the list leaves one.
  if (gtk_combo_box_get_active(combo) >= 0) static_cast<PGtkPaneComboBoxImp*>(data)->GetPane()->ValueAccepted();
}

void PGtkPaneComboBoxImp::HandleEntryChanged(GtkEditable*, gpointer data) {
  auto* self = static_cast<PGtkPaneComboBoxImp*>(data);
  // A pick also rewrites the entry, but with a row active, so it is told only as ValueAccepted.
  if (gtk_combo_box_get_active(self->GetComboBox()) < 0) self->GetPane()->ValueEdited();
}
