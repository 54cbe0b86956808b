#pragma once

#include "gui/model/NimUIModelComparator.h"

// Sorts string models by their texts, code unit by code unit as unsigned 16-bit values, a text
// before its longer extensions: "B" sorts before "a". A model that is no string model sorts as the
// empty text.
class NimUIStringModelComparator : public NimUIModelComparator {
 public:
  bool Less(const NimUIModel* a, const NimUIModel* b) const override;
};
