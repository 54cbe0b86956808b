/*
 * Orders two models by first reducing each to its text and then comparing the texts.
 */
#include "gui/model/NimUIStringModelComparator.h"

#include <algorithm>
#include <string>

#include "gui/model/NimUIStringModel.h"

namespace {
// A null model also yields the empty text, since dynamic_cast of null is null.
std::u16string TextOf(const NimUIModel* model) {
  const auto* text = dynamic_cast<const NimUIStringModel*>(model);
  return text != nullptr ? text->GetString() : std::u16string();
}
}  // namespace

bool NimUIStringModelComparator::Less(const NimUIModel* a, const NimUIModel* b) const {
  const std::u16string left = TextOf(a);
  const std::u16string right = TextOf(b);
  // Equal texts give false both ways, as a strict ordering requires.
  return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(), [](char16_t x, char16_t y) {
    return static_cast<uint16_t>(x) < static_cast<uint16_t>(y);
  });
}
