/*
 * Shows a single column title by building a GtkTreeView around an empty list store. Create hands
 * the view to the pane and only then records the column in mColumn, which the text and size
 * methods use; while it is null they leave the title and the column width alone. SetBounds keeps
 * the column as wide as the pane.
 */
#include "gui/gtk/controls/PGtkPaneColumnHeaderImp.h"

#include <algorithm>

#include "gui/gtk/PGtkControlMetrics.h"
#include "gui/gtk/PGtkText.h"
#include "gui/pane/NimUIPane.h"

void PGtkPaneColumnHeaderImp::Create(NimUIPane* superPane, const NimUIRect& rect) {
  if (superPane == nullptr) return;
  GtkListStore* store = gtk_list_store_new(1, G_TYPE_STRING);
  GtkWidget* view = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
  // The view holds its own reference to the store, which now goes away with it.
  g_object_unref(store);
  gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(view), TRUE);
  GtkTreeViewColumn* column = gtk_tree_view_column_new();
  gtk_tree_view_column_set_title(column, "");
  gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
  // At least 1, as GTK takes -1 to mean no fixed width: a rectangle 0 wide gives 1.
  gtk_tree_view_column_set_fixed_width(column, std::max(1, rect.Width()));
  gtk_tree_view_column_set_clickable(column, TRUE);
  gtk_tree_view_append_column(GTK_TREE_VIEW(view), column);
  if (!AdoptWidget(view, superPane, rect)) return;
  mColumn = column;
}

void PGtkPaneColumnHeaderImp::SetText(const std::u16string& text) {
  if (mColumn != nullptr) gtk_tree_view_column_set_title(mColumn, PGtkText::ToUtf8(text).c_str());
}

void PGtkPaneColumnHeaderImp::GetText(std::u16string* text) const {
  text->clear();
  if (mColumn == nullptr) return;
  const char* title = gtk_tree_view_column_get_title(mColumn);
  if (title != nullptr) *text = PGtkText::FromUtf8(title);
}

void PGtkPaneColumnHeaderImp::SetBounds(const NimUIRect& rect) {
  PGtkPaneImp::SetBounds(rect);
  if (mColumn != nullptr) gtk_tree_view_column_set_fixed_width(mColumn, std::max(1, rect.Width()));
}

void PGtkPaneColumnHeaderImp::GetBestRect(NimUIRect* rect) const {
  std::u16string text;
  GetText(&text);
  if (text.empty()) {
    const NimUIRect& frame = GetPane()->GetFrame();
    *rect = NimUIRect{0, 0, frame.Height(), frame.Width()};
    return;
  }
  const NimUIRect extent = PGtkControlMetrics::MeasureControlText(text, GetWidget(), 0);
  *rect = NimUIRect{0, 0, extent.Height(), extent.Width()};
}
