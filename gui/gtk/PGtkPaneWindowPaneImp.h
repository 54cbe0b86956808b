#pragma once

#include "gui/gtk/PGtkPaneContainingImp.h"

// The root container of a window: a pane box that fills the window's content area. It scrolls
// its content as any container does once its window is smaller than what the content asks (a
// window cut to the screen's work area).
class PGtkPaneWindowPaneImp : public NimUIPaneWindowPaneImp, public PGtkPaneContainingImp {
 public:
  explicit PGtkPaneWindowPaneImp(NimUIPane* pane);

  // A window pane is never made inside another pane.
  void Create(NimUIPane* superPane, const NimUIRect& rect) override;
  void Create(NimUIWindow* window, const NimUIRect& rect) override;
  void SetBorderStyle(int32_t) override {}
  // The box follows the window's size; the framework's rectangle only says where the content is,
  // and how much of its image shows.
  void SetBounds(const NimUIRect&) override { FollowFrame(); }
};
