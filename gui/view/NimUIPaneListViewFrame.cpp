/*
 * Shows the rows of a list model in sorted order and turns clicks, keys and commands into
 * selection changes. The row cache maps each display position to a model row, while the selection
 * and the selector's row lists hold model rows, so most methods translate between the two. The
 * cache is dropped when the model or a comparator changes and built again by EnsureRows, which has
 * to run before a display position is used. Model and selection messages arrive in
 * ListenToMessage, which adjusts the selection or the cache and has the rows rebuilt.
 */
#include "gui/view/NimUIPaneListViewFrame.h"

#include <algorithm>
#include <vector>

#include "gui/core/NimUIEvent.h"
#include "gui/drawing/NimUIDrawing.h"
#include "gui/model/ListModelUpdateEvent.h"
#include "gui/model/NimUIIndexError.h"
#include "gui/model/NimUIListModel.h"
#include "gui/model/NimUIListSelection.h"
#include "gui/model/NimUIListSelector.h"
#include "gui/model/NimUIModelComparator.h"
#include "gui/model/NimUIModelRenderer.h"
#include "gui/view/ListModelAdaptor.h"
#include "gui/view/NimUIPaneListHeader.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

NimUIPaneListViewFrame::NimUIPaneListViewFrame(NimUIPane* superPane, uint32_t id,
                                               const NimUIDescriptionEntry* description)
    : NimUIPaneColumnViewFrame(superPane, id, description),
      mSelection(new NimUIListSelection()),
      mSelector(nullptr),
      mRowCacheValid(false) {
  // Selection changes come back through ListenToMessage, so code that alters the selection need
  // not rebuild the rows itself.
  mSelection->AddListener(this);
}

NimUIPaneListViewFrame::~NimUIPaneListViewFrame() {
  // The model is reached through the adaptor, so the frame must stop listening before the adaptor
  // is reset. The selector goes before the selection it was made to work on.
  NimUIListModel* model = GetModel();
  if (model != nullptr) model->RemoveListener(this);
  mAdaptor.reset();
  for (NimUIModelComparator* comparator : mComparators) delete comparator;
  delete mSelector;
  delete mSelection;
}

uint32_t NimUIPaneListViewFrame::GetPaneKind() const { return FourCharCode("lstf"); }

// Model and columns.
NimUIListModel* NimUIPaneListViewFrame::GetModel() const {
  return mAdaptor != nullptr ? mAdaptor->GetModel() : nullptr;
}

void NimUIPaneListViewFrame::SetModel(NimUIListModel* model) {
  // Also runs for the model already shown, when that reports kModelChanged. The selection holds
  // row numbers of the old contents, so it is cleared, and the list starts again at its first row.
  WrapModel(mAdaptor, model);
  BeginUpdate();
  InvalidateRows();
  mSelection->Clear();
  mFirstRow = 0;
  EndUpdate();
  ClearBracketedCells(true);
}

NimUICompositeModel* NimUIPaneListViewFrame::GetColumnSource() const { return mAdaptor.get(); }

void NimUIPaneListViewFrame::ColumnCountChanged(size_t columns) {
  // The frame owns the comparators, and resize would only drop the pointers. Going from 4 columns
  // to 2 deletes those of columns 2 and 3; going back to 4 adds two null slots, which leave their
  // columns unsorted.
  for (size_t column = columns; column < mComparators.size(); ++column) delete mComparators[column];
  mComparators.resize(columns, nullptr);
}

void NimUIPaneListViewFrame::SetColumnComparator(int32_t column, NimUIModelComparator* comparator) {
  NimUICheckIndex(column, mComparators.size());
  NimUIModelComparator*& slot = mComparators[static_cast<size_t>(column)];
  // Without this return, setting the same comparator again would delete it and then keep the
  // dangling pointer.
  if (slot == comparator) return;
  delete slot;
  slot = comparator;
  InvalidateRows();
  Rebuild();
}

void NimUIPaneListViewFrame::SetSelector(NimUIListSelector* selector) {
  // The frame owns its selector, so passing the current one again must not delete it.
  if (selector == mSelector) return;
  delete mSelector;
  mSelector = selector;
}

int32_t NimUIPaneListViewFrame::CountModelRows() const { return mAdaptor != nullptr ? mAdaptor->GetSize() : 0; }

// Row cache.
void NimUIPaneListViewFrame::BuildRowCache() {
  // Without a header or a sort column, column 0 supplies the keys. Keys b, c, a in model rows 0,
  // 1, 2 give the cache 2, 0, 1, and in inverted order 1, 0, 2.
  int32_t sortColumn = mHeader != nullptr ? mHeader->GetSelectedColumn() : -1;
  if (sortColumn < 0) sortColumn = 0;
  NimUICheckIndex(sortColumn, mComparators.size());
  mRowCache.clear();
  const int32_t size = CountModelRows();
  mRowCache.reserve(static_cast<size_t>(size));
  for (int32_t row = 0; row < size; ++row) {
    NimUIModel* element = mAdaptor->GetElementAt(row);
    mRowCache.push_back(CachedRow{mAdaptor->GetColumnModel(element, sortColumn), row});
  }
  const NimUIModelComparator* comparator = mComparators[static_cast<size_t>(sortColumn)];
  if (comparator != nullptr && !mRowCache.empty()) {
    // The sort is stable, so rows with equal keys keep their model order; the reversal for
    // inverted order turns that order around too.
    std::stable_sort(mRowCache.begin(), mRowCache.end(), [comparator](const CachedRow& a, const CachedRow& b) {
      return comparator->Less(a.sortKey, b.sortKey);
    });
  }
  // Also without a comparator: an unsorted list in inverted order shows its last row first.
  if (mHeader != nullptr && mHeader->IsSortInverted()) std::reverse(mRowCache.begin(), mRowCache.end());
  mRowCacheValid = true;
}

void NimUIPaneListViewFrame::InvalidateRows() {
  // Nothing is rebuilt here; the next EnsureRows does it, so several changes in a row cost one
  // sort.
  mRowCache.clear();
  mRowCacheValid = false;
}

void NimUIPaneListViewFrame::EnsureRows() {
  if (mAdaptor == nullptr) {
    mRowCache.clear();
    return;
  }
  // Without columns there is no comparator slot for the sort column and BuildRowCache's index
  // check could not pass, so the cache stays unbuilt.
  if (!mRowCacheValid && !mComparators.empty()) BuildRowCache();
}

std::vector<int32_t> NimUIPaneListViewFrame::GetDisplayedRows() {
  EnsureRows();
  // The result is a copy, so a selector can go on using it while its selection changes cause
  // rebuilds.
  std::vector<int32_t> rows;
  rows.reserve(mRowCache.size());
  for (const CachedRow& row : mRowCache) rows.push_back(row.modelRow);
  return rows;
}

NimUIModel* NimUIPaneListViewFrame::GetRowNode(int32_t row) const {
  // The row is a display position and is not checked: the cache must be built and the position
  // must lie inside it. The same holds for IsRowSelected.
  return mAdaptor->GetElementAt(mRowCache[static_cast<size_t>(row)].modelRow);
}

bool NimUIPaneListViewFrame::IsRowSelected(int32_t row) const {
  return mSelection->IsSelected(mRowCache[static_cast<size_t>(row)].modelRow);
}

void NimUIPaneListViewFrame::PruneSelection() {
  // Works from the cache as it stands: while that is empty, every selected row counts as gone, so
  // the rows must be built first. With three cached rows and rows 1 and 5 selected, only row 5 is
  // deselected.
  const int32_t size = static_cast<int32_t>(mRowCache.size());
  std::vector<bool> cached(static_cast<size_t>(size), false);
  for (const CachedRow& row : mRowCache) {
    if (row.modelRow >= 0 && row.modelRow < size) cached[static_cast<size_t>(row.modelRow)] = true;
  }
  // Deselecting changes the selection being walked, so the loop runs over a copy.
  const std::vector<int32_t> selected(mSelection->SelectedBegin(), mSelection->SelectedEnd());
  mSelection->BeginChanges();
  for (int32_t row : selected) {
    if (row < 0 || row >= size || !cached[static_cast<size_t>(row)]) mSelection->SetSelected(row, false);
  }
  mSelection->EndChanges();
}

void NimUIPaneListViewFrame::FillRowSlot(RowSlot& slot) {
  for (NimUIModelRenderer* renderer : mRenderers) {
    // One cell per renderer, in renderer order. The same pane serves as both cell and content.
    NimUIPane* cell = renderer->CreateCellPane(slot.rowPane);
    slot.cells.push_back(cell);
    slot.contents.push_back(cell);
  }
}

// Queries.
int32_t NimUIPaneListViewFrame::RowAtPoint(const NimUIPoint& point) {
  if (GetRowHeight() == 0) return -1;
  EnsureRows();
  // With rows 16 high and the first shown row at 5, v 40 falls on display position 7, whose model
  // row is returned.
  const int32_t index = static_cast<int32_t>(point.v / GetRowHeight() + mFirstRow);
  if (index < 0 || index >= static_cast<int32_t>(mRowCache.size())) return -1;
  return mRowCache[static_cast<size_t>(index)].modelRow;
}

void NimUIPaneListViewFrame::ScrollToRow(int32_t modelRow) {
  if (GetRowHeight() == 0) return;
  EnsureRows();
  // The argument is a model row, but scrolling works by display position, so the row is searched
  // for in the cache. A row not in it is ignored.
  const auto found = std::find_if(mRowCache.begin(), mRowCache.end(),
                                  [modelRow](const CachedRow& row) { return row.modelRow == modelRow; });
  if (found == mRowCache.end()) return;
  ScrollRowIntoView(static_cast<int32_t>(found - mRowCache.begin()));
}

// Pane overrides.
void NimUIPaneListViewFrame::Draw(const NimUIRect&) {
  NimUIDrawing drawing(this);
  drawing.Begin();
  drawing.End();
}

// Input.
void NimUIPaneListViewFrame::ClickAction(const NimUIClickRecord& click) {
  if (mSelector == nullptr || CountModelRows() == 0 || GetRowHeight() == 0) return;
  EnsureRows();
  // Integer pixels: a click just above the first row's top still means the first row.
  int32_t index = static_cast<int32_t>(click.v) / GetRowHeight() + mFirstRow;
  if (index < 0 || index >= static_cast<int32_t>(mRowCache.size())) index = -1;
  // A click below the last row still reaches the selector, with -1 as its position.
  mSelector->HandleClick(GetDisplayedRows(), index, click);
}

bool NimUIPaneListViewFrame::HandleKey(const NimUIKeyRecord& key) {
  if (mSelector != nullptr && (key.keyCode == kNimUIKeyUp || key.keyCode == kNimUIKeyDown)) {
    const std::vector<int32_t> rows = GetDisplayedRows();
    if (!rows.empty()) {
      const int32_t last = static_cast<int32_t>(rows.size()) - 1;
      // Keys move by display position, not by model row: with rows 4, 0, 2 and the lead on 0, Down
      // goes to position 2, model row 2. At either end the target stays put. A lead that is not
      // displayed makes Down start at the first row and Up at the last.
      const auto lead = std::find(rows.begin(), rows.end(), mSelection->GetLeadIndex());
      const int32_t position = lead == rows.end() ? -1 : static_cast<int32_t>(lead - rows.begin());
      int32_t target = 0;
      if (key.keyCode == kNimUIKeyUp) {
        target = position == -1 ? last : std::max(position - 1, 0);
      } else {
        target = position == -1 ? 0 : std::min(position + 1, last);
      }
      if (mSelector->HandleNavigationKey(rows, target, key)) {
        // The lead is read again because the selector may have moved it while handling the key.
        ScrollToRow(mSelection->GetLeadIndex());
        return true;
      }
    }
  }
  if (key.modifiers == 0 && (key.keyCode == kNimUIKeyReturn || key.keyCode == kNimUIKeyKeypadEnter) &&
      ReportEnterAsDoubleClick()) {
    return true;
  }
  return NimUIPaneColumnViewFrame::HandleKey(key);
}

bool NimUIPaneListViewFrame::ReportEnterAsDoubleClick() {
  // In a dialog Enter belongs to its default button, which answers for the chosen row.
  NimUIWindow* window = GetWindow();
  if (window == nullptr || window->FindDefaultButton() != nullptr || window->GetDefaultButtonID() != 0) return false;
  if (mSelection == nullptr || GetRowHeight() == 0) return false;
  const int32_t lead = mSelection->GetLeadIndex();
  // The lead row can be unselected, and then Enter has no chosen row to report.
  if (lead < 0 || !mSelection->IsSelected(lead)) return false;
  // Scrolling comes first because the click's height below is measured from mFirstRow.
  ScrollToRow(lead);
  EnsureRows();
  const auto found = std::find_if(mRowCache.begin(), mRowCache.end(),
                                  [lead](const CachedRow& row) { return row.modelRow == lead; });
  if (found == mRowCache.end()) return false;
  // The double-click lands in the middle of the row's first cell, where a user would click.
  NimUIClickRecord click;
  // For display position 7 with the first row at 5 and rows 16 high this is 2 * 16 + 8 = 40, which
  // RowAtPoint maps back to position 7.
  click.v = (static_cast<int32_t>(found - mRowCache.begin()) - mFirstRow) * GetRowHeight() + GetRowHeight() / 2;
  click.h = 2;
  click.modifiers = 0;
  click.clickCount = 2;
  BroadcastClickAction(click);
  return true;
}

bool NimUIPaneListViewFrame::ObeyCommand(const NimUICommand& command) {
  if (IsEnabled() && mSelector != nullptr && CountModelRows() > 0) {
    // A menu command carries no event; the selectors decide on the code alone.
    NimUIEvent carrier(command.code);
    // The substitute event lives on the stack and is gone after this block, so a selector must not
    // keep the pointer.
    NimUIEvent* event = command.event != nullptr ? command.event : &carrier;
    if (mSelector->ExecuteCommand(GetDisplayedRows(), event)) return true;
  }
  return NimUIPaneColumnViewFrame::ObeyCommand(command);
}

bool NimUIPaneListViewFrame::UpdateMenuItem(NimUIMenuItem* item) {
  if (mSelector != nullptr && CountModelRows() > 0 && mSelector->UpdateCommandStatus(GetDisplayedRows(), item)) {
    return true;
  }
  return NimUIPaneColumnViewFrame::UpdateMenuItem(item);
}

bool NimUIPaneListViewFrame::DragOver(NimUIDragParameter*) {
  Rebuild();
  return false;
}

bool NimUIPaneListViewFrame::Drop(NimUIDropParameter*) {
  Rebuild();
  Refresh();
  return false;
}

// Messages.
bool NimUIPaneListViewFrame::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                             NimSys::BroadcastParameter* parameter) {
  NimUIListModel* model = GetModel();
  if (model != nullptr && sender == model) {
    if (message == NimUIModel::kBeginUpdate) {
      BeginUpdate();
    } else if (message == NimUIModel::kEndUpdate) {
      EndUpdate();
    } else if (message == NimUIModel::kModelChanged) {
      // Here the model's contents were replaced as a whole, so selection and scroll position start
      // afresh.
      SetModel(model);
    } else if (message == NimUIListModel::kListChanged) {
      auto* change = dynamic_cast<ListModelUpdateParameter*>(parameter);
      const ListModelUpdateEvent* event = change != nullptr ? change->GetValue() : nullptr;
      if (event != nullptr && event->GetKind() == ListModelUpdateEvent::kInserted) {
        BeginUpdate();
        // Selected rows are kept by number, and an insertion shifts the numbers: after rows 1 to 2
        // go in, the former row 3 is row 5. The selection has to learn of it before the rows are
        // shown again.
        mSelection->RowsInserted(event->GetFirst(), event->GetLast());
        InvalidateRows();
        EndUpdate();
      } else if (event != nullptr && event->GetKind() == ListModelUpdateEvent::kRemoved) {
        BeginUpdate();
        mSelection->RowsRemoved(event->GetFirst(), event->GetLast());
        InvalidateRows();
        EndUpdate();
        ClearBracketedCells(true);
      } else if (event != nullptr && event->GetKind() == ListModelUpdateEvent::kChanged) {
        // A changed value can move its row in the sort order, so the whole cache is dropped, not
        // just the reported range.
        InvalidateRows();
        mPrunePending = true;
        Rebuild();
        ClearBracketedCells(true);
      }
    }
  } else if (sender == mSelection && message == NimUIListSelection::kSelectionChanged) {
    mPullFocus = false;
    // The cache stays valid, as selecting rows does not alter their order.
    Rebuild();
  }
  // The base class gets each message too, including those handled above.
  return NimUIPaneColumnViewFrame::ListenToMessage(sender, message, parameter);
}
