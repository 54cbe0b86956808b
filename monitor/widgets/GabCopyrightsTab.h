#pragma once

#include "gui/pane/NimUIPaneContaining.h"

// The "Copyrights" tab: the maker's copyright line and the credits of what the product uses.
class GabCopyrightsTab : public NimUIPaneContaining {
 public:
  explicit GabCopyrightsTab(NimUIPane* superPane);
};
