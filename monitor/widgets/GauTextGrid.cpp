/*
 * Wraps a list view, a string table model and the view's selection as one grid of texts. Cell
 * texts go straight to the model, while column and sizing calls are passed to the view. Selection
 * changes come back through ListenToMessage, which compares them with the last known rows before
 * telling the grid's own listeners. Column comparators are only stored until ApplyComparators
 * hands them to the view, and that moment decides whether the grid still deletes them.
 */
#include "monitor/widgets/GauTextGrid.h"

#include <algorithm>
#include <memory>

#include "gui/control/NimUIPaneStaticText.h"
#include "gui/layout/NimUIPaneLayout.h"
#include "gui/model/NimUIListSelection.h"
#include "gui/model/NimUIStringModelComparator.h"
#include "gui/model/NimUIStringTableModel.h"
#include "gui/view/NimUIPaneListView.h"
#include "gui/view/NimUIStringModelRenderer.h"

namespace {
constexpr int32_t kCellMargin = 1;
constexpr int32_t kTruncateAtEnd = 2;

std::vector<int32_t> SelectedRowsOf(const NimUIListSelection* selection) {
  return std::vector<int32_t>(selection->SelectedBegin(), selection->SelectedEnd());
}
}  // namespace

// The pane ID goes to the list view; the container itself has 0. A negative column count gives an
// empty width table instead of a huge size.
GauTextGrid::GauTextGrid(NimUIPane* superPane, uint32_t paneID, int32_t columnCount, bool showHeader,
                         const std::vector<std::u16string>* titles, int32_t selectionMode)
    : NimUIPaneContaining(superPane, 0, nullptr),
      mRowCount(0),
      mColumnCount(columnCount),
      mTitleWidths(static_cast<size_t>(std::max(columnCount, 0)), 0),
      mListView(new NimUIPaneListView(this, paneID)),
      mModel(new NimUIStringTableModel(columnCount)),
      mSelection(nullptr),
      mSelectionMode(selectionMode) {
  mListView->SetColumnCount(columnCount);
  mListView->SetSelectionMode(selectionMode);
  mListView->SetModel(mModel);
  for (int32_t column = 0; column < columnCount; ++column) {
    mListView->SetColumnRenderer(column, new NimUIStringModelRenderer(kCellMargin, kTruncateAtEnd));
  }
  mListView->ShowHeader(showHeader);
  if (showHeader && titles != nullptr) {
    // Surplus titles are ignored and columns without one keep title width 0: two titles for four
    // columns set columns 0 and 1.
    const int32_t count = std::min(columnCount, static_cast<int32_t>(titles->size()));
    for (int32_t column = 0; column < count; ++column) SetColumnTitle((*titles)[static_cast<size_t>(column)], column);
  }
  mSelection = mListView->GetSelection();
  mSelection->AddListener(this);
  if (superPane != nullptr) AddListener(superPane);
  // The double click arrives as a mouse record, which a container does not take by default.
  EnableMouseInput(true);
  SetLayout(new NimUIPaneLayout(mListView, 0, 1));
}

GauTextGrid::~GauTextGrid() {
  // Done while the list view, which supplied the selection, still exists.
  mSelection->RemoveListener(this);
  // The list view goes with the sub-panes, after this body: it must not keep the model.
  mListView->SetModel(nullptr);
  delete mModel;
  for (auto& entry : mComparators) {
    // Applied comparators were handed to the list view and are left to it.
    if (!entry.second.applied) delete entry.second.comparator;
  }
}

void GauTextGrid::AddRow() {
  mModel->AppendRow();
  ++mRowCount;
}

// Remaining rows keep their texts, as rows are added and removed only at the end: going from 5
// rows to 3 removes row 4, then row 3.
void GauTextGrid::SetRowCount(int32_t count) {
  count = std::max(count, 0);
  mListView->BeginUpdate();
  while (mModel->GetSize() < count) mModel->AppendRow();
  while (mModel->GetSize() > count) mModel->RemoveRow(mModel->GetSize() - 1);
  mRowCount = count;
  mListView->EndUpdate();
}

void GauTextGrid::SetCellText(const std::u16string& text, int32_t row, int32_t column) {
  mModel->SetItemText(row, column, text);
}

std::u16string GauTextGrid::GetCellText(int32_t row, int32_t column) const { return mModel->GetItemText(row, column); }

int32_t GauTextGrid::MeasureTitle(const std::u16string& title) {
  // A temporary static text in this grid supplies the width; it is hidden and goes when the
  // function returns.
  std::unique_ptr<NimUIPaneStaticText> probe(new NimUIPaneStaticText(this, 0, title, 0));
  probe->Hide();
  int32_t width = 0;
  int32_t height = 0;
  probe->GetMinimumSize(&width, &height);
  return width;
}

void GauTextGrid::SetColumnTitle(const std::u16string& title, int32_t column) {
  mListView->SetColumnTitle(column, title);
  const int32_t width = MeasureTitle(title);
  mListView->SetColumnWidth(column, width);
  if (column >= 0 && column < mColumnCount) mTitleWidths[static_cast<size_t>(column)] = width;
}

void GauTextGrid::SetColumnWidth(int32_t column, int32_t width) { mListView->SetColumnWidth(column, width); }

void GauTextGrid::FitColumnWidth(int32_t column, int32_t width) { mListView->FitColumnWidth(column, width); }

int32_t GauTextGrid::GetColumnWidth(int32_t column) {
  const int32_t title = column >= 0 && column < mColumnCount ? mTitleWidths[static_cast<size_t>(column)] : 0;
  // The larger of the view's preferred width and the title's: 40 and 65 give 65. SetColumnWidth
  // leaves the remembered title width untouched.
  return std::max(mListView->GetPreferredColumnWidth(column), title);
}

void GauTextGrid::ResetColumnSizing() { mListView->SetColumnSizingMode(0); }

void GauTextGrid::SetScrollBarMode(int32_t mode) {
  if (mode >= 0 && mode <= 2) mListView->SetScrollBarMode(mode);
}

void GauTextGrid::BeginUpdate() { mListView->BeginUpdate(); }

void GauTextGrid::EndUpdate() { mListView->EndUpdate(); }

void GauTextGrid::SetColumnComparator(int32_t column, NimUIModelComparator* comparator) {
  auto found = mComparators.find(column);
  if (found != mComparators.end()) {
    if (found->second.comparator == comparator) return;
    // A comparator that was never applied is still the grid's to delete. The replacement reaches
    // the view only with the next ApplyComparators.
    if (!found->second.applied) delete found->second.comparator;
  }
  mComparators[column] = StoredComparator{comparator, false};
}

void GauTextGrid::ApplyComparators() {
  for (int32_t column = 0; column < mColumnCount; ++column) {
    auto found = mComparators.find(column);
    if (found != mComparators.end() && found->second.comparator != nullptr) {
      found->second.applied = true;
      mListView->SetColumnComparator(column, found->second.comparator);
    } else {
      // Columns with no stored comparator, or a null one, each get a new default.
      mListView->SetColumnComparator(column, new NimUIStringModelComparator());
    }
  }
}

void GauTextGrid::SaveHeaderState(const NimSys::NoxPreferencesGroupRef& group) { mListView->SaveHeaderState(group); }

int32_t GauTextGrid::GetSelectedRow() const {
  // With several rows selected this is the first in the selection's own order.
  return mSelection->IsEmpty() ? -1 : *mSelection->SelectedBegin();
}

std::vector<int32_t> GauTextGrid::GetSelectedRows() const { return SelectedRowsOf(mSelection); }

void GauTextGrid::SelectRow(int32_t row) {
  mSelection->BeginChanges();
  // In single mode the old row is taken off here: with row 3 selected, SelectRow(5) clears 3 and
  // then sets 5. Other modes skip this step.
  if (mSelectionMode == NimUIPaneListView::kSingleSelection && mLastSelection.size() == 1) {
    mSelection->SetSelected(mLastSelection.front(), false);
  }
  mSelection->SetSelected(row, true);
  mSelection->EndChanges();
}

void GauTextGrid::ClearSelection() {
  mSelection->BeginChanges();
  mSelection->Clear();
  mSelection->EndChanges();
}

bool GauTextGrid::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) {
  if (sender == mSelection && message == NimUIListSelection::kSelectionChanged) {
    std::vector<int32_t> rows = SelectedRowsOf(mSelection);
    // An unchanged set of rows is swallowed. The new set is stored before the broadcast, so a
    // listener that calls SelectRow from its handler works with the current rows.
    if (rows != mLastSelection) {
      mLastSelection = std::move(rows);
      BroadcastMessage(kSelectionChanged, parameter);
    }
    return true;
  }
  return NimUIPaneContaining::ListenToMessage(sender, message, parameter);
}

void GauTextGrid::MouseButton(const NimUIMouseRecord& mouse) {
  NimUIPaneContaining::MouseButton(mouse);
  // Only the press of the second click counts; its release sends nothing more.
  if (mouse.pressed != 0 && mouse.clickCount == 2) BroadcastMessage(kDoubleClicked, nullptr);
}
