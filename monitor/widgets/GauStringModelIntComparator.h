#pragma once

#include "gui/model/NimUIModelComparator.h"

// Sorts string models by the number their text starts with (an optionally signed decimal after
// leading blanks; a text without digits counts as 0), equal numbers by the text itself, so that
// "9" sorts before "10".
class GauStringModelIntComparator : public NimUIModelComparator {
 public:
  bool Less(const NimUIModel* a, const NimUIModel* b) const override;
};
