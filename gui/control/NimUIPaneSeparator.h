#pragma once

#include <cstdint>

#include "gui/pane/NimUIPane.h"

class NimUIPaneSeparatorImp;

// A separator: an empty area between controls that takes presses and keeps its size. ('sepr')
class NimUIPaneSeparator : public NimUIPane {
 public:
  NimUIPaneSeparator(NimUIPane* superPane, uint32_t id);

  uint32_t GetPaneKind() const override;

 private:
  NimUIPaneSeparatorImp* mSeparatorImp;
};
