#pragma once

#include <cstdint>
#include <string>

#include "gui/model/NimUIDefaultListModel.h"

// A list of texts, one NimUIPersistentStringModel per row (or per column, as a row of a table).
// Every edit puts a new string model in through the list operations, so views hear it as a row
// inserted or changed; a stored string model is never reused.
class NimUIStringListModel : public NimUIDefaultListModel {
 public:
  // Starts with count empty texts.
  explicit NimUIStringListModel(int32_t count = 0);

  // Index errors throw std::out_of_range before anything changes.
  void SetStringAt(int32_t index, const std::u16string& text);
  void InsertStringAt(int32_t index, const std::u16string& text);
  void AppendString(const std::u16string& text);
  // The text at index; empty when the element there is no string model.
  std::u16string GetStringAt(int32_t index) const;
};
