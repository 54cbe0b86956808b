#pragma once

#include <cstdint>
#include <string>

#include "gui/view/NimUIPaneColumnView.h"
#include "sysframework/prefs/NoxPreferences.h"

class NimUIListModel;
class NimUIListSelection;
class NimUIModelComparator;
class NimUIPaneListViewFrame;

// The list (and table) control ('lstv'): a column view whose frame shows the rows of a list model.
class NimUIPaneListView : public NimUIPaneColumnView {
 public:
  // The description may give 'rndr' (the renderer of column 0, taken over), 'modl' (the list
  // model shown) and 'selm' (the selection mode).
  NimUIPaneListView(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description = nullptr);

  uint32_t GetPaneKind() const override;

  // Rows: passed to the frame, which takes comparators over.
  void SetModel(NimUIListModel* model);
  void SetColumnComparator(int32_t column, NimUIModelComparator* comparator);
  NimUIListSelection* GetSelection() const;
  void BeginUpdate();
  void EndUpdate();
  // 1 single selection, 2 the platform's multiple selection, anything else none.
  void SetSelectionMode(int32_t mode);

  // Columns: passed to the header.
  int32_t GetColumnCount() const;
  bool IsColumnVisible(int32_t column) const;
  void SetColumnTitle(int32_t column, const std::u16string& title);
  void SetColumnWidth(int32_t column, int32_t width);
  // The width the program starts a column at: at least as wide as its title and the cells it has
  // now, so that neither is cut at the first show. Widths the user set and the program restores
  // go through SetColumnWidth.
  void FitColumnWidth(int32_t column, int32_t width);
  void SetColumnWeight(int32_t column, int32_t weight);
  void SetColumnVisible(int32_t column, bool visible);
  void SetColumnSizingMode(int32_t mode);
  // The header moves the column without telling anyone; the view shows the new order at once.
  void MoveColumn(int32_t column, int32_t insertionPoint);
  void ShowHeader(bool show);

  // The model row at a point in the view's coordinates, -1 for none; with clip, a point outside
  // the frame (all edges inclusive) is none.
  int32_t RowAtPoint(const NimUIPoint& point, bool clip);
  void SaveHeaderState(const NimSys::NoxPreferencesGroupRef& group);

  NimUIPaneListViewFrame* GetListFrame() const;
};
