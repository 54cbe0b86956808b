#include "gui/view/NimUIPaneListViewFrame.h"

#include <algorithm>
#include <vector>

#include "gui/control/NimUIPaneScrollBar.h"
#include "gui/core/NimUIApplication.h"
#include "gui/core/NimUIEvent.h"
#include "gui/drawing/NimUIDrawing.h"
#include "gui/model/ListModelUpdateEvent.h"
#include "gui/model/NimUIIndexError.h"
#include "gui/model/NimUIListModel.h"
#include "gui/model/NimUIListSelection.h"
#include "gui/model/NimUIListSelector.h"
#include "gui/model/NimUIModelComparator.h"
#include "gui/model/NimUIModelRenderer.h"
#include "gui/view/ListHeaderParameter.h"
#include "gui/view/ListModelAdaptor.h"
#include "gui/view/NimUIPaneListHeader.h"
#include "gui/view/NimUIViewPassGuard.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
constexpr int32_t kColumnWidth = 100;
constexpr int32_t kHorizontalStep = 10;
constexpr int32_t kVerticalStep = 1;
}  // namespace

NimUIPaneListViewFrame::NimUIPaneListViewFrame(NimUIPane* superPane, uint32_t id,
                                               const NimUIDescriptionEntry* description)
    : NimUIPaneContaining(superPane, id, description),
      mSelection(new NimUIListSelection()),
      mSelector(nullptr),
      mHeader(nullptr),
      mHorizontalBar(nullptr),
      mVerticalBar(nullptr),
      mFirstRow(0),
      mHorizontalOffset(0),
      mUpdateDepth(0),
      mRowsChanged(false),
      mPullFocus(true),
      mNeedsRefresh(true),
      mRefillCells(true),
      mRowCacheValid(false),
      mRowHeight(0),
      mInRebuild(false),
      mRebuildAgain(false) {
  // Focus asked of the view goes to the frame, which passes keys to the selector.
  if (superPane != nullptr) superPane->SetFocusParent(this);
  SetFocusFlags(3);
  SetTheme(FourCharCode("itms"), nullptr);
  SetScrollSteps(kHorizontalStep, kVerticalStep);
  mSelection->AddListener(this);
}

NimUIPaneListViewFrame::~NimUIPaneListViewFrame() {
  NimUIListModel* model = GetModel();
  if (model != nullptr) model->RemoveListener(this);
  mAdaptor.reset();
  for (NimUIModelRenderer* renderer : mRenderers) delete renderer;
  for (NimUIModelComparator* comparator : mComparators) delete comparator;
  delete mSelector;
  delete mSelection;
  NimUIPane* super = GetSuperPane();
  if (super != nullptr && super->GetFocusParent() == this) super->SetFocusParent(nullptr);
}

uint32_t NimUIPaneListViewFrame::GetPaneKind() const { return FourCharCode("lstf"); }

// Wiring.
void NimUIPaneListViewFrame::SetVerticalScrollBar(NimUIPaneScrollBar* bar) {
  if (mVerticalBar != nullptr) {
    mVerticalBar->RemoveListener(this);
    SetWheelScrolls(false);
  }
  mVerticalBar = bar;
  if (bar != nullptr) {
    bar->AddListener(this);
    SetWheelScrolls(true);
  }
}

void NimUIPaneListViewFrame::SetHorizontalScrollBar(NimUIPaneScrollBar* bar) {
  if (mHorizontalBar != nullptr) mHorizontalBar->RemoveListener(this);
  mHorizontalBar = bar;
  if (bar != nullptr) bar->AddListener(this);
}

void NimUIPaneListViewFrame::SetHeader(NimUIPaneListHeader* header) {
  if (mHeader != nullptr) mHeader->RemoveListener(this);
  mHeader = header;
  if (header != nullptr) header->AddListener(this);
}

// Model and columns.
NimUIListModel* NimUIPaneListViewFrame::GetModel() const {
  return mAdaptor != nullptr ? mAdaptor->GetModel() : nullptr;
}

void NimUIPaneListViewFrame::SetModel(NimUIListModel* model) {
  if (mAdaptor == nullptr || mAdaptor->GetModel() != model) {
    if (mAdaptor != nullptr) mAdaptor->GetModel()->RemoveListener(this);
    mAdaptor.reset();
    if (model != nullptr) {
      mAdaptor = std::make_unique<ListModelAdaptor>(model);
      model->AddListener(this);
    }
  }
  BeginUpdate();
  InvalidateRowCache();
  mSelection->Clear();
  mFirstRow = 0;
  EndUpdate();
  ClearRowPanes();
}

void NimUIPaneListViewFrame::SetColumnCount(int32_t count) {
  const size_t columns = static_cast<size_t>(std::max(0, count));
  BeginUpdate();
  if (mHeader != nullptr) {
    mHeader->Clear();
    for (int32_t column = 0; column < static_cast<int32_t>(columns); ++column) {
      mHeader->InsertColumn(column, std::u16string(), kColumnWidth);
    }
  }
  DiscardRowPanes();
  for (size_t column = columns; column < mRenderers.size(); ++column) delete mRenderers[column];
  for (size_t column = columns; column < mComparators.size(); ++column) delete mComparators[column];
  mRenderers.resize(columns, nullptr);
  mComparators.resize(columns, nullptr);
  InvalidateRowCache();
  EndUpdate();
}

void NimUIPaneListViewFrame::SetColumnRenderer(int32_t column, NimUIModelRenderer* renderer) {
  NimUICheckIndex(column, mRenderers.size());
  NimUIModelRenderer*& slot = mRenderers[static_cast<size_t>(column)];
  if (slot == renderer) return;
  // The pool's cells were made by the old renderer.
  DiscardRowPanes();
  delete slot;
  slot = renderer;
  Rebuild();
}

void NimUIPaneListViewFrame::SetColumnComparator(int32_t column, NimUIModelComparator* comparator) {
  NimUICheckIndex(column, mComparators.size());
  NimUIModelComparator*& slot = mComparators[static_cast<size_t>(column)];
  if (slot == comparator) return;
  delete slot;
  slot = comparator;
  InvalidateRowCache();
  Rebuild();
}

void NimUIPaneListViewFrame::SetSelector(NimUIListSelector* selector) {
  if (selector == mSelector) return;
  delete mSelector;
  mSelector = selector;
}

void NimUIPaneListViewFrame::BeginUpdate() { ++mUpdateDepth; }

void NimUIPaneListViewFrame::EndUpdate() {
  if (mUpdateDepth == 0) return;
  if (--mUpdateDepth > 0) return;
  mNeedsRefresh = true;
  Rebuild();
}

int32_t NimUIPaneListViewFrame::CountModelRows() const { return mAdaptor != nullptr ? mAdaptor->GetSize() : 0; }

bool NimUIPaneListViewFrame::HasRenderers() const {
  if (mRenderers.empty()) return false;
  return std::find(mRenderers.begin(), mRenderers.end(), nullptr) == mRenderers.end();
}

int32_t NimUIPaneListViewFrame::PageRows() const { return mRowHeight > 0 ? GetFrame().Height() / mRowHeight : 0; }

// Row cache.
void NimUIPaneListViewFrame::BuildRowCache() {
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
    std::stable_sort(mRowCache.begin(), mRowCache.end(), [comparator](const CachedRow& a, const CachedRow& b) {
      return comparator->Less(a.sortKey, b.sortKey);
    });
  }
  // Also without a comparator: an unsorted list in inverted order shows its last row first.
  if (mHeader != nullptr && mHeader->IsSortInverted()) std::reverse(mRowCache.begin(), mRowCache.end());
  mRowCacheValid = true;
}

void NimUIPaneListViewFrame::InvalidateRowCache() {
  mRowCache.clear();
  mRowCacheValid = false;
}

void NimUIPaneListViewFrame::EnsureRowCache() {
  if (mAdaptor == nullptr) {
    mRowCache.clear();
    return;
  }
  if (!mRowCacheValid && !mComparators.empty()) BuildRowCache();
}

std::vector<int32_t> NimUIPaneListViewFrame::GetDisplayedRows() {
  EnsureRowCache();
  std::vector<int32_t> rows;
  rows.reserve(mRowCache.size());
  for (const CachedRow& row : mRowCache) rows.push_back(row.modelRow);
  return rows;
}

// Rebuild.
void NimUIPaneListViewFrame::Rebuild() {
  if (mUpdateDepth > 0) return;
  if (mInRebuild) {
    mRebuildAgain = true;
    return;
  }
  NimUIViewPassGuard guard(&mInRebuild);
  for (int32_t pass = 0; pass < NimUIViewPassGuard::kMaxPasses; ++pass) {
    mRebuildAgain = false;
    RebuildPass();
    if (!mRebuildAgain || mUpdateDepth > 0) break;
  }
}

void NimUIPaneListViewFrame::MeasureRowHeight() {
  // The content widths set here make the header lay out and broadcast; this rebuild serves them.
  NimUIViewPassGuard hold(&mUpdateDepth);
  int32_t height = 0;
  for (size_t column = 0; column < mRenderers.size(); ++column) {
    NimUIPane* cell = mRenderers[column]->CreateCellPane(this);
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    cell->GetMinimumSize(&cellWidth, &cellHeight);
    delete cell;
    if (mHeader != nullptr) mHeader->SetColumnContentWidth(static_cast<int32_t>(column), cellWidth);
    height = std::max(height, cellHeight);
  }
  mRowHeight = height;
}

void NimUIPaneListViewFrame::PruneSelection() {
  const int32_t size = static_cast<int32_t>(mRowCache.size());
  std::vector<bool> cached(static_cast<size_t>(size), false);
  for (const CachedRow& row : mRowCache) {
    if (row.modelRow >= 0 && row.modelRow < size) cached[static_cast<size_t>(row.modelRow)] = true;
  }
  const std::vector<int32_t> selected(mSelection->SelectedBegin(), mSelection->SelectedEnd());
  mSelection->BeginChanges();
  for (int32_t row : selected) {
    if (row < 0 || row >= size || !cached[static_cast<size_t>(row)]) mSelection->SetSelected(row, false);
  }
  mSelection->EndChanges();
  mRowsChanged = false;
}

void NimUIPaneListViewFrame::RebuildPass() {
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
  const int32_t frameHeight = GetFrame().Height();
  // While the rows have no height nothing fits, and nothing may divide by it.
  const int32_t slots = mRowHeight > 0 ? (frameHeight + mRowHeight - 1) / mRowHeight : 0;
  EnsureRowPanes(slots);
  EnsureRowCache();
  if (mRowsChanged) PruneSelection();
  // Rebuilds asked for while taking the focus or pruning the selection are served by this pass.
  mRebuildAgain = false;

  NimUIHiliteState base;
  base.SetFocused(HasFocusInChain());
  base.SetEnabled(IsEnabled());
  const int32_t frameWidth = GetFrame().Width();
  NimUIRect rowRect{0, -mHorizontalOffset, mRowHeight, frameWidth};
  const int32_t cachedRows = static_cast<int32_t>(mRowCache.size());
  const int32_t shown = std::max(0, std::min(slots, cachedRows - mFirstRow));
  const int32_t columns = GetColumnCount();
  for (int32_t k = 0; k < shown; ++k) {
    const int32_t displayRow = mFirstRow + k;
    const int32_t modelRow = mRowCache[static_cast<size_t>(displayRow)].modelRow;
    NimUIModel* element = mAdaptor->GetElementAt(modelRow);
    const bool selected = mSelection->IsSelected(modelRow);
    NimUIHiliteState state = base;
    state.SetAlternateRow(displayRow % 2 != 0);
    state.SetSelected(selected);
    const RowEntry& entry = mRowPanes[static_cast<size_t>(k)];
    entry.rowPane->SetHiliteState(state);
    entry.rowPane->SetFrame(rowRect);
    rowRect.Offset(mRowHeight, 0);
    entry.rowPane->Show();

    int32_t left = 0;
    for (int32_t position = 0; position < columns; ++position) {
      const int32_t column = mHeader != nullptr ? mHeader->GetLogicalIndex(position) : position;
      if (column < 0 || column >= columns) continue;
      NimUIPane* cell = entry.cells[static_cast<size_t>(column)];
      NimUIModelRenderer* renderer = mRenderers[static_cast<size_t>(column)];
      const bool visible = mHeader == nullptr || mHeader->IsColumnVisible(column);
      if (!visible) {
        cell->Hide();
        renderer->UpdateCellPane(cell, nullptr, NimUICellState());
        continue;
      }
      cell->Show();
      if (mRefillCells) {
        NimUICellState cellState;
        cellState.selected = selected;
        renderer->UpdateCellPane(cell, mAdaptor->GetColumnModel(element, column), cellState);
      }
      const int32_t width = mHeader != nullptr ? mHeader->GetColumnWidth(column) : frameWidth;
      cell->SetFrame(NimUIRect{0, left, mRowHeight, left + width});
      left += width;
    }
  }
  for (size_t k = static_cast<size_t>(shown); k < mRowPanes.size(); ++k) {
    mRowPanes[k].rowPane->Hide();
    ClearCells(mRowPanes[k]);
  }
  UpdateScrollBars();
  mPullFocus = true;
  mRefillCells = true;
}

void NimUIPaneListViewFrame::UpdateScrollBars() {
  if (mVerticalBar != nullptr) {
    const int32_t page = PageRows();
    mVerticalBar->SetStep(kVerticalStep);
    mVerticalBar->SetPageStep(page);
    mVerticalBar->SetState(static_cast<int32_t>(mRowCache.size()), page, mFirstRow);
  }
  if (mHorizontalBar != nullptr) {
    const int32_t total = mHeader != nullptr ? mHeader->GetVisibleColumnsWidth() : 0;
    const int32_t width = GetFrame().Width();
    mHorizontalBar->SetStep(kHorizontalStep);
    mHorizontalBar->SetPageStep(width);
    mHorizontalBar->SetState(total, width, mHorizontalOffset);
  }
}

void NimUIPaneListViewFrame::EnsureRowPanes(int32_t count) {
  while (static_cast<int32_t>(mRowPanes.size()) < count) {
    RowEntry entry;
    entry.rowPane = new NimUIPaneContaining(this, 0, nullptr);
    for (NimUIModelRenderer* renderer : mRenderers) entry.cells.push_back(renderer->CreateCellPane(entry.rowPane));
    mRowPanes.push_back(std::move(entry));
  }
}

void NimUIPaneListViewFrame::DiscardRowPanes() {
  std::vector<RowEntry> pool;
  pool.swap(mRowPanes);
  for (RowEntry& entry : pool) delete entry.rowPane;
  mRowHeight = 0;
}

void NimUIPaneListViewFrame::ClearCells(const RowEntry& entry) {
  for (size_t column = 0; column < entry.cells.size() && column < mRenderers.size(); ++column) {
    if (mRenderers[column] != nullptr)
      mRenderers[column]->UpdateCellPane(entry.cells[column], nullptr, NimUICellState());
  }
}

void NimUIPaneListViewFrame::ClearRowPanes() {
  // Only while a model change is still bracketed: the rows may show elements the model is about
  // to delete, and the bracket's end rebuilds them anyway.
  if (mUpdateDepth == 0 || !mNeedsRefresh) return;
  for (const RowEntry& entry : mRowPanes) {
    entry.rowPane->Hide();
    ClearCells(entry);
  }
  mNeedsRefresh = false;
}

NimUIPane* NimUIPaneListViewFrame::GetRowPane(int32_t entry) const {
  if (entry < 0 || entry >= CountRowPanes()) return nullptr;
  return mRowPanes[static_cast<size_t>(entry)].rowPane;
}

NimUIPane* NimUIPaneListViewFrame::GetCellPane(int32_t entry, int32_t column) const {
  if (entry < 0 || entry >= CountRowPanes()) return nullptr;
  const std::vector<NimUIPane*>& cells = mRowPanes[static_cast<size_t>(entry)].cells;
  if (column < 0 || column >= static_cast<int32_t>(cells.size())) return nullptr;
  return cells[static_cast<size_t>(column)];
}

// Queries.
int32_t NimUIPaneListViewFrame::GetPreferredColumnWidth(int32_t column) {
  NimUICheckIndex(column, mRenderers.size());
  NimUIModelRenderer* renderer = mRenderers[static_cast<size_t>(column)];
  if (renderer == nullptr || mAdaptor == nullptr) return 0;
  EnsureRowCache();
  NimUIPane* cell = renderer->CreateCellPane(this);
  int32_t widest = 0;
  for (const CachedRow& row : mRowCache) {
    NimUIModel* element = mAdaptor->GetElementAt(row.modelRow);
    renderer->UpdateCellPane(cell, mAdaptor->GetColumnModel(element, column), NimUICellState());
    int32_t width = 0;
    cell->GetMinimumSize(&width, nullptr);
    widest = std::max(widest, width);
  }
  delete cell;
  return widest;
}

int32_t NimUIPaneListViewFrame::RowAtPoint(const NimUIPoint& point) {
  if (mRowHeight == 0) return -1;
  EnsureRowCache();
  const int32_t index = static_cast<int32_t>(point.v / mRowHeight + mFirstRow);
  if (index < 0 || index >= static_cast<int32_t>(mRowCache.size())) return -1;
  return mRowCache[static_cast<size_t>(index)].modelRow;
}

void NimUIPaneListViewFrame::ScrollToRow(int32_t modelRow) {
  if (mRowHeight == 0) return;
  EnsureRowCache();
  const auto found = std::find_if(mRowCache.begin(), mRowCache.end(),
                                  [modelRow](const CachedRow& row) { return row.modelRow == modelRow; });
  if (found == mRowCache.end()) return;
  const int32_t position = static_cast<int32_t>(found - mRowCache.begin());
  const int32_t visible = std::max(1, GetFrame().Height() / mRowHeight);
  int32_t first = mFirstRow;
  if (position < mFirstRow) {
    first = position;
  } else if (position > mFirstRow + visible - 1) {
    first = position + 1 - visible;
  }
  if (first == mFirstRow) return;
  mFirstRow = first;
  Rebuild();
}

// Pane overrides.
void NimUIPaneListViewFrame::CalcMinimumSize(int32_t* width, int32_t* height) {
  if (width != nullptr) {
    *width = 0;
    if (mHeader != nullptr) mHeader->GetMinimumSize(width, nullptr);
  }
  if (height != nullptr) {
    EnsureRowCache();
    *height = static_cast<int32_t>(mRowCache.size()) * mRowHeight;
  }
}

void NimUIPaneListViewFrame::DoLayout() {
  BeginUpdate();
  if (mHeader != nullptr && !mHeader->GetVisibleFlag()) mHeader->ResizeFrameTo(GetImageRect().Width(), 1);
  EndUpdate();
}

void NimUIPaneListViewFrame::Draw(const NimUIRect&) {
  NimUIDrawing drawing(this);
  drawing.Begin();
  drawing.End();
}

void NimUIPaneListViewFrame::FocusGained() {
  mPullFocus = false;
  Rebuild();
}

void NimUIPaneListViewFrame::FocusLost() {
  mPullFocus = false;
  mRefillCells = false;
  Rebuild();
}

// Input.
void NimUIPaneListViewFrame::ClickAction(const NimUIClickRecord& click) {
  if (mSelector == nullptr || CountModelRows() == 0 || mRowHeight == 0) return;
  EnsureRowCache();
  // Integer pixels: a click just above the first row's top still means the first row.
  int32_t index = static_cast<int32_t>(click.v) / mRowHeight + mFirstRow;
  if (index < 0 || index >= static_cast<int32_t>(mRowCache.size())) index = -1;
  mSelector->HandleClick(GetDisplayedRows(), index, click);
}

bool NimUIPaneListViewFrame::HandleKey(const NimUIKeyRecord& key) {
  if (mSelector != nullptr && (key.keyCode == kNimUIKeyUp || key.keyCode == kNimUIKeyDown)) {
    const std::vector<int32_t> rows = GetDisplayedRows();
    if (!rows.empty()) {
      const int32_t last = static_cast<int32_t>(rows.size()) - 1;
      const auto lead = std::find(rows.begin(), rows.end(), mSelection->GetLeadIndex());
      const int32_t position = lead == rows.end() ? -1 : static_cast<int32_t>(lead - rows.begin());
      int32_t target = 0;
      if (key.keyCode == kNimUIKeyUp) {
        target = position == -1 ? last : std::max(position - 1, 0);
      } else {
        target = position == -1 ? 0 : std::min(position + 1, last);
      }
      if (mSelector->HandleNavigationKey(rows, target, key)) {
        ScrollToRow(mSelection->GetLeadIndex());
        return true;
      }
    }
  }
  return NimUIPaneContaining::HandleKey(key);
}

bool NimUIPaneListViewFrame::ObeyCommand(const NimUICommand& command) {
  if (IsEnabled() && mSelector != nullptr && CountModelRows() > 0) {
    // A menu command carries no event; the selectors decide on the code alone.
    NimUIEvent carrier(command.code);
    NimUIEvent* event = command.event != nullptr ? command.event : &carrier;
    if (mSelector->ExecuteCommand(GetDisplayedRows(), event)) return true;
  }
  return NimUIPaneContaining::ObeyCommand(command);
}

bool NimUIPaneListViewFrame::UpdateMenuItem(NimUIMenuItem* item) {
  if (mSelector != nullptr && CountModelRows() > 0 && mSelector->UpdateCommandStatus(GetDisplayedRows(), item)) {
    return true;
  }
  return NimUIPaneContaining::UpdateMenuItem(item);
}

bool NimUIPaneListViewFrame::DragEnter(NimUIDragParameter*) { return false; }

bool NimUIPaneListViewFrame::DragOver(NimUIDragParameter*) {
  Rebuild();
  return false;
}

void NimUIPaneListViewFrame::DragLeave() {
  Rebuild();
  Refresh();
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
      SetModel(model);
    } else if (message == NimUIListModel::kListChanged) {
      auto* change = dynamic_cast<ListModelUpdateParameter*>(parameter);
      const ListModelUpdateEvent* event = change != nullptr ? change->GetValue() : nullptr;
      if (event != nullptr && event->GetKind() == ListModelUpdateEvent::kInserted) {
        BeginUpdate();
        mSelection->RowsInserted(event->GetFirst(), event->GetLast());
        InvalidateRowCache();
        EndUpdate();
      } else if (event != nullptr && event->GetKind() == ListModelUpdateEvent::kRemoved) {
        BeginUpdate();
        mSelection->RowsRemoved(event->GetFirst(), event->GetLast());
        InvalidateRowCache();
        EndUpdate();
        ClearRowPanes();
      } else if (event != nullptr && event->GetKind() == ListModelUpdateEvent::kChanged) {
        InvalidateRowCache();
        mRowsChanged = true;
        Rebuild();
        ClearRowPanes();
      }
    }
  } else if (sender == mHeader && mHeader != nullptr && message == ListHeaderParameter::kMessage) {
    auto* change = dynamic_cast<ListHeaderBroadcastParameter*>(parameter);
    const ListHeaderParameter* what = change != nullptr ? change->GetValue() : nullptr;
    if (what != nullptr && what->GetKind() == ListHeaderParameter::kColumnsChanged) {
      Rebuild();
    } else if (what != nullptr && (what->GetKind() == ListHeaderParameter::kSortColumnChanged ||
                                   what->GetKind() == ListHeaderParameter::kSortDirectionChanged)) {
      InvalidateRowCache();
      Rebuild();
    }
  } else if (sender == mSelection && message == NimUIListSelection::kSelectionChanged) {
    mPullFocus = false;
    Rebuild();
  } else if (sender == mVerticalBar && mVerticalBar != nullptr && message == FourCharCode("scrv")) {
    auto* value = dynamic_cast<NimSys::BroadcastSingleParameter<int32_t>*>(parameter);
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
