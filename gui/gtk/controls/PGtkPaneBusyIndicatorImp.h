#pragma once

#include "gui/control/NimUIPaneBusyIndicatorImp.h"
#include "gui/gtk/PGtkPaneImp.h"

// The busy indicator makes no widget: every window operation of the pane finds none and does
// nothing.
class PGtkPaneBusyIndicatorImp : public NimUIPaneBusyIndicatorImp, public PGtkPaneImp {
 public:
  explicit PGtkPaneBusyIndicatorImp(NimUIPane* pane) : PGtkPaneImp(pane) {}
  bool Create(NimUIPane*, const NimUIRect&) override { return false; }
};
