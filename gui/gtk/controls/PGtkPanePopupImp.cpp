/*
 * Shows a list of texts in a combo box and keeps its own vectors of texts and enabled flags, so
 * the items can be read and changed without a widget. Inserting changes the vectors first, then
 * the list store with the change handler blocked, then shows the selection again. A user's choice
 * runs the other way: the "changed" signal leads to Commit, which accepts an enabled row and
 * reports it, or restores the old one. Arrow keys set the active row with the handler live and so
 * take that same path.
 */
#include "gui/gtk/controls/PGtkPanePopupImp.h"

#include <algorithm>
#include <stdexcept>

#include "gui/gtk/PGtkControlMetrics.h"
#include "gui/gtk/PGtkPaneAccessible.h"
#include "gui/gtk/PGtkText.h"
#include "gui/gtk/controls/PGtkControlSupport.h"
#include "gui/pane/NimUIPane.h"

namespace {
// The model hands back a copy of the string, which has to be freed here. A null text counts as a
// separator just as an empty one does.
gboolean IsSeparatorRow(GtkTreeModel* model, GtkTreeIter* iter, gpointer) {
  gchar* text = nullptr;
  gtk_tree_model_get(model, iter, 0, &text, -1);
  const bool separator = text == nullptr || text[0] == '\0';
  g_free(text);
  return separator;
}
}  // namespace

// After the unref the store lives on the combo box's reference, so mStore is a borrowed pointer.
// It is set only once the widget is adopted; until then it is null and the item methods work on
// the vectors alone.
void PGtkPanePopupImp::Create(NimUIPane* superPane, const NimUIRect& rect) {
  if (superPane == nullptr) return;
  GtkListStore* store = gtk_list_store_new(2, G_TYPE_STRING, G_TYPE_BOOLEAN);
  GtkWidget* combo = PGtkChoiceBoxNew(GTK_TREE_MODEL(store));
  g_object_unref(store);
  GtkCellRenderer* renderer = gtk_cell_renderer_text_new();
  gtk_cell_layout_pack_start(GTK_CELL_LAYOUT(combo), renderer, TRUE);
  gtk_cell_layout_set_attributes(GTK_CELL_LAYOUT(combo), renderer, "text", kText, "sensitive", kSensitive, nullptr);
  gtk_combo_box_set_row_separator_func(GTK_COMBO_BOX(combo), IsSeparatorRow, nullptr, nullptr);
  if (!AdoptWidget(combo, superPane, rect)) return;
  mStore = store;
  g_signal_connect(combo, "changed", G_CALLBACK(HandleChanged), this);
}

// Setting the active row emits "changed", which would run Commit as if the user had chosen; the
// block keeps program changes silent. An index of -1 clears the active row.
void PGtkPanePopupImp::ShowSelection() {
  GtkComboBox* combo = GetComboBox();
  if (combo == nullptr) return;
  g_signal_handlers_block_by_func(combo, reinterpret_cast<gpointer>(HandleChanged), this);
  gtk_combo_box_set_active(combo, mSelected);
  g_signal_handlers_unblock_by_func(combo, reinterpret_cast<gpointer>(HandleChanged), this);
}

void PGtkPanePopupImp::RemoveAllItems() {
  mBest = NimUIRect{};
  mTexts.clear();
  mEnabled.clear();
  mSelected = -1;
  if (mStore == nullptr) return;
  // Clearing the store drops the active row and emits "changed", so the handler is blocked here
  // too.
  g_signal_handlers_block_by_func(GetComboBox(), reinterpret_cast<gpointer>(HandleChanged), this);
  gtk_list_store_clear(mStore);
  g_signal_handlers_unblock_by_func(GetComboBox(), reinterpret_cast<gpointer>(HandleChanged), this);
}

void PGtkPanePopupImp::InsertItems(int32_t index, const std::vector<std::u16string>& texts) {
  mBest = NimUIRect{};
  const int32_t count = static_cast<int32_t>(texts.size());
  // An index outside the list is moved to its nearer end, so the insert positions below are valid.
  index = std::max(0, std::min(index, static_cast<int32_t>(mTexts.size())));
  mTexts.insert(mTexts.begin() + index, texts.begin(), texts.end());
  mEnabled.insert(mEnabled.begin() + index, texts.size(), true);
  // Keeps the same entry selected when items go in at or before it: with entry 2 selected, three
  // texts inserted at 1 make it 5, while an insert at 3 leaves it at 2. No selection (-1) is below
  // any clamped index and stays -1.
  if (mSelected >= index) mSelected += count;
  if (mStore != nullptr) {
    g_signal_handlers_block_by_func(GetComboBox(), reinterpret_cast<gpointer>(HandleChanged), this);
    for (int32_t i = 0; i < count; ++i) {
      GtkTreeIter iter;
      gtk_list_store_insert_with_values(mStore, &iter, index + i, kText,
                                        PGtkText::ToUtf8(texts[static_cast<size_t>(i)]).c_str(), kSensitive, TRUE, -1);
    }
    g_signal_handlers_unblock_by_func(GetComboBox(), reinterpret_cast<gpointer>(HandleChanged), this);
  }
  // Empty texts become separators and are disabled, so the arrow keys pass over them and Commit
  // refuses them. This waits until the rows exist, because SetItemEnabled also writes the row's
  // sensitive column.
  for (int32_t i = 0; i < count; ++i) {
    if (texts[static_cast<size_t>(i)].empty()) SetItemEnabled(index + i, false);
  }
  ShowSelection();
}

// Throws for an index outside the items, where IsItemEnabled answers false. Disabling the selected
// entry does not move the selection.
void PGtkPanePopupImp::SetItemEnabled(int32_t index, bool enabled) {
  if (index < 0 || index >= static_cast<int32_t>(mEnabled.size())) {
    throw std::out_of_range("invalid vector<bool> subscript");
  }
  mEnabled[static_cast<size_t>(index)] = enabled;
  GtkTreeIter iter;
  if (mStore != nullptr && gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(mStore), &iter, nullptr, index)) {
    gtk_list_store_set(mStore, &iter, kSensitive, enabled ? TRUE : FALSE, -1);
  }
}

bool PGtkPanePopupImp::IsItemEnabled(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(mEnabled.size())) return false;
  return mEnabled[static_cast<size_t>(index)];
}

// The index is stored unchecked, so the program can select a disabled entry, or none with -1.
// ValueEdited is not reported.
void PGtkPanePopupImp::SetSelectedIndex(int32_t index) {
  mSelected = index;
  ShowSelection();
}

// Looks after the start, then at the start, then before it. With entries 0 and 2 enabled and 1 and
// 3 disabled, a start of 0 gives 2, and a start of 2 stays at 2. The backward search is reached
// only from a disabled start. An empty list gives -1.
int32_t PGtkPanePopupImp::NextEnabled(int32_t start) const {
  const int32_t count = static_cast<int32_t>(mTexts.size());
  if (count == 0) return -1;
  start = std::max(0, std::min(start, count - 1));
  for (int32_t i = start + 1; i < count; ++i) {
    if (IsItemEnabled(i)) return i;
  }
  if (IsItemEnabled(start)) return start;
  for (int32_t i = start - 1; i >= 0; --i) {
    if (IsItemEnabled(i)) return i;
  }
  return start;
}

// The mirror of NextEnabled, except that a start outside the list becomes the last entry: with
// four entries, -1 becomes 3 and the search tries 2, 1, 0 and then 3 itself.
int32_t PGtkPanePopupImp::PreviousEnabled(int32_t start) const {
  const int32_t count = static_cast<int32_t>(mTexts.size());
  if (count == 0) return -1;
  if (start < 0 || start >= count) start = count - 1;
  for (int32_t i = start - 1; i >= 0; --i) {
    if (IsItemEnabled(i)) return i;
  }
  if (IsItemEnabled(start)) return start;
  for (int32_t i = start + 1; i < count; ++i) {
    if (IsItemEnabled(i)) return i;
  }
  return start;
}

void PGtkPanePopupImp::Commit() {
  GtkComboBox* combo = GetComboBox();
  if (combo == nullptr) return;
  const int32_t chosen = gtk_combo_box_get_active(combo);
  if (chosen == mSelected) return;
  if (chosen != -1 && IsItemEnabled(chosen)) {
    // Stored before the report, so a pane that asks for the selected index during ValueEdited gets
    // the new one.
    mSelected = chosen;
    GetPane()->ValueEdited();
    return;
  }
  ShowSelection();
}

void PGtkPanePopupImp::HandleChanged(GtkComboBox*, gpointer data) { static_cast<PGtkPanePopupImp*>(data)->Commit(); }

// The base class sees every key first, but its answer counts only for keys other than the arrows.
// Arrow keys are reported as handled even when the list is empty or the selection stays.
bool PGtkPanePopupImp::OnKeyPress(const GdkEventKey* event) {
  const bool handled = PGtkPaneImp::OnKeyPress(event);
  const guint key = event->keyval;
  const bool forward = key == GDK_KEY_Down || key == GDK_KEY_Right || key == GDK_KEY_KP_Down || key == GDK_KEY_KP_Right;
  const bool backward = key == GDK_KEY_Up || key == GDK_KEY_Left || key == GDK_KEY_KP_Up || key == GDK_KEY_KP_Left;
  if (!forward && !backward) return handled;
  if (mTexts.empty()) return true;
  GtkComboBox* combo = GetComboBox();
  const int32_t current = gtk_combo_box_get_active(combo);
  const int32_t target = forward ? NextEnabled(current) : PreviousEnabled(current);
  // The step lands on an enabled entry or stays; the commit reports it as the user's choice.
  gtk_combo_box_set_active(combo, target);
  return true;
}

void PGtkPanePopupImp::GetBestRect(NimUIRect* rect) const {
  // A zero rectangle means nothing is cached; inserting or removing items resets it.
  if (mBest.Height() != 0 || mBest.Width() != 0) {
    *rect = mBest;
    return;
  }
  GtkWidget* widget = GetWidget();
  int32_t widest = 0;
  for (const std::u16string& text : mTexts) {
    widest = std::max(widest, PGtkControlMetrics::MeasureControlText(text, widget, 0).Width());
  }
  const NimUIRect natural = PGtkControlSupport::NaturalRect(widget);
  // The natural size already holds the widest entry, the arrow and the frame.
  mBest = NimUIRect{0, 0, natural.Height(), std::max(natural.Width(), widest + 10)};
  *rect = mBest;
}
