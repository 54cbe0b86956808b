#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/pane/NimUIPaneContaining.h"

class ListModelAdaptor;
class NimUIListModel;
class NimUIListSelection;
class NimUIListSelector;
class NimUIModel;
class NimUIModelComparator;
class NimUIModelRenderer;
class NimUIPaneListHeader;
class NimUIPaneScrollBar;

// The rows of a list view ('lstf'). It keeps the display order of the model's rows (sorted by the
// header's sort column), a pool of row panes with one cell pane per column made by the column's
// renderer, places the rows that fit into its height and the cells in the header's visual order,
// highlights selected rows and drives the view's scroll bars. It rebuilds after every change of
// the model, the header, the selection, the bars or the focus; update brackets (its own and the
// model's 'bega'/'enda') collapse any number of changes into one rebuild. Clicks, the Up and Down
// keys and the select-all commands go to its selector; it takes part in no drag and drop.
class NimUIPaneListViewFrame : public NimUIPaneContaining {
 public:
  NimUIPaneListViewFrame(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description = nullptr);
  ~NimUIPaneListViewFrame() override;

  // Wiring: the frame listens to the bars and the header; the vertical bar makes the wheel scroll.
  void SetVerticalScrollBar(NimUIPaneScrollBar* bar);
  void SetHorizontalScrollBar(NimUIPaneScrollBar* bar);
  void SetHeader(NimUIPaneListHeader* header);
  NimUIPaneListHeader* GetHeader() const { return mHeader; }

  // The model is not owned; it must outlive the frame or be replaced first. Setting it, even the
  // same one, clears the selection and scrolls back to the first row.
  void SetModel(NimUIListModel* model);
  NimUIListModel* GetModel() const;
  // Gives the header that many untitled columns of width 100 and drops the renderers and
  // comparators beyond them.
  void SetColumnCount(int32_t count);
  int32_t GetColumnCount() const { return static_cast<int32_t>(mRenderers.size()); }
  // The frame takes the renderer or comparator over; a column outside throws std::out_of_range.
  void SetColumnRenderer(int32_t column, NimUIModelRenderer* renderer);
  void SetColumnComparator(int32_t column, NimUIModelComparator* comparator);
  // The frame takes the selector over and deletes the previous one; null leaves input alone.
  void SetSelector(NimUIListSelector* selector);
  NimUIListSelector* GetSelector() const { return mSelector; }
  NimUIListSelection* GetSelection() const { return mSelection; }

  void BeginUpdate();
  // The outermost end rebuilds once.
  void EndUpdate();
  int32_t GetUpdateDepth() const { return mUpdateDepth; }
  void Rebuild();

  // The widest cell of the column over all rows; 0 without renderer or model. A column outside
  // throws std::out_of_range.
  int32_t GetPreferredColumnWidth(int32_t column);
  // The model row at a point relative to the frame's top-left; -1 for none.
  int32_t RowAtPoint(const NimUIPoint& point);
  // Scrolls the least that shows the model row; nothing when it is not displayed.
  void ScrollToRow(int32_t modelRow);

  // The model rows in display order.
  std::vector<int32_t> GetDisplayedRows();
  int32_t GetFirstRow() const { return mFirstRow; }
  int32_t GetHorizontalOffset() const { return mHorizontalOffset; }
  int32_t GetRowHeight() const { return mRowHeight; }
  int32_t CountRowPanes() const { return static_cast<int32_t>(mRowPanes.size()); }
  // The row pane of a pool entry, and the cell of a column in it; null outside.
  NimUIPane* GetRowPane(int32_t entry) const;
  NimUIPane* GetCellPane(int32_t entry, int32_t column) const;

  uint32_t GetPaneKind() const override;
  void CalcMinimumSize(int32_t* width, int32_t* height) override;
  // A hidden header still spreads its columns over the frame's width.
  void DoLayout() override;
  // Paints nothing of its own: rows and cells are panes.
  void Draw(const NimUIRect& updateRect) override;
  void FocusGained() override;
  void FocusLost() override;
  void ClickAction(const NimUIClickRecord& click) override;
  bool HandleKey(const NimUIKeyRecord& key) override;
  bool ObeyCommand(const NimUICommand& command) override;
  bool UpdateMenuItem(NimUIMenuItem* item) override;
  // The frame refuses every drop and starts no drag.
  bool DragEnter(NimUIDragParameter* drag) override;
  bool DragOver(NimUIDragParameter* drag) override;
  void DragLeave() override;
  bool Drop(NimUIDropParameter* drop) override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

 private:
  struct CachedRow {
    // The sort column's model of the row; the model's.
    NimUIModel* sortKey;
    int32_t modelRow;
  };
  struct RowEntry {
    NimUIPane* rowPane;
    std::vector<NimUIPane*> cells;
  };

  void RebuildPass();
  void BuildRowCache();
  void EnsureRowCache();
  void InvalidateRowCache();
  void MeasureRowHeight();
  void EnsureRowPanes(int32_t count);
  void DiscardRowPanes();
  void ClearRowPanes();
  void ClearCells(const RowEntry& entry);
  void UpdateScrollBars();
  void PruneSelection();
  bool HasRenderers() const;
  int32_t CountModelRows() const;
  int32_t PageRows() const;

  std::unique_ptr<ListModelAdaptor> mAdaptor;
  NimUIListSelection* mSelection;
  std::vector<NimUIModelRenderer*> mRenderers;
  std::vector<NimUIModelComparator*> mComparators;
  NimUIListSelector* mSelector;
  NimUIPaneListHeader* mHeader;
  NimUIPaneScrollBar* mHorizontalBar;
  NimUIPaneScrollBar* mVerticalBar;
  int32_t mFirstRow;
  int32_t mHorizontalOffset;
  int32_t mUpdateDepth;
  bool mRowsChanged;
  bool mPullFocus;
  bool mNeedsRefresh;
  bool mRefillCells;
  std::vector<RowEntry> mRowPanes;
  std::vector<CachedRow> mRowCache;
  bool mRowCacheValid;
  int32_t mRowHeight;
  // A rebuild asked for while one runs makes the running one go round again.
  bool mInRebuild;
  bool mRebuildAgain;
};
