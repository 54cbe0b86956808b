#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/model/NimUIModelComparator.h"

// Sorts string models by the position of their text in a fixed order ("Low", "Normal", "High");
// texts outside the order come first.
class GauEnumStringModelComparator : public NimUIModelComparator {
 public:
  explicit GauEnumStringModelComparator(const std::vector<std::u16string>& order);

  bool Less(const NimUIModel* a, const NimUIModel* b) const override;

 private:
  // The index of the first equal entry, -1 for none.
  int32_t PositionOf(const NimUIModel* model) const;

  std::vector<std::u16string> mOrder;
};
