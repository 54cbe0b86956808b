/*
 * Builds a table from nested lists: the table's own elements are the rows, and a cell is reached
 * by finding the row first and then the column inside it. Adding a row passes its ownership to the
 * table, and removing one takes it back.
 */
#include "gui/model/NimUIStringTableModel.h"

#include <memory>

#include "gui/model/NimUIStringListModel.h"

// A negative count becomes 0, so -3 gives rows without cells.
NimUIStringTableModel::NimUIStringTableModel(int32_t columnCount) : mColumnCount(columnCount < 0 ? 0 : columnCount) {}

NimUIModel* NimUIStringTableModel::GetColumnModel(NimUIModel* element, int32_t column) const {
  const auto* row = dynamic_cast<const NimUIListModel*>(element);
  return row != nullptr ? row->GetElementAt(column) : nullptr;
}

void NimUIStringTableModel::SetItemText(int32_t row, int32_t column, const std::u16string& text) {
  auto* texts = dynamic_cast<NimUIStringListModel*>(GetElementAt(row));
  if (texts == nullptr) return;
  texts->SetStringAt(column, text);
  // The text was replaced inside the row's own list, so the table has to report the change itself,
  // as a range of one row.
  FireContentsChanged(row, row);
}

std::u16string NimUIStringTableModel::GetItemText(int32_t row, int32_t column) const {
  const auto* texts = dynamic_cast<const NimUIStringListModel*>(GetElementAt(row));
  return texts != nullptr ? texts->GetStringAt(column) : std::u16string();
}

void NimUIStringTableModel::InsertRow(int32_t index) {
  auto row = std::make_unique<NimUIStringListModel>(mColumnCount);
  InsertElementAt(index, row.get());
  // Released only after the insertion, so a throwing index does not leak the row.
  row.release();
}

void NimUIStringTableModel::AppendRow() { InsertRow(GetSize()); }

void NimUIStringTableModel::RemoveRow(int32_t index) { delete RemoveElementAt(index); }
