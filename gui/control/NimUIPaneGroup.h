#pragma once

#include <cstdint>

#include "gui/pane/NimUIPane.h"

class NimUIPaneGroupImp;

// A group frame: an etched frame without a title around sub-panes. ('grup')
class NimUIPaneGroup : public NimUIPane {
 public:
  NimUIPaneGroup(NimUIPane* superPane, uint32_t id);

  uint32_t GetPaneKind() const override;

 private:
  NimUIPaneGroupImp* mGroupImp;
};
