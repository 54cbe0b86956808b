/*
 * Builds the root container of a window on the back end's window-pane imp and, during layout, lets
 * the content scroll once it needs more room than the window can get.
 */
#include "gui/pane/NimUIPaneWindowPane.h"

#include <stdexcept>

#include "gui/core/NimUIImpFactory.h"
#include "gui/pane/NimUIPaneImp.h"
#include "gui/window/NimUIWindow.h"

NimUIPaneWindowPane::NimUIPaneWindowPane(NimUIWindow* window, const NimUIRect& contentRect)
    : NimUIPaneContaining(contentRect, NimUIImpFactory::Get()->CreateWindowPaneImp(this)),
      mWindowPaneImp(dynamic_cast<NimUIPaneWindowPaneImp*>(GetImp())) {
  if (mWindowPaneImp == nullptr) throw std::logic_error("NimUIPaneWindowPane: the back end's imp is not a window pane");
  SetWindow(window);
  mWindowPaneImp->Create(window, contentRect);
  SetFrame(contentRect);
  CompleteConstruction();
}

void NimUIPaneWindowPane::DoLayout() {
  NimUIWindow* window = GetWindow();
  // A hidden window or a frame without extent is laid out as it stands, so scrolling can start
  // only once the window is shown with a real size.
  if (!ScrollsContent() && GetLayout() != nullptr && window != nullptr && window->IsVisible() &&
      GetFrame().Width() > 0 && GetFrame().Height() > 0) {
    int32_t width = 0;
    int32_t height = 0;
    GetMinimumSize(&width, &height);
    if ((GetFrame().Width() < width || GetFrame().Height() < height) && window->IsCutToWorkArea(width, height)) {
      // Lays the content out again, scrolling.
      SetScrollsContent(true);
      return;
    }
  }
  NimUIPaneContaining::DoLayout();
}
