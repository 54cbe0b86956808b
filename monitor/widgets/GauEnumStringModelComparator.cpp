/*
 * Orders string models by looking up the text of each in a list given at construction.
 */
#include "monitor/widgets/GauEnumStringModelComparator.h"

#include <algorithm>

#include "gui/model/NimUIStringModel.h"

GauEnumStringModelComparator::GauEnumStringModelComparator(const std::vector<std::u16string>& order)
    : mOrder(order) {}

int32_t GauEnumStringModelComparator::PositionOf(const NimUIModel* model) const {
  // A null model or one of another type is looked up as an empty text.
  const auto* text = dynamic_cast<const NimUIStringModel*>(model);
  const std::u16string value = text != nullptr ? text->GetString() : std::u16string();
  auto found = std::find(mOrder.begin(), mOrder.end(), value);
  return found != mOrder.end() ? static_cast<int32_t>(found - mOrder.begin()) : -1;
}

bool GauEnumStringModelComparator::Less(const NimUIModel* a, const NimUIModel* b) const {
  // With the order Low, Normal, High, "Normal" gives 1 and an unlisted "Idle" gives -1, so "Idle"
  // sorts before "Low" (0). Two unlisted texts are equal to each other.
  return PositionOf(a) < PositionOf(b);
}
