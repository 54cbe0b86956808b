#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/view/NimUIPaneColumnViewFrame.h"

class ListModelAdaptor;
class NimUIListModel;
class NimUIListSelection;
class NimUIListSelector;
class NimUIModel;
class NimUIModelComparator;

// The rows of a list view ('lstf'). It keeps the display order of the model's rows (sorted by the
// header's sort column) and shows them as every column view frame does, one cell pane per column
// made by the column's renderer. Clicks, the Up and Down keys and the select-all commands go to
// its selector.
class NimUIPaneListViewFrame : public NimUIPaneColumnViewFrame {
 public:
  NimUIPaneListViewFrame(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description = nullptr);
  ~NimUIPaneListViewFrame() override;

  // The model is not owned; it must outlive the frame or be replaced first. Setting it, even the
  // same one, clears the selection and scrolls back to the first row.
  void SetModel(NimUIListModel* model);
  NimUIListModel* GetModel() const;
  // The frame takes the comparator over; a column outside throws std::out_of_range.
  void SetColumnComparator(int32_t column, NimUIModelComparator* comparator);
  // The frame takes the selector over and deletes the previous one; null leaves input alone.
  void SetSelector(NimUIListSelector* selector);
  NimUIListSelector* GetSelector() const { return mSelector; }
  NimUIListSelection* GetSelection() const { return mSelection; }

  // The model row at a point relative to the frame's top-left; -1 for none.
  int32_t RowAtPoint(const NimUIPoint& point);
  // Scrolls the least that shows the model row; nothing when it is not displayed.
  void ScrollToRow(int32_t modelRow);

  // The model rows in display order.
  std::vector<int32_t> GetDisplayedRows();
  int32_t GetFirstRow() const { return mFirstRow; }
  int32_t CountRowPanes() const { return CountSlots(); }

  uint32_t GetPaneKind() const override;
  // Paints nothing of its own: rows and cells are panes.
  void Draw(const NimUIRect& updateRect) override;
  void ClickAction(const NimUIClickRecord& click) override;
  bool HandleKey(const NimUIKeyRecord& key) override;
  bool ObeyCommand(const NimUICommand& command) override;
  bool UpdateMenuItem(NimUIMenuItem* item) override;
  bool DragOver(NimUIDragParameter* drag) override;
  bool Drop(NimUIDropParameter* drop) override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

 protected:
  NimUICompositeModel* GetColumnSource() const override;
  // The rows sorted by the header's sort column; without comparators there are none.
  void EnsureRows() override;
  void InvalidateRows() override;
  int32_t CountRows() const override { return static_cast<int32_t>(mRowCache.size()); }
  NimUIModel* GetRowNode(int32_t row) const override;
  bool IsRowSelected(int32_t row) const override;
  void PruneSelection() override;
  // The renderer's pane is the cell.
  void FillRowSlot(RowSlot& slot) override;
  // The comparators beyond the new count go with the renderers.
  void ColumnCountChanged(size_t columns) override;

 private:
  struct CachedRow {
    // The sort column's model of the row; the model's.
    NimUIModel* sortKey;
    int32_t modelRow;
  };

  void BuildRowCache();
  int32_t CountModelRows() const;
  // Enter on the chosen row reports the double-click on it, where Enter has no default button to
  // press; false when there is no row or the key belongs to the window.
  bool ReportEnterAsDoubleClick();

  std::unique_ptr<ListModelAdaptor> mAdaptor;
  NimUIListSelection* mSelection;
  std::vector<NimUIModelComparator*> mComparators;
  NimUIListSelector* mSelector;
  std::vector<CachedRow> mRowCache;
  bool mRowCacheValid;
};
