#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/pane/NimUIPaneContaining.h"

class NimUICompositeModel;
class NimUIModel;
class NimUIModelRenderer;
class NimUIPaneListHeader;
class NimUIPaneScrollBar;
class TreeDisclosureButton;

// The rows part that list and tree views share. A derived frame turns its model into displayed
// rows, one model node each; this frame shows them with a pool of row slots, as many as fit into
// its height: each slot a row pane with one cell pane per column, filled by the column's renderer
// and placed in the header's visual order, with the row's highlight. Scrolling refills the slots;
// it never moves or makes panes. It drives the view's scroll bars and rebuilds after every change
// of the model, the header, the selection, the bars or the focus; update brackets (its own and the
// model's 'bega'/'enda') collapse any number of changes into one rebuild. It takes part in no drag
// and drop.
class NimUIPaneColumnViewFrame : public NimUIPaneContaining {
 public:
  ~NimUIPaneColumnViewFrame() override;

  // Wiring: the frame listens to the bars and the header; the vertical bar makes the wheel scroll.
  void SetVerticalScrollBar(NimUIPaneScrollBar* bar);
  void SetHorizontalScrollBar(NimUIPaneScrollBar* bar);
  void SetHeader(NimUIPaneListHeader* header);
  NimUIPaneListHeader* GetHeader() const { return mHeader; }

  // Gives the header that many untitled columns of width 100 and drops the renderers beyond them.
  void SetColumnCount(int32_t count);
  int32_t GetColumnCount() const { return static_cast<int32_t>(mRenderers.size()); }
  // The frame takes the renderer over; a column outside throws std::out_of_range.
  void SetColumnRenderer(int32_t column, NimUIModelRenderer* renderer);

  virtual void BeginUpdate();
  // The outermost end rebuilds once.
  virtual void EndUpdate();
  int32_t GetUpdateDepth() const { return mUpdateDepth; }
  void Rebuild();

  // The widest cell of the column over the displayed rows, with whatever the row's cell needs
  // beyond its content; 0 without renderer or model. A column outside throws std::out_of_range.
  int32_t GetPreferredColumnWidth(int32_t column);

  int32_t GetHorizontalOffset() const { return mHorizontalOffset; }
  int32_t GetRowHeight() const { return mRowHeight; }
  // The rows the model gave as they were computed last, shown or scrolled away.
  int32_t CountDisplayedRows() const { return CountRows(); }
  // The row pane of a slot, and the cell of a column in it; null outside.
  NimUIPane* GetRowPane(int32_t slot) const;
  NimUIPane* GetCellPane(int32_t slot, int32_t column) const;

  void CalcMinimumSize(int32_t* width, int32_t* height) override;
  // A hidden header still spreads its columns over the frame's width.
  void DoLayout() override;
  void FocusGained() override;
  void FocusLost() override;
  // The frame refuses every drop and starts no drag.
  bool DragEnter(NimUIDragParameter* drag) override;
  void DragLeave() override;
  // The header's and the bars' messages; the derived frame takes its model's and its selection's.
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

 protected:
  struct RowSlot {
    NimUIPane* rowPane = nullptr;
    // Per column in logical order: the cell pane, and the renderer's pane inside it that shows the
    // model (in a list the cell itself).
    std::vector<NimUIPane*> cells;
    std::vector<NimUIPane*> contents;
    // In the tree column's cell; a list has none.
    TreeDisclosureButton* button = nullptr;
  };

  NimUIPaneColumnViewFrame(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description);

  // What the model is read through; null without a model.
  virtual NimUICompositeModel* GetColumnSource() const = 0;
  // Computes the displayed rows unless they are current; without a model there are none.
  virtual void EnsureRows() = 0;
  // Empties the displayed rows, so that the next rebuild computes them again.
  virtual void InvalidateRows() = 0;
  // Of the rows as they were computed last.
  virtual int32_t CountRows() const = 0;
  virtual NimUIModel* GetRowNode(int32_t row) const = 0;
  virtual bool IsRowSelected(int32_t row) const = 0;
  // Deselects what the rows no longer show.
  virtual void PruneSelection() = 0;
  // Makes the cells of a new slot, whose row pane exists.
  virtual void FillRowSlot(RowSlot& slot) = 0;
  // Places a shown row's cell on its part of the row.
  virtual void PlaceCell(const RowSlot& slot, int32_t row, int32_t column, const NimUIRect& rect);
  // What a cell of the row needs beyond its content's width.
  virtual int32_t GetCellIndent(int32_t row, int32_t column) const;
  // The renderers were cut or extended to that many columns.
  virtual void ColumnCountChanged(size_t columns);

  // Wraps the model in a new adaptor unless the adaptor already wraps it, and moves the frame's
  // listening from the old model to the new one.
  template <class Adaptor, class Model>
  void WrapModel(std::unique_ptr<Adaptor>& adaptor, Model* model) {
    if (adaptor != nullptr && adaptor->GetModel() == model) return;
    if (adaptor != nullptr) adaptor->GetModel()->RemoveListener(this);
    adaptor.reset();
    if (model == nullptr) return;
    adaptor = std::make_unique<Adaptor>(model);
    model->AddListener(this);
  }

  int32_t CountSlots() const { return static_cast<int32_t>(mSlots.size()); }
  const RowSlot* GetSlot(int32_t slot) const;
  // Deletes the slots; the next rebuild measures the rows again and makes new ones.
  void DiscardRowPanes();
  // Only while a model change is still bracketed: the cells must not keep nodes the change may
  // delete, and the bracket's end fills them again.
  void ClearBracketedCells(bool hideRows);
  // Scrolls the least that shows the displayed row; the rows must have a height.
  void ScrollRowIntoView(int32_t row);

  std::vector<NimUIModelRenderer*> mRenderers;
  NimUIPaneListHeader* mHeader;
  NimUIPaneScrollBar* mHorizontalBar;
  NimUIPaneScrollBar* mVerticalBar;
  int32_t mFirstRow;
  int32_t mHorizontalOffset;
  int32_t mUpdateDepth;
  // The next rebuild deselects what the rows no longer show.
  bool mPrunePending;
  // The next rebuild first takes the keyboard focus from a cell that has it.
  bool mPullFocus;
  // The cells show the model; cleared while a bracketed change may have deleted what they show.
  bool mCellsFilled;
  // The next rebuild fills the cells from the model, not only their highlight and place.
  bool mRefillCells;

 private:
  void RebuildPass();
  void MeasureRowHeight();
  void EnsureRowPanes(int32_t count);
  void ClearContents(const RowSlot& slot);
  void UpdateScrollBars();
  bool HasRenderers() const;
  int32_t PageRows() const;

  std::vector<RowSlot> mSlots;
  int32_t mRowHeight;
  // A rebuild asked for while one runs makes the running one go round again.
  bool mInRebuild;
  bool mRebuildAgain;
};
