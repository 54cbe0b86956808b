#pragma once

#include <vector>

#include "gui/gtk/PGtkPaneImp.h"
#include "gui/view/NimUIPaneListHeaderImp.h"

// The column header of the list and tree views: the header row of a GtkTreeView that shows no
// rows, one column per item. The imp keeps a copy of every item beside the native columns and
// the selected item, which carries the sort indicator. A click on a sortable item selects it, or
// flips its direction when it is the selected one; a divider drag keeps the column at least at
// its minimum width and reports the new width. In a header that sizes its columns by weight the
// dividers cannot be dragged.
class PGtkPaneListHeaderImp : public NimUIPaneListHeaderImp, public PGtkPaneImp {
 public:
  explicit PGtkPaneListHeaderImp(NimUIPane* pane) : NimUIPaneListHeaderImp(pane), PGtkPaneImp(pane) {}

  bool Create(NimUIPane* superPane, const NimUIRect& frame) override;
  void RemoveAllItems() override;
  void InsertItem(int32_t index, const NimUIListHeaderItem& item) override;
  void RemoveItem(int32_t index) override;
  void SetSelectedItem(int32_t index) override;
  void SetItem(int32_t index, const NimUIListHeaderItem& item) override;
  int32_t GetSelectedItem() const override { return mSelected; }
  NimUIListHeaderItem GetItem(int32_t index) const override;
  int32_t GetItemPreferredWidth(int32_t index) const override;

  void GetBestRect(NimUIRect* rect) const override;

  GtkTreeView* GetTreeView() const { return mView; }
  // The native column of an item; null outside the items.
  GtkTreeViewColumn* GetColumn(int32_t index) const;
  // What a click on the item does (also reached from the column's own click).
  void ClickItem(int32_t index);

 private:
  void Apply(GtkTreeViewColumn* column, const NimUIListHeaderItem& item, bool selected);
  void ShowIndicator();
  bool IsResizable() const;
  static void HandleClicked(GtkTreeViewColumn* column, gpointer data);
  static void HandleWidth(GObject* column, GParamSpec* spec, gpointer data);

  GtkTreeView* mView = nullptr;
  std::vector<NimUIListHeaderItem> mItems;
  int32_t mSelected = -1;
  int32_t mApplying = 0;
};
