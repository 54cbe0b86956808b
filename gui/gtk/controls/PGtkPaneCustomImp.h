#pragma once

#include "gui/control/NimUIPaneCustomImp.h"
#include "gui/gtk/PGtkPaneImp.h"

// The custom pane: a pane box the program paints itself, with the preferred size it was told
// (1 x 1 until told).
class PGtkPaneCustomImp : public NimUIPaneCustomImp, public PGtkPaneImp {
 public:
  explicit PGtkPaneCustomImp(NimUIPane* pane) : PGtkPaneImp(pane) {}

  void Create(NimUIPane* superPane, const NimUIRect& rect) override {
    if (CreateBox(superPane, rect)) SetCaptureMouse(true);
  }
  void SetBestRect(const NimUIRect& rect) override { mBest = rect; }
  void GetBestRect(NimUIRect* rect) const override { *rect = mBest; }

 private:
  NimUIRect mBest{0, 0, 1, 1};
};
