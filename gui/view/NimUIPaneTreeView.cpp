/*
 * Installs a tree row frame in the column view at construction and from then on forwards calls to
 * that frame or to the header. The view listens to the frame, so expansion messages pass through
 * ListenToMessage and leave again with the view as their sender. Selection modes become selector
 * objects built on the frame's own selection.
 */
#include "gui/view/NimUIPaneTreeView.h"

#include "gui/model/NimUIPlatformTreeSelector.h"
#include "gui/model/NimUISingleTreeSelector.h"
#include "gui/view/NimUIPaneListHeader.h"
#include "gui/view/NimUIPaneTreeViewFrame.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

NimUIPaneTreeView::NimUIPaneTreeView(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description)
    : NimUIPaneColumnView(superPane, id, description) {
  SetUpFrame(new NimUIPaneTreeViewFrame(this, 0, nullptr));
  // GetTreeFrame casts what GetColumnFrame returns, so it is usable only once SetUpFrame has run.
  GetTreeFrame()->AddListener(this);
}

uint32_t NimUIPaneTreeView::GetPaneKind() const { return FourCharCode("trev"); }

NimUIPaneTreeViewFrame* NimUIPaneTreeView::GetTreeFrame() const {
  return static_cast<NimUIPaneTreeViewFrame*>(GetColumnFrame());
}

bool NimUIPaneTreeView::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                        NimSys::BroadcastParameter* parameter) {
  if (sender == GetColumnFrame() && sender != this &&
      (message == NimUIPaneTreeViewFrame::kNodeExpanded || message == NimUIPaneTreeViewFrame::kNodeCollapsed)) {
    BroadcastMessage(message, parameter);
  }
  // The base class gets the message too, even one that was just sent on.
  return NimUIPaneColumnView::ListenToMessage(sender, message, parameter);
}

void NimUIPaneTreeView::SetModel(NimUITreeModel* model) { GetTreeFrame()->SetModel(model); }

void NimUIPaneTreeView::SetRootVisible(bool visible) { GetTreeFrame()->SetRootVisible(visible); }

const NimUITreePath& NimUIPaneTreeView::GetRootPath() const { return GetTreeFrame()->GetRootPath(); }

NimUITreeSelection* NimUIPaneTreeView::GetSelection() const { return GetTreeFrame()->GetSelection(); }

void NimUIPaneTreeView::SetSelectionMode(int32_t mode) {
  // A mode other than these two leaves this null, and SetSelector then deletes the old selector
  // and installs none. The selection object belongs to the frame and survives the exchange, which
  // keeps the selected paths.
  NimUITreeSelector* selector = nullptr;
  if (mode == kSingleSelection) {
    selector = new NimUISingleTreeSelector(GetTreeFrame()->GetSelection());
  } else if (mode == kPlatformSelection) {
    selector = new NimUIPlatformTreeSelector(GetTreeFrame()->GetSelection());
  }
  GetTreeFrame()->SetSelector(selector);
}

void NimUIPaneTreeView::SetColumnNominalWidth(int32_t column, int32_t width) {
  GetHeader()->SetColumnNominalWidth(column, width);
}

void NimUIPaneTreeView::ScrollToPath(const NimUITreePath& path) { GetTreeFrame()->ScrollToPath(path); }
