#pragma once

#include "gui/core/NimUIGeometry.h"
#include "sysframework/broadcast/BroadcastParameter.h"

class NimUIWindow;

// The parameter of the platform's move and size broadcasts ('mwis', 'mwim', 'mwie' while a window
// is dragged, 'mwss', 'mwsi', 'mwse' while it is resized): the window and its frame rectangle in
// screen pixels, the proposed one during the drag. A listener may change the rectangle; the
// platform then puts the window where the rectangle says.
class BroadcastMoveWindowParameters : public NimSys::BroadcastParameter {
 public:
  BroadcastMoveWindowParameters(NimUIWindow* window, const NimUIRect& rect) : mWindow(window), mRect(rect) {}

  NimUIWindow* GetWindow() const { return mWindow; }
  const NimUIRect& GetRect() const { return mRect; }
  void SetRect(const NimUIRect& rect) { mRect = rect; }

 private:
  NimUIWindow* mWindow;
  NimUIRect mRect;
};
