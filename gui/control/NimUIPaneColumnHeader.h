#pragma once

#include <cstdint>

#include "gui/pane/NimUIPane.h"

class NimUIPaneColumnHeaderImp;

// A header of one column whose title is the pane's text. ('colh')
class NimUIPaneColumnHeader : public NimUIPane {
 public:
  NimUIPaneColumnHeader(NimUIPane* superPane, uint32_t id);

  uint32_t GetPaneKind() const override;

 private:
  NimUIPaneColumnHeaderImp* mColumnHeaderImp;
};
