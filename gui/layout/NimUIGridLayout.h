#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/layout/NimUIContainingLayout.h"

class NimUIPane;

// Items in a fixed number of columns and rows. Columns and rows of weight 0 keep their minimum
// extent, weighted ones share the rest in proportion to their weights; by default every column
// has weight 1 and every row weight 0, so columns stretch equally and rows keep their minimum
// height. An empty column or row of weight 0 takes no spacing. The grid owns its cells' layouts.
class NimUIGridLayout : public NimUIContainingLayout {
 public:
  NimUIGridLayout(int32_t columns, int32_t rows, int32_t margin, int32_t spacing);
  ~NimUIGridLayout() override;

  // The grid takes the layout over: it replaces (and deletes) the cell's layout, and a layout for
  // a cell outside the grid is deleted at once. Null empties the cell.
  void SetCell(int32_t column, int32_t row, NimUILayout* layout);
  // Nothing for a cell outside the grid.
  void AddPane(int32_t column, int32_t row, NimUIPane* pane, int32_t horizontalAlignment, int32_t verticalAlignment);
  NimUILayout* GetCell(int32_t column, int32_t row) const;
  // Ignored out of range.
  void SetColumnWeight(int32_t column, int32_t weight);
  void SetRowWeight(int32_t row, int32_t weight);
  int32_t CountColumns() const { return mColumns; }
  int32_t CountRows() const { return mRows; }

  void SetGeometry(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void GetMinimumSize(int32_t* width, int32_t* height) override;
  bool HasHeightForWidth() override;
  int32_t HeightForWidth(int32_t width) override;

 private:
  struct CellMinimum {
    int32_t width;
    int32_t height;
  };
  bool InRange(int32_t column, int32_t row) const {
    return column >= 0 && column < mColumns && row >= 0 && row < mRows;
  }
  NimUILayout* CellAt(int32_t column, int32_t row) const {
    return mCells[static_cast<size_t>(row) * static_cast<size_t>(mColumns) + static_cast<size_t>(column)].get();
  }
  std::vector<CellMinimum> CellMinimums() const;
  std::vector<int32_t> ColumnMinimums(const std::vector<CellMinimum>& cells) const;
  // Each row's tallest cell, cells with height for width asked at their column's width.
  std::vector<int32_t> RowHeights(const std::vector<CellMinimum>& cells,
                                  const std::vector<int32_t>& columnWidths) const;
  // Column widths out of a total width: weight-0 columns at their minimum, weighted columns their
  // ceil share of the rest, never below 0.
  std::vector<int32_t> ColumnWidths(const std::vector<int32_t>& columnMinimums, int32_t width) const;
  // The minimum length of one axis over its minimums and weights.
  int32_t MinimumLength(const std::vector<int32_t>& minimums, const std::vector<int32_t>& weights,
                        int32_t weightSum) const;
  // The weight-0 minimums, the spacing between non-empty tracks and the margins.
  int32_t FixedLength(const std::vector<int32_t>& minimums, const std::vector<int32_t>& weights) const;
  std::vector<int32_t> ShareLength(const std::vector<int32_t>& minimums, const std::vector<int32_t>& weights,
                                   int32_t weightSum, int32_t length) const;

  int32_t mColumns;
  int32_t mRows;
  std::vector<std::unique_ptr<NimUILayout>> mCells;
  std::vector<int32_t> mColumnWeights;
  int32_t mColumnWeightSum;
  std::vector<int32_t> mRowWeights;
  int32_t mRowWeightSum;
};
