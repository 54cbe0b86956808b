#pragma once

#include "gui/control/NimUIPaneSeparatorImp.h"
#include "gui/gtk/PGtkPaneImp.h"
#include "gui/pane/NimUIPane.h"

// The separator: an empty pane box at the pane's frame that takes presses; it prefers the size it
// has.
class PGtkPaneSeparatorImp : public NimUIPaneSeparatorImp, public PGtkPaneImp {
 public:
  explicit PGtkPaneSeparatorImp(NimUIPane* pane) : PGtkPaneImp(pane) {}

  void Create(NimUIPane* superPane, const NimUIRect& rect) override {
    if (CreateBox(superPane, rect)) SetCaptureMouse(true);
  }
  void GetBestRect(NimUIRect* rect) const override {
    const NimUIRect& frame = GetPane()->GetFrame();
    *rect = NimUIRect{0, 0, frame.Height(), frame.Width()};
  }
};
