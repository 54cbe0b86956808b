#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gui/pane/NimUIPaneContaining.h"
#include "sysframework/core/NimSysFourCharCode.h"
#include "sysframework/prefs/NoxPreferences.h"

class NimUIListSelection;
class NimUIModelComparator;
class NimUIPaneListView;
class NimUIStringTableModel;

// A table of plain text cells: a container around a list view over a string table, with row,
// cell, column and selection operations by index, so that preference and editor panes can show
// small editable lists without handling models and renderers. Its super-pane listens to it and
// hears 'selc' when the set of selected rows changes and 5000 on a double click.
class GauTextGrid : public NimUIPaneContaining {
 public:
  static constexpr uint32_t kSelectionChanged = NimSys::FourCharCode("selc");
  static constexpr uint32_t kDoubleClicked = 5000;

  // The pane id goes to the inner list view; the grid itself takes an assigned one. Titles are
  // used only with a shown header. Selection modes: 0 none, 1 single, 2 multiple.
  GauTextGrid(NimUIPane* superPane, uint32_t paneID, int32_t columnCount, bool showHeader,
              const std::vector<std::u16string>* titles, int32_t selectionMode);
  ~GauTextGrid() override;

  void AddRow();
  // Appends empty rows or removes the last ones, in one list update.
  void SetRowCount(int32_t count);
  int32_t GetRowCount() const { return mRowCount; }
  void SetCellText(const std::u16string& text, int32_t row, int32_t column);
  std::u16string GetCellText(int32_t row, int32_t column) const;

  void SetColumnTitle(const std::u16string& title, int32_t column);
  void SetColumnWidth(int32_t column, int32_t width);
  // At least as wide as the column's title and cells (see NimUIPaneListView::FitColumnWidth).
  void FitColumnWidth(int32_t column, int32_t width);
  // What the cells need, but never less than the title.
  int32_t GetColumnWidth(int32_t column);
  void ResetColumnSizing();
  // The horizontal bar: 0 when needed, 1 always, 2 never; other values change nothing.
  void SetScrollBarMode(int32_t mode);
  void BeginUpdate();
  void EndUpdate();

  // Kept until ApplyComparators. A stored comparator that replaces one not yet applied deletes it;
  // one already applied stays the list view's until the next ApplyComparators replaces it there.
  void SetColumnComparator(int32_t column, NimUIModelComparator* comparator);
  // Every column gets its stored comparator or a plain string comparator; the list view owns them
  // from then on.
  void ApplyComparators();
  void SaveHeaderState(const NimSys::NoxPreferencesGroupRef& group);

  int32_t GetSelectedRow() const;
  std::vector<int32_t> GetSelectedRows() const;
  // In single mode the row replaces the selected one.
  void SelectRow(int32_t row);
  void ClearSelection();

  NimUIPaneListView* GetListView() const { return mListView; }
  NimUIStringTableModel* GetModel() const { return mModel; }
  int32_t GetColumnCount() const { return mColumnCount; }

  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;
  void MouseButton(const NimUIMouseRecord& mouse) override;

 private:
  // The width the title needs, measured as a static text in the grid would need it.
  int32_t MeasureTitle(const std::u16string& title);

  int32_t mRowCount;
  int32_t mColumnCount;
  std::vector<int32_t> mLastSelection;
  std::vector<int32_t> mTitleWidths;
  NimUIPaneListView* mListView;
  NimUIStringTableModel* mModel;
  NimUIListSelection* mSelection;
  struct StoredComparator {
    NimUIModelComparator* comparator;
    // Handed to the list view, which owns it from then on.
    bool applied;
  };
  std::map<int32_t, StoredComparator> mComparators;
  int32_t mSelectionMode;
};
