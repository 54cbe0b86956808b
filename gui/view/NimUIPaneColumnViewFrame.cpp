/*
 * Shows a scrolling window of model rows through reusable row slots. Changes from the header, the
 * bars, the focus and the layout end in Rebuild, which drops the request while mUpdateDepth is
 * raised, folds it into a pass already running, or runs RebuildPass. A pass measures the row
 * height if it is unknown, grows the slot pool, brings the derived frame's rows up to date, then
 * fills and places the cells and reports the new extent to the bars. The bars and the header
 * answer through ListenToMessage, which stores the new offset or invalidates the rows and asks for
 * the next rebuild.
 */
#include "gui/view/NimUIPaneColumnViewFrame.h"

#include <algorithm>

#include "gui/control/NimUIPaneScrollBar.h"
#include "gui/core/NimUIApplication.h"
#include "gui/model/NimUICompositeModel.h"
#include "gui/model/NimUIIndexError.h"
#include "gui/model/NimUIModelRenderer.h"
#include "gui/view/ListHeaderParameter.h"
#include "gui/view/NimUIPaneListHeader.h"
#include "gui/view/NimUIViewPassGuard.h"
#include "sysframework/broadcast/BroadcastParameter.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
constexpr int32_t kColumnWidth = 100;
// The horizontal offset moves in units of width, the vertical one in whole rows, which is why the
// two steps differ so much.
constexpr int32_t kHorizontalStep = 10;
constexpr int32_t kVerticalStep = 1;
}  // namespace

// The flags start so that the first complete pass pulls the focus and fills the cells, and a row
// height of 0 makes it measure the rows first.
NimUIPaneColumnViewFrame::NimUIPaneColumnViewFrame(NimUIPane* superPane, uint32_t id,
                                                   const NimUIDescriptionEntry* description)
    : NimUIPaneContaining(superPane, id, description),
      mHeader(nullptr),
      mHorizontalBar(nullptr),
      mVerticalBar(nullptr),
      mFirstRow(0),
      mHorizontalOffset(0),
      mUpdateDepth(0),
      mPrunePending(false),
      mPullFocus(true),
      mCellsFilled(true),
      mRefillCells(true),
      mRowHeight(0),
      mInRebuild(false),
      mRebuildAgain(false) {
  // Focus asked of the view goes to the frame, which passes keys to the selector.
  if (superPane != nullptr) superPane->SetFocusParent(this);
  SetFocusFlags(3);
  SetTheme(FourCharCode("itms"), nullptr);
  SetScrollSteps(kHorizontalStep, kVerticalStep);
}

NimUIPaneColumnViewFrame::~NimUIPaneColumnViewFrame() {
  // The frame owns its renderers; columns without one hold null, which delete accepts.
  for (NimUIModelRenderer* renderer : mRenderers) delete renderer;
  NimUIPane* super = GetSuperPane();
  // Cleared only while it still points here, so that a focus parent set later by someone else
  // survives.
  if (super != nullptr && super->GetFocusParent() == this) super->SetFocusParent(nullptr);
}

// Wiring.
void NimUIPaneColumnViewFrame::SetVerticalScrollBar(NimUIPaneScrollBar* bar) {
  // Leaving the old bar first also covers setting the same bar twice: it is removed and added
  // again, not registered two times.
  if (mVerticalBar != nullptr) mVerticalBar->RemoveListener(this);
  mVerticalBar = bar;
  if (bar != nullptr) bar->AddListener(this);
  SetWheelScrolls(bar != nullptr);
}

void NimUIPaneColumnViewFrame::SetHorizontalScrollBar(NimUIPaneScrollBar* bar) {
  if (mHorizontalBar != nullptr) mHorizontalBar->RemoveListener(this);
  mHorizontalBar = bar;
  if (bar != nullptr) bar->AddListener(this);
}

void NimUIPaneColumnViewFrame::SetHeader(NimUIPaneListHeader* header) {
  if (mHeader != nullptr) mHeader->RemoveListener(this);
  mHeader = header;
  if (header != nullptr) header->AddListener(this);
}

// Columns.
void NimUIPaneColumnViewFrame::SetColumnCount(int32_t count) {
  // A negative count is taken as 0.
  const size_t columns = static_cast<size_t>(std::max(0, count));
  // Filling the header makes it broadcast, at the latest when its first column becomes the sort
  // column. The bracket holds those rebuilds back until the renderers and the slots match the new
  // count.
  BeginUpdate();
  if (mHeader != nullptr) {
    mHeader->Clear();
    for (int32_t column = 0; column < static_cast<int32_t>(columns); ++column) {
      mHeader->InsertColumn(column, std::u16string(), kColumnWidth);
    }
  }
  // The slots go before the renderers, since their cells belong to the old set of columns and
  // renderers.
  DiscardRowPanes();
  // Going from 5 columns to 2 deletes the renderers 2, 3 and 4 before resize drops their pointers.
  // Added columns start with null, so nothing is rebuilt until each has a renderer.
  for (size_t column = columns; column < mRenderers.size(); ++column) delete mRenderers[column];
  mRenderers.resize(columns, nullptr);
  ColumnCountChanged(columns);
  InvalidateRows();
  EndUpdate();
}

void NimUIPaneColumnViewFrame::ColumnCountChanged(size_t) {}

void NimUIPaneColumnViewFrame::SetColumnRenderer(int32_t column, NimUIModelRenderer* renderer) {
  NimUICheckIndex(column, mRenderers.size());
  NimUIModelRenderer*& slot = mRenderers[static_cast<size_t>(column)];
  // Setting the same renderer again must stop here, or the delete below would destroy the one
  // being installed.
  if (slot == renderer) return;
  // The slots' cells were made by the old renderer.
  DiscardRowPanes();
  delete slot;
  slot = renderer;
  Rebuild();
}

// One missing renderer is enough for false: measuring and filling use the renderer of each column
// without a null check.
bool NimUIPaneColumnViewFrame::HasRenderers() const {
  if (mRenderers.empty()) return false;
  return std::find(mRenderers.begin(), mRenderers.end(), nullptr) == mRenderers.end();
}

// Updates and rebuild.
void NimUIPaneColumnViewFrame::BeginUpdate() { ++mUpdateDepth; }

void NimUIPaneColumnViewFrame::EndUpdate() {
  // An end without a begin is ignored, so the depth cannot go negative.
  if (mUpdateDepth == 0) return;
  if (--mUpdateDepth > 0) return;
  // Arms ClearBracketedCells again for the next bracket, as the rebuild that follows fills the
  // cells.
  mCellsFilled = true;
  Rebuild();
}

// Counts whole rows: a height of 95 with rows of 20 gives 4, while RebuildPass rounds up and uses
// 5 slots.
int32_t NimUIPaneColumnViewFrame::PageRows() const { return mRowHeight > 0 ? GetFrame().Height() / mRowHeight : 0; }

void NimUIPaneColumnViewFrame::Rebuild() {
  // The request is not remembered; the outermost EndUpdate rebuilds in any case.
  if (mUpdateDepth > 0) return;
  if (mInRebuild) {
    // A nested pass would change slots the outer one is walking through, so the request is only
    // noted here.
    mRebuildAgain = true;
    return;
  }
  NimUIViewPassGuard guard(&mInRebuild);
  // The limit keeps a pass that provokes another one each time from looping forever.
  for (int32_t pass = 0; pass < NimUIViewPassGuard::kMaxPasses; ++pass) {
    mRebuildAgain = false;
    RebuildPass();
    // With a bracket open, another pass is pointless now, because its end asks for the rebuild.
    if (!mRebuildAgain || mUpdateDepth > 0) break;
  }
}

void NimUIPaneColumnViewFrame::MeasureRowHeight() {
  // The content widths set here make the header lay out and broadcast; this rebuild serves them.
  NimUIViewPassGuard hold(&mUpdateDepth);
  int32_t height = 0;
  for (size_t column = 0; column < mRenderers.size(); ++column) {
    // A throwaway cell per column is measured before any model is put in. Contents 16, 22 and 18
    // high give rows of 22, so the tallest renderer sets the height for all rows.
    NimUIPane* content = mRenderers[column]->CreateCellPane(this);
    int32_t contentWidth = 0;
    int32_t contentHeight = 0;
    content->GetMinimumSize(&contentWidth, &contentHeight);
    delete content;
    if (mHeader != nullptr) mHeader->SetColumnContentWidth(static_cast<int32_t>(column), contentWidth);
    height = std::max(height, contentHeight);
  }
  mRowHeight = height;
}

void NimUIPaneColumnViewFrame::RebuildPass() {
  // Returning here leaves the one-shot flags as they are for the first pass that runs through.
  if (!HasRenderers()) return;
  NimUIApplication* application = NimUIApplication::Get();
  if (mPullFocus && application != nullptr) {
    // No cell may keep the keyboard focus while it is refilled.
    for (NimUIPane* pane = application->GetTargetPane(); pane != nullptr; pane = pane->GetSuperPane()) {
      if (pane == this) {
        TakeFocus();
        break;
      }
    }
  }
  if (mRowHeight == 0) MeasureRowHeight();
  // While the rows have no height nothing fits, and nothing may divide by it.
  const int32_t slots = mRowHeight > 0 ? (GetFrame().Height() + mRowHeight - 1) / mRowHeight : 0;
  EnsureRowPanes(slots);
  // Must come before the pruning and before CountRows, which both go by the rows computed last.
  EnsureRows();
  if (mPrunePending) {
    PruneSelection();
    mPrunePending = false;
  }
  // Rebuilds asked for while taking the focus or pruning the selection are served by this pass.
  mRebuildAgain = false;

  NimUIHiliteState base;
  base.SetFocused(HasFocusInChain());
  base.SetEnabled(IsEnabled());
  const int32_t frameWidth = GetFrame().Width();
  // The left edge moves out by the offset while the right edge stays at the frame's: with a width
  // of 200 and an offset of 30 the row runs from -30 to 200.
  NimUIRect rowRect{0, -mHorizontalOffset, mRowHeight, frameWidth};
  // With 5 slots, 12 rows and the first row at 10, 2 rows are shown. A first row beyond the end
  // gives 0 instead of a negative count.
  const int32_t shown = std::max(0, std::min(slots, CountRows() - mFirstRow));
  const int32_t columns = GetColumnCount();
  for (int32_t k = 0; k < shown; ++k) {
    const int32_t row = mFirstRow + k;
    NimUIModel* node = GetRowNode(row);
    const bool selected = IsRowSelected(row);
    NimUIHiliteState state = base;
    // Striping follows the row number, not the slot, so a row keeps its shade while it scrolls.
    state.SetAlternateRow(row % 2 != 0);
    state.SetSelected(selected);
    const RowSlot& slot = mSlots[static_cast<size_t>(k)];
    slot.rowPane->SetHiliteState(state);
    slot.rowPane->SetFrame(rowRect);
    rowRect.Offset(mRowHeight, 0);
    slot.rowPane->Show();

    int32_t left = 0;
    for (int32_t position = 0; position < columns; ++position) {
      // Positions run in visual order, but cells, contents and renderers are stored by logical
      // column.
      const int32_t column = mHeader != nullptr ? mHeader->GetLogicalIndex(position) : position;
      // The header may have fewer or more columns than there are renderers; it answers -1 for a
      // position it lacks.
      if (column < 0 || column >= columns) continue;
      NimUIPane* cell = slot.cells[static_cast<size_t>(column)];
      NimUIPane* content = slot.contents[static_cast<size_t>(column)];
      NimUIModelRenderer* renderer = mRenderers[static_cast<size_t>(column)];
      if (mHeader != nullptr && !mHeader->IsColumnVisible(column)) {
        cell->Hide();
        // A null model makes the hidden cell let go of the node it showed before.
        renderer->UpdateCellPane(content, nullptr, NimUICellState());
        continue;
      }
      cell->Show();
      // After a loss of focus the cells keep their content, and just the highlight and the placing
      // are redone.
      if (mRefillCells) {
        NimUICellState cellState;
        cellState.selected = selected;
        renderer->UpdateCellPane(content, GetColumnSource()->GetColumnModel(node, column), cellState);
      }
      const int32_t width = mHeader != nullptr ? mHeader->GetColumnWidth(column) : frameWidth;
      PlaceCell(slot, row, column, NimUIRect{0, left, mRowHeight, left + width});
      left += width;
    }
  }
  // The pool may be larger than needed, after the frame shrank or the rows became fewer. Spare
  // slots are hidden and emptied so that they hold no nodes.
  for (size_t k = static_cast<size_t>(shown); k < mSlots.size(); ++k) {
    mSlots[k].rowPane->Hide();
    ClearContents(mSlots[k]);
  }
  UpdateScrollBars();
  // Both flags are one-shot: a focus handler clears them for one pass, and they fall back to the
  // full rebuild here.
  mPullFocus = true;
  mRefillCells = true;
}

void NimUIPaneColumnViewFrame::PlaceCell(const RowSlot& slot, int32_t, int32_t column, const NimUIRect& rect) {
  slot.cells[static_cast<size_t>(column)]->SetFrame(rect);
}

void NimUIPaneColumnViewFrame::UpdateScrollBars() {
  if (mVerticalBar != nullptr) {
    // The page is the rows that fit: a page as large as the total would pin the bar at the top and
    // the rows could never scroll.
    const int32_t page = PageRows();
    mVerticalBar->SetStep(kVerticalStep);
    mVerticalBar->SetPageStep(page);
    mVerticalBar->SetState(CountRows(), page, mFirstRow);
  }
  if (mHorizontalBar != nullptr) {
    const int32_t total = mHeader != nullptr ? mHeader->GetVisibleColumnsWidth() : 0;
    const int32_t width = GetFrame().Width();
    mHorizontalBar->SetStep(kHorizontalStep);
    mHorizontalBar->SetPageStep(width);
    mHorizontalBar->SetState(total, width, mHorizontalOffset);
  }
}

// Row slots.
void NimUIPaneColumnViewFrame::EnsureRowPanes(int32_t count) {
  // The pool grows but does not shrink here; DiscardRowPanes is what empties it.
  while (static_cast<int32_t>(mSlots.size()) < count) {
    RowSlot slot;
    slot.rowPane = new NimUIPaneContaining(this, 0, nullptr);
    FillRowSlot(slot);
    mSlots.push_back(std::move(slot));
  }
}

void NimUIPaneColumnViewFrame::DiscardRowPanes() {
  std::vector<RowSlot> slots;
  // The member is emptied before the panes are deleted, so that code running during the deletion
  // finds no half-dead slots.
  slots.swap(mSlots);
  for (RowSlot& slot : slots) delete slot.rowPane;
  // A height of 0 makes the next pass measure again, which new renderers need.
  mRowHeight = 0;
}

void NimUIPaneColumnViewFrame::ClearContents(const RowSlot& slot) {
  // Checks both sizes and null renderers, since it can run while columns are still being set up.
  for (size_t column = 0; column < slot.contents.size() && column < mRenderers.size(); ++column) {
    if (mRenderers[column] != nullptr) {
      mRenderers[column]->UpdateCellPane(slot.contents[column], nullptr, NimUICellState());
    }
  }
}

void NimUIPaneColumnViewFrame::ClearBracketedCells(bool hideRows) {
  // The first change in a bracket clears the cells; mCellsFilled spares later ones the same work.
  if (mUpdateDepth == 0 || !mCellsFilled) return;
  for (const RowSlot& slot : mSlots) {
    if (hideRows) slot.rowPane->Hide();
    ClearContents(slot);
  }
  mCellsFilled = false;
}

const NimUIPaneColumnViewFrame::RowSlot* NimUIPaneColumnViewFrame::GetSlot(int32_t slot) const {
  if (slot < 0 || slot >= CountSlots()) return nullptr;
  // The pointer goes into the vector, so it must not be kept across a rebuild or DiscardRowPanes.
  return &mSlots[static_cast<size_t>(slot)];
}

NimUIPane* NimUIPaneColumnViewFrame::GetRowPane(int32_t slot) const {
  const RowSlot* found = GetSlot(slot);
  return found != nullptr ? found->rowPane : nullptr;
}

NimUIPane* NimUIPaneColumnViewFrame::GetCellPane(int32_t slot, int32_t column) const {
  const RowSlot* found = GetSlot(slot);
  if (found == nullptr || column < 0 || column >= static_cast<int32_t>(found->cells.size())) return nullptr;
  return found->cells[static_cast<size_t>(column)];
}

// Queries.
int32_t NimUIPaneColumnViewFrame::GetPreferredColumnWidth(int32_t column) {
  NimUICheckIndex(column, mRenderers.size());
  NimUIModelRenderer* renderer = mRenderers[static_cast<size_t>(column)];
  NimUICompositeModel* source = GetColumnSource();
  if (renderer == nullptr || source == nullptr) return 0;
  EnsureRows();
  // One cell pane serves all rows in turn and is deleted afterwards, so no slot is touched. A
  // content of 80 with an indent of 32 counts as 112.
  NimUIPane* content = renderer->CreateCellPane(this);
  int32_t widest = 0;
  const int32_t rows = CountRows();
  for (int32_t row = 0; row < rows; ++row) {
    renderer->UpdateCellPane(content, source->GetColumnModel(GetRowNode(row), column), NimUICellState());
    int32_t width = 0;
    content->GetMinimumSize(&width, nullptr);
    widest = std::max(widest, width + GetCellIndent(row, column));
  }
  delete content;
  return widest;
}

int32_t NimUIPaneColumnViewFrame::GetCellIndent(int32_t, int32_t) const { return 0; }

void NimUIPaneColumnViewFrame::ScrollRowIntoView(int32_t row) {
  // Counts whole rows, but at least one for a frame lower than a row. With 4 visible and the first
  // row at 3, asking for row 9 gives 9 + 1 - 4 = 6, so rows 6 to 9 show.
  const int32_t visible = std::max(1, GetFrame().Height() / mRowHeight);
  int32_t first = mFirstRow;
  if (row < mFirstRow) {
    first = row;
  } else if (row > mFirstRow + visible - 1) {
    first = row + 1 - visible;
  }
  if (first == mFirstRow) return;
  mFirstRow = first;
  Rebuild();
}

// Pane overrides.
void NimUIPaneColumnViewFrame::CalcMinimumSize(int32_t* width, int32_t* height) {
  if (width != nullptr) {
    *width = 0;
    if (mHeader != nullptr) mHeader->GetMinimumSize(width, nullptr);
  }
  if (height != nullptr) {
    // The height covers all rows, not just those on screen: 12 rows of 20 give 240. It is 0 until
    // a rebuild has measured the row height.
    EnsureRows();
    *height = CountRows() * mRowHeight;
  }
}

void NimUIPaneColumnViewFrame::DoLayout() {
  BeginUpdate();
  if (mHeader != nullptr && !mHeader->GetVisibleFlag()) mHeader->ResizeFrameTo(GetImageRect().Width(), 1);
  // Rebuilds even if the header was not touched, which is how a taller frame gets its additional
  // slots.
  EndUpdate();
}

void NimUIPaneColumnViewFrame::FocusGained() {
  // The focus has just arrived, so the pass must not call TakeFocus again.
  mPullFocus = false;
  Rebuild();
}

void NimUIPaneColumnViewFrame::FocusLost() {
  // The pass must not pull back the focus that is just leaving. The model has not changed either,
  // so the cells need no refill.
  mPullFocus = false;
  mRefillCells = false;
  Rebuild();
}

bool NimUIPaneColumnViewFrame::DragEnter(NimUIDragParameter*) { return false; }

void NimUIPaneColumnViewFrame::DragLeave() {
  Rebuild();
  Refresh();
}

// Messages.
bool NimUIPaneColumnViewFrame::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                               NimSys::BroadcastParameter* parameter) {
  // The null check keeps a message with a null sender from matching a header that is not set.
  if (sender == mHeader && mHeader != nullptr && message == ListHeaderParameter::kMessage) {
    auto* change = dynamic_cast<ListHeaderBroadcastParameter*>(parameter);
    const ListHeaderParameter* what = change != nullptr ? change->GetValue() : nullptr;
    if (what != nullptr && what->GetKind() == ListHeaderParameter::kColumnsChanged) {
      Rebuild();
    } else if (what != nullptr && (what->GetKind() == ListHeaderParameter::kSortColumnChanged ||
                                   what->GetKind() == ListHeaderParameter::kSortDirectionChanged)) {
      // A new sort changes the order of the rows, so they are computed again; changed columns
      // leave them valid.
      InvalidateRows();
      Rebuild();
    }
  } else if (sender == mVerticalBar && mVerticalBar != nullptr && message == FourCharCode("scrv")) {
    auto* value = dynamic_cast<NimSys::BroadcastSingleParameter<int32_t>*>(parameter);
    // Ignores the value the frame already has, so a bar echoing what UpdateScrollBars gave it
    // starts no further rebuild.
    if (value != nullptr && value->GetValue() != mFirstRow) {
      mFirstRow = value->GetValue();
      Rebuild();
    }
    return true;
  } else if (sender == mHorizontalBar && mHorizontalBar != nullptr && message == FourCharCode("scrh")) {
    auto* value = dynamic_cast<NimSys::BroadcastSingleParameter<int32_t>*>(parameter);
    if (value != nullptr && value->GetValue() != mHorizontalOffset) {
      mHorizontalOffset = value->GetValue();
      Rebuild();
    }
    return true;
  }
  return NimUIPaneContaining::ListenToMessage(sender, message, parameter);
}
