/*
 * Wraps each text in a new string model and gives it to the inherited list operations, so those
 * alone change the rows.
 */
#include "gui/model/NimUIStringListModel.h"

#include <memory>

#include "gui/model/NimUIPersistentStringModel.h"

// A negative count gives an empty list, as zero does.
NimUIStringListModel::NimUIStringListModel(int32_t count) {
  for (int32_t i = 0; i < count; ++i) AppendString(std::u16string());
}

void NimUIStringListModel::SetStringAt(int32_t index, const std::u16string& text) {
  auto element = std::make_unique<NimUIPersistentStringModel>(text);
  SetElementAt(index, element.get());
  // The unique_ptr lets go only after the list has taken the element; if the call throws, the new
  // model is still deleted.
  element.release();
}

void NimUIStringListModel::InsertStringAt(int32_t index, const std::u16string& text) {
  auto element = std::make_unique<NimUIPersistentStringModel>(text);
  InsertElementAt(index, element.get());
  element.release();
}

void NimUIStringListModel::AppendString(const std::u16string& text) { InsertStringAt(GetSize(), text); }

std::u16string NimUIStringListModel::GetStringAt(int32_t index) const {
  const auto* text = dynamic_cast<const NimUIStringModel*>(GetElementAt(index));
  return text != nullptr ? text->GetString() : std::u16string();
}
