#pragma once

#include <cstdint>

#include "gui/drawing/NimUIDrawingBase.h"

class NimUIDrawingImp;
class NimUIPane;

// Paints a pane: construct, Begin, draw, End, destroy, within one paint. Every pane uses
// coordinate mode 2: pane-local pixels, origin at the pane's top-left corner, y downwards; no
// caller asks for the flipped-axis modes, so every mode draws that way.
class NimUIDrawing : public NimUIDrawingBase {
 public:
  static constexpr int32_t kPaneCoordinates = 2;

  explicit NimUIDrawing(NimUIPane* pane, int32_t mode = kPaneCoordinates);

  NimUIPane* GetPane() const { return mPane; }
  // Null when the platform context is not a pane context.
  NimUIDrawingImp* GetDrawingImp() const { return mDrawingImp; }

 private:
  NimUIPane* mPane;
  NimUIDrawingImp* mDrawingImp;
};
