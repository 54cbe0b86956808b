/*
 * Settles the columns first and the rows after them, because a cell's height may depend on the
 * width of its column. Cell minimums are reduced to one minimum per column, the columns get their
 * widths, and the cells' heights at those widths give the rows. Both axes use the same weight
 * arithmetic on plain vectors, and each keeps a running sum of its weights that must match them.
 */
#include "gui/layout/NimUIGridLayout.h"

#include <algorithm>
#include <cstddef>

#include "gui/layout/NimUIPaneLayout.h"

namespace {
int32_t CeilDiv(int32_t value, int32_t divisor) { return (value + divisor - 1) / divisor; }

// A negative extra ends at 0: -10 for weight 1 of 2 comes to -4 and is raised to 0. With no weight
// remaining there is nothing to divide by.
int32_t CeilShare(int32_t extra, int32_t weight, int32_t remaining) {
  if (remaining <= 0) return 0;
  const int64_t share = (static_cast<int64_t>(extra) * weight + remaining - 1) / remaining;
  return static_cast<int32_t>(std::max<int64_t>(0, share));
}
}  // namespace

// Negative counts become 0 and give a grid without cells. The counts are declared before the
// vectors and so are initialised first, which the vector sizes rely on. The column weight sum
// starts as the column count because each column starts with weight 1.
NimUIGridLayout::NimUIGridLayout(int32_t columns, int32_t rows, int32_t margin, int32_t spacing)
    : NimUIContainingLayout(margin, spacing),
      mColumns(std::max(0, columns)),
      mRows(std::max(0, rows)),
      mCells(static_cast<size_t>(mColumns) * static_cast<size_t>(mRows)),
      mColumnWeights(static_cast<size_t>(mColumns), 1),
      mColumnWeightSum(mColumns),
      mRowWeights(static_cast<size_t>(mRows), 0),
      mRowWeightSum(0) {}

NimUIGridLayout::~NimUIGridLayout() = default;

void NimUIGridLayout::SetCell(int32_t column, int32_t row, NimUILayout* layout) {
  if (!InRange(column, row)) {
    delete layout;
    return;
  }
  std::unique_ptr<NimUILayout>& cell =
      mCells[static_cast<size_t>(row) * static_cast<size_t>(mColumns) + static_cast<size_t>(column)];
  // Setting the layout a cell already holds must stop here: reset would delete it and leave the
  // cell pointing at freed memory.
  if (cell.get() == layout) return;
  cell.reset(layout);
}

void NimUIGridLayout::AddPane(int32_t column, int32_t row, NimUIPane* pane, int32_t horizontalAlignment,
                              int32_t verticalAlignment) {
  if (!InRange(column, row)) return;
  SetCell(column, row, new NimUIPaneLayout(pane, horizontalAlignment, verticalAlignment));
}

NimUILayout* NimUIGridLayout::GetCell(int32_t column, int32_t row) const {
  return InRange(column, row) ? CellAt(column, row) : nullptr;
}

void NimUIGridLayout::SetColumnWeight(int32_t column, int32_t weight) {
  if (column < 0 || column >= mColumns) return;
  // The sum changes by the difference, so the old weight must be read before it is overwritten:
  // three columns of weight 1 sum to 3, and raising one to 4 makes it 6.
  mColumnWeightSum += weight - mColumnWeights[static_cast<size_t>(column)];
  mColumnWeights[static_cast<size_t>(column)] = weight;
}

void NimUIGridLayout::SetRowWeight(int32_t row, int32_t weight) {
  if (row < 0 || row >= mRows) return;
  mRowWeightSum += weight - mRowWeights[static_cast<size_t>(row)];
  mRowWeights[static_cast<size_t>(row)] = weight;
}

std::vector<NimUIGridLayout::CellMinimum> NimUIGridLayout::CellMinimums() const {
  // Cells without a layout stay at 0 by 0, so they never widen a column or raise a row.
  std::vector<CellMinimum> cells(mCells.size(), CellMinimum{0, 0});
  for (size_t i = 0; i < mCells.size(); ++i) {
    if (mCells[i] != nullptr) mCells[i]->GetMinimumSize(&cells[i].width, &cells[i].height);
  }
  return cells;
}

std::vector<int32_t> NimUIGridLayout::ColumnMinimums(const std::vector<CellMinimum>& cells) const {
  std::vector<int32_t> minimums(static_cast<size_t>(mColumns), 0);
  for (int32_t row = 0; row < mRows; ++row) {
    for (int32_t column = 0; column < mColumns; ++column) {
      const size_t index = static_cast<size_t>(row * mColumns + column);
      minimums[static_cast<size_t>(column)] = std::max(minimums[static_cast<size_t>(column)], cells[index].width);
    }
  }
  return minimums;
}

std::vector<int32_t> NimUIGridLayout::RowHeights(const std::vector<CellMinimum>& cells,
                                                 const std::vector<int32_t>& columnWidths) const {
  std::vector<int32_t> heights(static_cast<size_t>(mRows), 0);
  for (int32_t row = 0; row < mRows; ++row) {
    for (int32_t column = 0; column < mColumns; ++column) {
      const size_t index = static_cast<size_t>(row * mColumns + column);
      NimUILayout* cell = mCells[index].get();
      int32_t height = cells[index].height;
      // A height that depends on the width replaces the minimum height, so the result holds just
      // for the widths passed in and must be taken again when they change.
      if (cell != nullptr && cell->HasHeightForWidth()) {
        height = HeightForWidthOf(cell, columnWidths[static_cast<size_t>(column)]);
      }
      heights[static_cast<size_t>(row)] = std::max(heights[static_cast<size_t>(row)], height);
    }
  }
  return heights;
}

// Weighted tracks are sized by the largest minimum per point of weight. Minimums 10, 0 and 30 with
// weights 1, 0 and 2 and spacing 5 give a unit of 15, so 45 for three points, plus one gap because
// the middle track is empty: 50, without margins.
int32_t NimUIGridLayout::MinimumLength(const std::vector<int32_t>& minimums, const std::vector<int32_t>& weights,
                                       int32_t weightSum) const {
  int32_t unit = 0;
  int32_t fixed = 0;
  int32_t empty = 0;
  int32_t weighted = 0;
  for (size_t i = 0; i < minimums.size(); ++i) {
    if (weights[i] != 0) {
      unit = std::max(unit, CeilDiv(minimums[i], weights[i]));
      ++weighted;
    } else {
      fixed += minimums[i];
      if (minimums[i] == 0) ++empty;
    }
  }
  if (unit == 0) empty += weighted;
  const int32_t gaps = std::max(0, static_cast<int32_t>(minimums.size()) - empty - 1);
  return fixed + unit * weightSum + GetSpacing() * gaps;
}

// Weighted tracks count for spacing whatever their minimum. Minimums 20, 0 and 50 with weights 0,
// 0 and 1, spacing 4 and margin 6 give 20 + 4 + 12 = 36.
int32_t NimUIGridLayout::FixedLength(const std::vector<int32_t>& minimums, const std::vector<int32_t>& weights) const {
  int32_t fixed = 0;
  int32_t empty = 0;
  for (size_t i = 0; i < minimums.size(); ++i) {
    if (weights[i] != 0) continue;
    fixed += minimums[i];
    if (minimums[i] == 0) ++empty;
  }
  const int32_t gaps = std::max(0, static_cast<int32_t>(minimums.size()) - empty - 1);
  return fixed + GetSpacing() * gaps + 2 * GetMargin();
}

std::vector<int32_t> NimUIGridLayout::ShareLength(const std::vector<int32_t>& minimums,
                                                  const std::vector<int32_t>& weights, int32_t weightSum,
                                                  int32_t length) const {
  int32_t extra = length - FixedLength(minimums, weights);
  int32_t remaining = weightSum;
  std::vector<int32_t> lengths(minimums.size());
  for (size_t i = 0; i < minimums.size(); ++i) {
    if (weights[i] == 0) {
      lengths[i] = minimums[i];
      continue;
    }
    // Taking each share off before the next keeps the total exact when there is extra to give: 64
    // over weights 2 and 1 gives 43, then the remaining 21.
    const int32_t share = CeilShare(extra, weights[i], remaining);
    lengths[i] = share;
    extra -= share;
    remaining -= weights[i];
  }
  return lengths;
}

std::vector<int32_t> NimUIGridLayout::ColumnWidths(const std::vector<int32_t>& columnMinimums, int32_t width) const {
  return ShareLength(columnMinimums, mColumnWeights, mColumnWeightSum, width);
}

void NimUIGridLayout::GetMinimumSize(int32_t* width, int32_t* height) {
  const std::vector<CellMinimum> cells = CellMinimums();
  const std::vector<int32_t> columnMinimums = ColumnMinimums(cells);
  int32_t unit = 0;
  for (size_t i = 0; i < columnMinimums.size(); ++i) {
    if (mColumnWeights[i] != 0) unit = std::max(unit, CeilDiv(columnMinimums[i], mColumnWeights[i]));
  }
  // The width each column has at the grid's minimum: the weighted ones their units.
  std::vector<int32_t> atMinimum(columnMinimums);
  // A weighted column can be wider here than its own minimum. Its cells' heights must match this
  // width, as it is the one counted in the reported minimum width.
  for (size_t i = 0; i < atMinimum.size(); ++i) {
    if (mColumnWeights[i] != 0) atMinimum[i] = unit * mColumnWeights[i];
  }
  const std::vector<int32_t> rowMinimums = RowHeights(cells, atMinimum);
  const int32_t margins = 2 * GetMargin();
  if (width != nullptr) *width = MinimumLength(columnMinimums, mColumnWeights, mColumnWeightSum) + margins;
  if (height != nullptr) *height = MinimumLength(rowMinimums, mRowWeights, mRowWeightSum) + margins;
}

void NimUIGridLayout::SetGeometry(int32_t x, int32_t y, int32_t width, int32_t height) {
  const std::vector<CellMinimum> cells = CellMinimums();
  const std::vector<int32_t> columnMinimums = ColumnMinimums(cells);
  const std::vector<int32_t> columnWidths = ColumnWidths(columnMinimums, width);
  // The rows' fixed part is measured at the columns' minimums; their heights at the final widths.
  const std::vector<int32_t> rowMinimums = RowHeights(cells, columnMinimums);
  std::vector<int32_t> rowHeights = RowHeights(cells, columnWidths);
  int32_t extra = height - FixedLength(rowMinimums, mRowWeights);
  int32_t remaining = mRowWeightSum;
  // Weighted rows trade their measured height for a share, while weight-0 rows keep the height
  // their cells need at the final column widths.
  for (size_t row = 0; row < rowHeights.size(); ++row) {
    if (mRowWeights[row] == 0) continue;
    const int32_t share = CeilShare(extra, mRowWeights[row], remaining);
    rowHeights[row] = share;
    extra -= share;
    remaining -= mRowWeights[row];
  }

  const int32_t margin = GetMargin();
  const int32_t spacing = GetSpacing();
  int32_t py = y + margin;
  for (int32_t row = 0; row < mRows; ++row) {
    const int32_t rowHeight = rowHeights[static_cast<size_t>(row)];
    int32_t px = x + margin;
    for (int32_t column = 0; column < mColumns; ++column) {
      const int32_t columnWidth = columnWidths[static_cast<size_t>(column)];
      NimUILayout* cell = CellAt(column, row);
      // A cell without a layout places nothing, but its column still moves the position on, so
      // later cells stay in line.
      if (cell != nullptr) PlaceItem(cell, px, py, px + columnWidth, py + rowHeight);
      if (columnWidth != 0) px += columnWidth + spacing;
    }
    if (rowHeight != 0) py += rowHeight + spacing;
  }
}

bool NimUIGridLayout::HasHeightForWidth() {
  for (int32_t row = 0; row < mRows; ++row) {
    for (int32_t column = 0; column < mColumns; ++column) {
      NimUILayout* cell = CellAt(column, row);
      // Weight-0 columns keep their minimum width at any grid width, so their cells cannot make
      // the height vary.
      if (mColumnWeights[static_cast<size_t>(column)] != 0 && cell != nullptr && cell->HasHeightForWidth()) return true;
    }
  }
  return false;
}

// Uses the column widths SetGeometry would give for this width, margins included, then adds up the
// rows at their minimum, weighted rows by their unit.
int32_t NimUIGridLayout::HeightForWidth(int32_t width) {
  const std::vector<CellMinimum> cells = CellMinimums();
  const std::vector<int32_t> columnWidths = ColumnWidths(ColumnMinimums(cells), width);
  const std::vector<int32_t> rowMinimums = RowHeights(cells, columnWidths);
  return MinimumLength(rowMinimums, mRowWeights, mRowWeightSum) + 2 * GetMargin();
}
