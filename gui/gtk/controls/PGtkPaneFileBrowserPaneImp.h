#pragma once

#include "gui/control/NimUIPaneFileBrowserPaneImp.h"
#include "gui/gtk/PGtkPaneContainingImp.h"

// The file browser's container: a plain containing pane box; the native browser here obeys no
// command of its own, so every command stays with the pane.
class PGtkPaneFileBrowserPaneImp : public NimUIPaneFileBrowserPaneImp, public PGtkPaneContainingImp {
 public:
  explicit PGtkPaneFileBrowserPaneImp(NimUIPane* pane) : PGtkPaneContainingImp(pane) {}
  bool HandlesCommand(uint32_t) override { return false; }
};
