#pragma once

#include "gui/pane/NimUIPaneContaining.h"

class NimUIPaneWindowPaneImp;
class NimUIWindow;

// The root container of a window: no super-pane; its native control fills the window's content
// area. Its frame records the content rectangle the window gives it (in screen coordinates), while
// its port frame stays at the content origin.
class NimUIPaneWindowPane : public NimUIPaneContaining {
 public:
  NimUIPaneWindowPane(NimUIWindow* window, const NimUIRect& contentRect);

  // A shown window whose content outgrew it while the window is at the edge of the screen's work
  // area (a page that asks for more) scrolls its content from then on, as a window cut to the
  // screen does, instead of squeezing it.
  void DoLayout() override;

 private:
  NimUIPaneWindowPaneImp* mWindowPaneImp;
};
