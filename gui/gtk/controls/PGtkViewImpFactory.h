#pragma once

#include "gui/view/NimUIViewImpFactory.h"

// The column header the list and tree views stand on.
class PGtkViewImpFactory : public NimUIViewImpFactory {
 public:
  NimUIPaneImp* CreateListHeaderImp(NimUIPane* pane) override;
};
