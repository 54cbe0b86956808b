#pragma once

#include "gui/gtk/PGtkPaneImp.h"
#include "gui/image/NimUIPaneImageButtonImp.h"

// The image button: a pane box that the button paints entirely from its state images; presses
// are captured so that the button tracks the pointer while the button is held.
class PGtkPaneImageButtonImp : public NimUIPaneImageButtonImp, public PGtkPaneImp {
 public:
  explicit PGtkPaneImageButtonImp(NimUIPane* pane) : PGtkPaneImp(pane) {}

  void Create(NimUIPane* superPane, const NimUIRect& rect) override {
    if (CreateBox(superPane, rect)) SetCaptureMouse(true);
  }
};
