/*
 * Runs a GtkEntry as a pane's text field. User edits arrive through HandleChanged and go on as
 * ValueEdited, while SetText blocks that handler around its own change. Keys pass through the base
 * class first and then count as handled when they belong to the framework. The editing and text
 * methods do nothing, or give an empty result, without a widget.
 */
#include "gui/gtk/controls/PGtkPaneDataEntryImp.h"

#include <algorithm>

#include "gui/gtk/PGtkControlMetrics.h"
#include "gui/gtk/PGtkText.h"
#include "gui/gtk/controls/PGtkControlSupport.h"
#include "gui/pane/NimUIPane.h"

namespace {
// The keypad and ISO variants have key values of their own, so each is listed.
bool IsFrameworkKey(guint keyval) {
  switch (keyval) {
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab:
    case GDK_KEY_KP_Tab:
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
    case GDK_KEY_Escape:
      return true;
    default:
      return false;
  }
}
}  // namespace

void PGtkPaneDataEntryImp::Create(NimUIPane* superPane, const NimUIRect& rect, bool password) {
  if (superPane == nullptr) return;
  GtkWidget* entry = gtk_entry_new();
  if (!AdoptWidget(entry, superPane, rect)) return;
  if (password) {
    gtk_entry_set_visibility(GTK_ENTRY(entry), FALSE);
    gtk_entry_set_input_purpose(GTK_ENTRY(entry), GTK_INPUT_PURPOSE_PASSWORD);
  }
  g_signal_connect(entry, "changed", G_CALLBACK(HandleChanged), this);
}

void PGtkPaneDataEntryImp::HandleChanged(GtkEditable*, gpointer data) {
  static_cast<PGtkPaneDataEntryImp*>(data)->GetPane()->ValueEdited();
}

bool PGtkPaneDataEntryImp::OnKeyPress(const GdkEventKey* event) {
  // Called before the test, not inside the return expression, where a framework key would
  // short-circuit it and the base would not see the key.
  const bool handled = PGtkPaneImp::OnKeyPress(event);
  return IsFrameworkKey(event->keyval) || handled;
}

void PGtkPaneDataEntryImp::SetText(const std::u16string& text) {
  GtkWidget* entry = GetWidget();
  if (entry == nullptr) return;
  g_signal_handlers_block_by_func(entry, reinterpret_cast<gpointer>(HandleChanged), this);
  gtk_entry_set_text(GTK_ENTRY(entry), PGtkText::ToUtf8(text).c_str());
  g_signal_handlers_unblock_by_func(entry, reinterpret_cast<gpointer>(HandleChanged), this);
}

void PGtkPaneDataEntryImp::GetText(std::u16string* text) const {
  text->clear();
  if (GetWidget() != nullptr) *text = PGtkText::FromUtf8(gtk_entry_get_text(GTK_ENTRY(GetWidget())));
}

void PGtkPaneDataEntryImp::SetSelection(int32_t start, int32_t end) {
  // Positions count characters, and GTK takes a negative end as the end of the text: 2, -1 selects
  // from the third character on.
  if (GetWidget() != nullptr) gtk_editable_select_region(GTK_EDITABLE(GetWidget()), start, end);
}

void PGtkPaneDataEntryImp::GetSelection(int32_t* start, int32_t* end) const {
  *start = 0;
  *end = 0;
  if (GetWidget() == nullptr) return;
  gint first = 0;
  gint last = 0;
  // Without a selection the caret stands for both ends: a caret after three characters gives 3, 3.
  if (!gtk_editable_get_selection_bounds(GTK_EDITABLE(GetWidget()), &first, &last)) {
    first = last = gtk_editable_get_position(GTK_EDITABLE(GetWidget()));
  }
  *start = first;
  *end = last;
}

void PGtkPaneDataEntryImp::SetFontWeight(int32_t weight) {
  if (GetWidget() == nullptr) return;
  GtkEntry* entry = GTK_ENTRY(GetWidget());
  // WeightAttributes returns a list of our own, a copy or a new one; the entry takes its own
  // reference, so ours is dropped below.
  PangoAttrList* list = PGtkControlSupport::WeightAttributes(gtk_entry_get_attributes(entry), weight);
  gtk_entry_set_attributes(entry, list);
  pango_attr_list_unref(list);
}

void PGtkPaneDataEntryImp::Cut() {
  if (GetWidget() != nullptr) gtk_editable_cut_clipboard(GTK_EDITABLE(GetWidget()));
}

void PGtkPaneDataEntryImp::Copy() {
  if (GetWidget() != nullptr) gtk_editable_copy_clipboard(GTK_EDITABLE(GetWidget()));
}

void PGtkPaneDataEntryImp::Paste() {
  if (GetWidget() != nullptr) gtk_editable_paste_clipboard(GTK_EDITABLE(GetWidget()));
}

bool PGtkPaneDataEntryImp::CanPaste() const {
  GtkWidget* widget = GetWidget();
  if (widget == nullptr) return false;
  // GTK runs the main loop while it waits for the clipboard's owner, so other events may be
  // handled before this returns.
  return gtk_clipboard_wait_is_text_available(gtk_widget_get_clipboard(widget, GDK_SELECTION_CLIPBOARD)) != FALSE;
}

int32_t PGtkPaneDataEntryImp::GetExtraFrameWidth() const {
  GtkWidget* widget = GetWidget();
  if (widget == nullptr) return 0;
  GtkStyleContext* style = gtk_widget_get_style_context(widget);
  GtkBorder padding;
  GtkBorder border;
  gtk_style_context_get_padding(style, gtk_style_context_get_state(style), &padding);
  gtk_style_context_get_border(style, gtk_style_context_get_state(style), &border);
  constexpr int32_t kClassicFrame = 2 * 2;
  // Padding of 8 and a border of 1 on each side give 18 - 4 = 14; a frame thinner than 4 in all
  // gives 0.
  return std::max(0, padding.left + padding.right + border.left + border.right - kClassicFrame);
}

void PGtkPaneDataEntryImp::GetBestRect(NimUIRect* rect) const {
  GtkWidget* widget = GetWidget();
  const NimUIRect natural = PGtkControlSupport::NaturalRect(widget);
  std::u16string text;
  GetText(&text);
  // Text 60 wide with 18 of padding and border gives 8 + 60 + 18 = 86, and an empty field gives
  // 26.
  int32_t width = 8;
  if (!text.empty()) width += PGtkControlMetrics::MeasureControlText(text, widget, 0).Width();
  if (widget != nullptr) {
    // The field's own padding and border come on top of the text, or the text would not fit.
    GtkStyleContext* style = gtk_widget_get_style_context(widget);
    GtkBorder padding;
    GtkBorder border;
    gtk_style_context_get_padding(style, gtk_style_context_get_state(style), &padding);
    gtk_style_context_get_border(style, gtk_style_context_get_state(style), &border);
    width += padding.left + padding.right + border.left + border.right;
  }
  *rect = NimUIRect{0, 0, natural.Height(), width};
}
