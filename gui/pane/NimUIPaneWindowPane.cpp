#include "gui/pane/NimUIPaneWindowPane.h"

#include <stdexcept>

#include "gui/core/NimUIImpFactory.h"
#include "gui/pane/NimUIPaneImp.h"

NimUIPaneWindowPane::NimUIPaneWindowPane(NimUIWindow* window, const NimUIRect& contentRect)
    : NimUIPaneContaining(contentRect, NimUIImpFactory::Get()->CreateWindowPaneImp(this)),
      mWindowPaneImp(dynamic_cast<NimUIPaneWindowPaneImp*>(GetImp())) {
  if (mWindowPaneImp == nullptr) throw std::logic_error("NimUIPaneWindowPane: the back end's imp is not a window pane");
  SetWindow(window);
  mWindowPaneImp->Create(window, contentRect);
  SetFrame(contentRect);
  CompleteConstruction();
}
