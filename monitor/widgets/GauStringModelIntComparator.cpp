/*
 * Orders two models by number first and by text second; a model that is no string model compares
 * as an empty text.
 */
#include "monitor/widgets/GauStringModelIntComparator.h"

#include <string>

#include "base/string/GBuffer.h"
#include "gui/model/NimUIStringModel.h"

namespace {
std::u16string TextOf(const NimUIModel* model) {
  const auto* text = dynamic_cast<const NimUIStringModel*>(model);
  return text != nullptr ? text->GetString() : std::u16string();
}

long long NumberOf(const std::u16string& text) {
  // Characters beyond ASCII end the number as any other non-digit does.
  std::string ascii;
  ascii.reserve(text.size());
  // One byte is written per unit: 12é5 becomes 12?5.
  for (char16_t unit : text) ascii.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
  return GBuffer(ascii.data(), static_cast<int>(ascii.size())).ToInt64();
}
}  // namespace

bool GauStringModelIntComparator::Less(const NimUIModel* a, const NimUIModel* b) const {
  const std::u16string textA = TextOf(a);
  const std::u16string textB = TextOf(b);
  const long long numberA = NumberOf(textA);
  const long long numberB = NumberOf(textB);
  if (numberA != numberB) return numberA < numberB;
  // The tie-break keeps different texts apart: 07 and 7 are both 7, and 07 comes first because '0'
  // sorts before '7'.
  return textA < textB;
}
