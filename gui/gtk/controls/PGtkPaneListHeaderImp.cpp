#include "gui/gtk/controls/PGtkPaneListHeaderImp.h"

#include <algorithm>
#include <vector>

#include "gui/gtk/PGtkControlMetrics.h"
#include "gui/gtk/PGtkText.h"
#include "gui/gtk/controls/PGtkControlSupport.h"
#include "gui/model/NimUIIndexError.h"
#include "gui/view/NimUIPaneListHeader.h"

bool PGtkPaneListHeaderImp::Create(NimUIPane* superPane, const NimUIRect& frame) {
  if (superPane == nullptr) return false;
  GtkListStore* store = gtk_list_store_new(1, G_TYPE_STRING);
  GtkWidget* view = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
  g_object_unref(store);
  gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(view), TRUE);
  gtk_tree_view_set_headers_clickable(GTK_TREE_VIEW(view), TRUE);
  // The keyboard reaches the list the header stands over, not the header: a click on a title
  // sorts without taking the focus from the list.
  gtk_widget_set_can_focus(view, FALSE);
  if (!AdoptWidget(view, superPane, frame)) return false;
  mView = GTK_TREE_VIEW(view);
  // An empty last column takes the width beyond the items, as the bare end of a header row;
  // otherwise the toolkit would widen the last item to the end.
  GtkTreeViewColumn* filler = gtk_tree_view_column_new();
  gtk_tree_view_column_set_expand(filler, TRUE);
  gtk_tree_view_append_column(mView, filler);
  return true;
}

GtkTreeViewColumn* PGtkPaneListHeaderImp::GetColumn(int32_t index) const {
  if (mView == nullptr || index < 0 || index >= static_cast<int32_t>(mItems.size())) return nullptr;
  return gtk_tree_view_get_column(mView, index);
}

bool PGtkPaneListHeaderImp::IsResizable() const {
  auto* header = dynamic_cast<NimUIPaneListHeader*>(GetHeaderPane());
  return header == nullptr || header->GetSizingMode() == NimUIPaneListHeader::kSizingByUser;
}

void PGtkPaneListHeaderImp::Apply(GtkTreeViewColumn* column, const NimUIListHeaderItem& item, bool selected) {
  ++mApplying;
  gtk_tree_view_column_set_title(column, PGtkText::ToUtf8(item.title).c_str());
  gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
  gtk_tree_view_column_set_min_width(column, std::max(0, item.minimumWidth));
  gtk_tree_view_column_set_fixed_width(column, std::max(1, item.width));
  gtk_tree_view_column_set_resizable(column, IsResizable());
  gtk_tree_view_column_set_clickable(column, TRUE);
  gtk_tree_view_column_set_sort_indicator(column, selected);
  gtk_tree_view_column_set_sort_order(
      column, item.sortDirection == NimUIListHeaderItem::kSortInverted ? GTK_SORT_DESCENDING : GTK_SORT_ASCENDING);
  --mApplying;
}

void PGtkPaneListHeaderImp::ShowIndicator() {
  for (int32_t i = 0; i < static_cast<int32_t>(mItems.size()); ++i) {
    GtkTreeViewColumn* column = GetColumn(i);
    if (column != nullptr) gtk_tree_view_column_set_sort_indicator(column, i == mSelected);
  }
}

void PGtkPaneListHeaderImp::RemoveAllItems() {
  ++mApplying;
  for (size_t i = 0; i < mItems.size(); ++i) {
    GtkTreeViewColumn* column = GetColumn(0);
    if (column == nullptr) break;
    g_signal_handlers_disconnect_matched(column, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
    gtk_tree_view_remove_column(mView, column);
  }
  --mApplying;
  mItems.clear();
  mSelected = -1;
}

void PGtkPaneListHeaderImp::InsertItem(int32_t index, const NimUIListHeaderItem& item) {
  if (index < 0 || index > static_cast<int32_t>(mItems.size())) NimUIThrowIndexError();
  mItems.insert(mItems.begin() + index, item);
  if (mSelected != -1 && mSelected >= index) ++mSelected;
  if (mView == nullptr) return;
  GtkTreeViewColumn* column = gtk_tree_view_column_new();
  gtk_tree_view_column_pack_start(column, gtk_cell_renderer_text_new(), TRUE);
  Apply(column, item, false);
  ++mApplying;
  gtk_tree_view_insert_column(mView, column, index);
  --mApplying;
  g_signal_connect(column, "clicked", G_CALLBACK(HandleClicked), this);
  g_signal_connect(column, "notify::width", G_CALLBACK(HandleWidth), this);
  ShowIndicator();
}

void PGtkPaneListHeaderImp::RemoveItem(int32_t index) {
  NimUICheckIndex(index, mItems.size());
  GtkTreeViewColumn* column = GetColumn(index);
  if (column != nullptr) {
    ++mApplying;
    g_signal_handlers_disconnect_matched(column, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
    gtk_tree_view_remove_column(mView, column);
    --mApplying;
  }
  mItems.erase(mItems.begin() + index);
  if (mSelected != -1 && mSelected >= index) --mSelected;
  ShowIndicator();
}

void PGtkPaneListHeaderImp::SetSelectedItem(int32_t index) {
  mSelected = index;
  ShowIndicator();
}

void PGtkPaneListHeaderImp::SetItem(int32_t index, const NimUIListHeaderItem& item) {
  NimUICheckIndex(index, mItems.size());
  mItems[static_cast<size_t>(index)] = item;
  GtkTreeViewColumn* column = GetColumn(index);
  if (column != nullptr) Apply(column, item, index == mSelected);
}

NimUIListHeaderItem PGtkPaneListHeaderImp::GetItem(int32_t index) const {
  NimUICheckIndex(index, mItems.size());
  NimUIListHeaderItem item = mItems[static_cast<size_t>(index)];
  GtkTreeViewColumn* column = GetColumn(index);
  if (column != nullptr) {
    const char* title = gtk_tree_view_column_get_title(column);
    item.title = PGtkText::FromUtf8(title != nullptr ? title : "");
    // GTK's width follows a width set here only at its next allocation: until then the width set
    // stands, or the rows would be laid out to the column's old width. A user's drag comes back
    // through the column's width and is stored at once; a wider column is GTK's last one filling
    // the rest of the header.
    const int width = gtk_tree_view_column_get_width(column);
    if (width > item.width) item.width = width;
  }
  return item;
}

namespace {
// The room the title button's sort arrow takes beside the title while hidden, with the spacing of
// the box that holds it; 0 while the arrow shows (the button's measure holds it then).
int32_t HiddenArrowRoom(GtkWidget* button) {
  std::vector<GtkWidget*> walk{button};
  while (!walk.empty()) {
    GtkWidget* widget = walk.back();
    walk.pop_back();
    if (GTK_IS_IMAGE(widget)) {
      if (gtk_widget_get_visible(widget)) return 0;
      // A hidden widget measures nothing: the arrow is as wide as its icon's size.
      gint width = gtk_image_get_pixel_size(GTK_IMAGE(widget));
      if (width <= 0 && gtk_image_get_storage_type(GTK_IMAGE(widget)) == GTK_IMAGE_ICON_NAME) {
        GtkIconSize size = GTK_ICON_SIZE_BUTTON;
        gtk_image_get_icon_name(GTK_IMAGE(widget), nullptr, &size);
        gint height = 0;
        if (!gtk_icon_size_lookup(size, &width, &height)) width = 0;
      }
      GtkWidget* box = gtk_widget_get_parent(widget);
      const int32_t spacing = GTK_IS_BOX(box) ? gtk_box_get_spacing(GTK_BOX(box)) : 0;
      return std::max(0, width) + spacing;
    }
    for (GtkWidget* child : PGtkControlSupport::Children(widget)) walk.push_back(child);
  }
  return 0;
}
}  // namespace

int32_t PGtkPaneListHeaderImp::GetItemPreferredWidth(int32_t index) const {
  const NimUIListHeaderItem item = GetItem(index);
  GtkTreeViewColumn* column = GetColumn(index);
  GtkWidget* button = column != nullptr ? gtk_tree_view_column_get_button(column) : nullptr;
  // The header button's padding and its sort arrow come on top of the title. The arrow shows only
  // on the sorted column, but any column may be sorted by a click: each keeps the arrow's room, so
  // that sorting never squeezes a title.
  if (button != nullptr) return PGtkControlSupport::NaturalRect(button).Width() + HiddenArrowRoom(button);
  return PGtkControlMetrics::MeasureControlText(item.title, GetWidget(), 0).Width() + 11;
}

void PGtkPaneListHeaderImp::GetBestRect(NimUIRect* rect) const {
  int32_t width = 0;
  int32_t height = 0;
  for (int32_t i = 0; i < static_cast<int32_t>(mItems.size()); ++i) {
    width += GetItemPreferredWidth(i);
    GtkTreeViewColumn* column = GetColumn(i);
    GtkWidget* button = column != nullptr ? gtk_tree_view_column_get_button(column) : nullptr;
    if (button != nullptr) height = std::max(height, PGtkControlSupport::NaturalRect(button).Height());
  }
  if (height == 0) height = PGtkControlMetrics::TextHeight(GetWidget()) + 4;
  *rect = NimUIRect{0, 0, height, width};
}

void PGtkPaneListHeaderImp::ClickItem(int32_t index) {
  NimUICheckIndex(index, mItems.size());
  if (!mItems[static_cast<size_t>(index)].sortable) return;
  if (index == mSelected) {
    NimUIListHeaderItem item = GetItem(index);
    if (item.sortDirection == NimUIListHeaderItem::kSortNormal) {
      item.sortDirection = NimUIListHeaderItem::kSortInverted;
    } else if (item.sortDirection == NimUIListHeaderItem::kSortInverted) {
      item.sortDirection = NimUIListHeaderItem::kSortNormal;
    }
    SetItem(index, item);
    SortDirectionToggled(index);
    return;
  }
  mSelected = index;
  ShowIndicator();
  ItemSelected(index);
}

void PGtkPaneListHeaderImp::HandleClicked(GtkTreeViewColumn* column, gpointer data) {
  auto* self = static_cast<PGtkPaneListHeaderImp*>(data);
  for (int32_t i = 0; i < static_cast<int32_t>(self->mItems.size()); ++i) {
    if (self->GetColumn(i) == column) {
      self->ClickItem(i);
      return;
    }
  }
}

void PGtkPaneListHeaderImp::HandleWidth(GObject* object, GParamSpec*, gpointer data) {
  auto* self = static_cast<PGtkPaneListHeaderImp*>(data);
  if (self->mApplying != 0) return;
  auto* column = GTK_TREE_VIEW_COLUMN(object);
  for (int32_t i = 0; i < static_cast<int32_t>(self->mItems.size()); ++i) {
    if (self->GetColumn(i) != column) continue;
    const int width = gtk_tree_view_column_get_width(column);
    NimUIListHeaderItem& stored = self->mItems[static_cast<size_t>(i)];
    if (width <= 0 || width == stored.width) return;
    NimUIListHeaderItem item = self->GetItem(i);
    item.width = std::max(width, item.minimumWidth);
    self->SetItem(i, item);
    self->ItemResized(i);
    return;
  }
}
