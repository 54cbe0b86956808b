#pragma once

#include "gui/pane/NimUIPaneContaining.h"

// The "About" tab: the product and its version, and how to reach the maker (e-mail and web
// links, two postal addresses with their telephone and fax numbers, the copyright line).
class GabAboutTab : public NimUIPaneContaining {
 public:
  explicit GabAboutTab(NimUIPane* superPane);
};
