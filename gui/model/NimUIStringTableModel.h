#pragma once

#include <cstdint>
#include <string>

#include "gui/model/NimUICompositeModel.h"
#include "gui/model/NimUIDefaultListModel.h"

// A table of texts: its elements are the rows, each a NimUIStringListModel with one text per
// column; the column count is fixed at construction.
class NimUIStringTableModel : public NimUIDefaultListModel, public NimUICompositeModel {
 public:
  explicit NimUIStringTableModel(int32_t columnCount);

  int32_t GetColumnCount() const override { return mColumnCount; }
  // The string model of the cell; null when the element is no list. A column outside the row
  // throws std::out_of_range.
  NimUIModel* GetColumnModel(NimUIModel* element, int32_t column) const override;

  // The row takes the text, then the table reports the row changed. Index errors throw before
  // anything changes; a row that is no string list is left alone.
  void SetItemText(int32_t row, int32_t column, const std::u16string& text);
  std::u16string GetItemText(int32_t row, int32_t column) const;
  // A row of empty texts, one per column.
  void InsertRow(int32_t index);
  void AppendRow();
  // Removes and deletes the row.
  void RemoveRow(int32_t index);

 private:
  int32_t mColumnCount;
};
