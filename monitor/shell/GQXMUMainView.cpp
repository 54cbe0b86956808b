/*
 * Asks the window around the view's first built pane to select the view; a window that is no
 * GQXMUViewSelector gives 0.
 */
#include "monitor/shell/GQXMUMainView.h"

#include "gui/pane/NimUIPane.h"
#include "gui/window/NimUIWindow.h"

int GQXMUMainView::BringToFront() {
  NimUIPane* pane = mToolRowPane != nullptr ? mToolRowPane : mUpperPane != nullptr ? mUpperPane : mLowerPane;
  if (pane == nullptr) return 0;
  auto* selector = dynamic_cast<GQXMUViewSelector*>(pane->GetWindow());
  if (selector == nullptr) return 0;
  return selector->SelectView(ViewIndex());
}
