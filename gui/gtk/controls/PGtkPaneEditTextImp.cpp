/*
 * Backs a multi-line text pane with a GtkTextView inside a scrolled window. The pane adopts the
 * scroller as its widget, and mView keeps the view inside, which the text, selection, clipboard
 * and focus methods work on. User edits reach the pane through HandleChanged; text changes by
 * program block that handler and report ValueEdited once themselves. SetText and LoadRichTextFile
 * share ReplaceAll, which tells them whether there was anything to report.
 */
#include "gui/gtk/controls/PGtkPaneEditTextImp.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "gui/gtk/PGtkControlMetrics.h"
#include "gui/gtk/PGtkLoops.h"
#include "gui/gtk/PGtkPaneImp.h"
#include "gui/gtk/PGtkText.h"
#include "gui/gtk/controls/PGtkRichText.h"
#include "gui/pane/NimUIPane.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/file/NoxFileSpec.h"

void PGtkPaneEditTextImp::Create(NimUIPane* superPane, const NimUIRect& rect, bool wrap) {
  if (superPane == nullptr) return;
  GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller), GTK_SHADOW_IN);
  // Wrapped text needs no horizontal bar. The vertical bar shows whatever the length, so the width
  // left for the text stays the same as it grows.
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), wrap ? GTK_POLICY_NEVER : GTK_POLICY_AUTOMATIC,
                                 GTK_POLICY_ALWAYS);
  GtkWidget* view = gtk_text_view_new();
  gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view), wrap ? GTK_WRAP_WORD_CHAR : GTK_WRAP_NONE);
  // Tab moves on to the window's next control, as in every other field: a user who tabs through a
  // form must be able to leave the text, and a tab character in a description or a message only
  // widens it. The text view would otherwise move GTK's own focus, past the framework's order.
  gtk_text_view_set_accepts_tab(GTK_TEXT_VIEW(view), FALSE);
  g_signal_connect(view, "key-press-event", G_CALLBACK(+[](GtkWidget*, GdkEventKey* event, gpointer data) -> gboolean {
                     const bool tab = event->keyval == GDK_KEY_Tab || event->keyval == GDK_KEY_ISO_Left_Tab ||
                                      event->keyval == GDK_KEY_KP_Tab;
                     // Shift+Tab usually arrives as GDK_KEY_ISO_Left_Tab, so it is taken too;
                     // Ctrl+Tab and other keys go on to the view.
                     if (!tab || (event->state & GDK_CONTROL_MASK) != 0) return FALSE;
                     return PGtkLoops::Guarded(
                         [&]() -> gboolean {
                           NimUIWindow* window = static_cast<PGtkPaneEditTextImp*>(data)->GetPane()->GetWindow();
                           return window != nullptr && !window->IsBlocked() &&
                                  window->HandleKey(PGtkPaneImp::KeyRecordFromEvent(event));
                         },
                         FALSE);
                   }),
                   this);
  gtk_container_add(GTK_CONTAINER(scroller), view);
  gtk_widget_show(view);
  if (!AdoptWidget(scroller, superPane, rect)) return;
  mView = GTK_TEXT_VIEW(view);
  mWrap = wrap;
  AdoptInnerWidget(view);
  // The editor paints itself; the pane's background must not be laid under it first.
  SetDoubleBuffered(false);
  g_signal_connect(Buffer(), "changed", G_CALLBACK(HandleChanged), this);
}

void PGtkPaneEditTextImp::GetBestRect(NimUIRect* rect) const {
  *rect = NimUIRect{};
  GtkWidget* scroller = GetWidget();
  if (mView == nullptr || scroller == nullptr) return;
  constexpr int32_t kFewestLines = 3;
  constexpr int32_t kMostLines = 8;
  const int32_t line = PGtkControlMetrics::TextHeight(GTK_WIDGET(mView));
  const int32_t lines = std::max(kFewestLines, std::min(kMostLines, gtk_text_buffer_get_line_count(Buffer())));
  // The frame, the text's own margins and the scroll bars come on top of the text.
  int32_t barWidth = 0;
  int32_t barHeight = 0;
  if (GtkWidget* bar = gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(scroller))) {
    gtk_widget_get_preferred_width(bar, nullptr, &barWidth);
  }
  int32_t width = 0;
  if (!mWrap) {
    std::u16string text;
    GetText(&text);
    width = PGtkControlMetrics::MeasureControlText(text, GTK_WIDGET(mView), 0).Width();
    GdkDisplay* display = gtk_widget_get_display(scroller);
    GdkMonitor* monitor = display != nullptr ? gdk_display_get_primary_monitor(display) : nullptr;
    // There may be no primary monitor, as on Wayland; the first one then sets the limit.
    if (monitor == nullptr && display != nullptr) monitor = gdk_display_get_monitor(display, 0);
    if (monitor != nullptr) {
      GdkRectangle area;
      gdk_monitor_get_workarea(monitor, &area);
      // On a work area 1920 wide, text measuring 3000 is held to 960 and scrolls sideways.
      width = std::min(width, area.width / 2);
    }
    if (GtkWidget* bar = gtk_scrolled_window_get_hscrollbar(GTK_SCROLLED_WINDOW(scroller))) {
      gtk_widget_get_preferred_height(bar, nullptr, &barHeight);
    }
  }
  constexpr int32_t kFrame = 2 * 2;
  // Added only to a width above 0: text 300 wide with no margins and a bar 14 wide gives 300 + 4 +
  // 14 = 318, while wrapped text reports 0.
  const int32_t margins = gtk_text_view_get_left_margin(mView) + gtk_text_view_get_right_margin(mView);
  *rect = NimUIRect{0, 0, lines * line + kFrame + barHeight, width > 0 ? width + margins + kFrame + barWidth : 0};
}

void PGtkPaneEditTextImp::HandleChanged(GtkTextBuffer*, gpointer data) {
  static_cast<PGtkPaneEditTextImp*>(data)->GetPane()->ValueEdited();
}

bool PGtkPaneEditTextImp::ReplaceAll(const std::string& utf8) {
  GtkTextBuffer* buffer = Buffer();
  if (buffer == nullptr) return false;
  std::u16string current;
  GetText(&current);
  // Equal text is left alone, which keeps the cursor and selection and makes the callers skip
  // their report.
  if (PGtkText::ToUtf8(current) == utf8) return false;
  // Replacing text deletes and then inserts, and the buffer emits "changed" for each; with the
  // handler blocked, the caller reports once.
  g_signal_handlers_block_by_func(buffer, reinterpret_cast<gpointer>(HandleChanged), this);
  gtk_text_buffer_set_text(buffer, utf8.c_str(), static_cast<gint>(utf8.size()));
  g_signal_handlers_unblock_by_func(buffer, reinterpret_cast<gpointer>(HandleChanged), this);
  return true;
}

void PGtkPaneEditTextImp::SetText(const std::u16string& text) {
  // Unlike the single-line field, text set by program is reported here, if it differs from the
  // present text.
  if (ReplaceAll(PGtkText::ToUtf8(text))) GetPane()->ValueEdited();
}

void PGtkPaneEditTextImp::GetText(std::u16string* text) const {
  text->clear();
  GtkTextBuffer* buffer = Buffer();
  if (buffer == nullptr) return;
  GtkTextIter start;
  GtkTextIter end;
  gtk_text_buffer_get_bounds(buffer, &start, &end);
  gchar* utf8 = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
  *text = PGtkText::FromUtf8(utf8);
  g_free(utf8);
}

void PGtkPaneEditTextImp::SetReadOnly(bool readOnly) {
  if (mView != nullptr) gtk_text_view_set_editable(mView, !readOnly);
}

void PGtkPaneEditTextImp::SetSelection(int32_t start, int32_t end) {
  GtkTextBuffer* buffer = Buffer();
  if (buffer == nullptr) return;
  const gint count = gtk_text_buffer_get_char_count(buffer);
  GtkTextIter first;
  GtkTextIter last;
  // Offsets are kept inside the text. With 5 characters, (2, -1) selects 2 to 5, (3, 9) selects 3
  // to 5 and (-4, 2) selects 0 to 2.
  gtk_text_buffer_get_iter_at_offset(buffer, &first, std::max(0, std::min(start, count)));
  gtk_text_buffer_get_iter_at_offset(buffer, &last, end < 0 ? count : std::min(end, count));
  gtk_text_buffer_select_range(buffer, &last, &first);
}

void PGtkPaneEditTextImp::GetSelection(int32_t* start, int32_t* end) const {
  *start = 0;
  *end = 0;
  GtkTextBuffer* buffer = Buffer();
  if (buffer == nullptr) return;
  GtkTextIter first;
  GtkTextIter last;
  gtk_text_buffer_get_selection_bounds(buffer, &first, &last);
  *start = gtk_text_iter_get_offset(&first);
  *end = gtk_text_iter_get_offset(&last);
}

void PGtkPaneEditTextImp::ReplaceSelection(const std::u16string& text) {
  GtkTextBuffer* buffer = Buffer();
  if (buffer == nullptr) return;
  const std::string utf8 = PGtkText::ToUtf8(text);
  // One report for the whole replacement, as for one edit of the user.
  g_signal_handlers_block_by_func(buffer, reinterpret_cast<gpointer>(HandleChanged), this);
  gtk_text_buffer_begin_user_action(buffer);
  // FALSE makes this a deletion by program, which works on read-only text too; with no selection
  // the text just goes in at the caret. The user action around both steps marks them as one edit.
  gtk_text_buffer_delete_selection(buffer, FALSE, TRUE);
  gtk_text_buffer_insert_at_cursor(buffer, utf8.c_str(), static_cast<gint>(utf8.size()));
  gtk_text_buffer_end_user_action(buffer);
  g_signal_handlers_unblock_by_func(buffer, reinterpret_cast<gpointer>(HandleChanged), this);
  GetPane()->ValueEdited();
}

void PGtkPaneEditTextImp::Cut() {
  GtkTextBuffer* buffer = Buffer();
  if (buffer == nullptr) return;
  // On read-only text the editable flag makes this copy the selection and leave it in place.
  gtk_text_buffer_cut_clipboard(buffer, gtk_widget_get_clipboard(GTK_WIDGET(mView), GDK_SELECTION_CLIPBOARD),
                                gtk_text_view_get_editable(mView));
}

void PGtkPaneEditTextImp::Copy() {
  GtkTextBuffer* buffer = Buffer();
  if (buffer == nullptr) return;
  gtk_text_buffer_copy_clipboard(buffer, gtk_widget_get_clipboard(GTK_WIDGET(mView), GDK_SELECTION_CLIPBOARD));
}

void PGtkPaneEditTextImp::Paste() {
  GtkTextBuffer* buffer = Buffer();
  if (buffer == nullptr) return;
  // GTK asks for the clipboard and returns at once, so the text may not be there yet after this
  // call; HandleChanged reports it when it arrives. The null location means the caret.
  gtk_text_buffer_paste_clipboard(buffer, gtk_widget_get_clipboard(GTK_WIDGET(mView), GDK_SELECTION_CLIPBOARD), nullptr,
                                  gtk_text_view_get_editable(mView));
}

bool PGtkPaneEditTextImp::CanPaste() const {
  // Read-only text refuses at once, before the wait for the clipboard, which runs the main loop.
  if (mView == nullptr || !gtk_text_view_get_editable(mView)) return false;
  return gtk_clipboard_wait_is_text_available(gtk_widget_get_clipboard(GTK_WIDGET(mView), GDK_SELECTION_CLIPBOARD)) !=
         FALSE;
}

void PGtkPaneEditTextImp::LoadRichTextFile(const NimSys::NoxFileSpec& file) {
  NimSys::NoxFileSpec spec(file);
  std::string path;
  if (!spec.getPath(path) || path.empty()) return;
  // A file that cannot be opened leaves the text as it is. Binary mode hands the bytes to the
  // converter unaltered.
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  std::ostringstream content;
  content << in.rdbuf();
  if (!in.good() && !in.eof()) return;
  if (ReplaceAll(PGtkRichText::ToPlainText(content.str()))) GetPane()->ValueEdited();
}

void PGtkPaneEditTextImp::ChooseFont() {
  GtkTextBuffer* buffer = Buffer();
  if (buffer == nullptr) return;
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(mView));
  GtkWidget* dialog =
      gtk_font_chooser_dialog_new(nullptr, gtk_widget_is_toplevel(toplevel) ? GTK_WINDOW(toplevel) : nullptr);
  gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
  if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK) {
    gchar* font = gtk_font_chooser_get_font(GTK_FONT_CHOOSER(dialog));
    GtkTextIter first;
    GtkTextIter last;
    // Read after the dialog closes, as its nested main loop may have let the selection change.
    // Without a selection the chosen font is not used.
    if (font != nullptr && gtk_text_buffer_get_selection_bounds(buffer, &first, &last)) {
      // The tag has no name, so each choice can add another; the newest has the highest priority
      // and wins over earlier fonts on the same text.
      GtkTextTag* tag = gtk_text_buffer_create_tag(buffer, nullptr, "font", font, nullptr);
      gtk_text_buffer_apply_tag(buffer, tag, &first, &last);
      // Applying a tag does not emit "changed", so the modified flag is set by hand.
      gtk_text_buffer_set_modified(buffer, TRUE);
    }
    g_free(font);
  }
  gtk_widget_destroy(dialog);
}

void PGtkPaneEditTextImp::SetFocus(bool take) {
  if (take && mView != nullptr) {
    // The pane's widget is the scroller, but keys must go to the view inside; HasFocus asks the
    // same view.
    gtk_widget_grab_focus(GTK_WIDGET(mView));
    return;
  }
  PGtkPaneImp::SetFocus(take);
}

bool PGtkPaneEditTextImp::HasFocus() const {
  return mView != nullptr ? gtk_widget_has_focus(GTK_WIDGET(mView)) != FALSE : PGtkPaneImp::HasFocus();
}
