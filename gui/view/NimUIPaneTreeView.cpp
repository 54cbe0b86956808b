#include "gui/view/NimUIPaneTreeView.h"

#include <algorithm>

#include "gui/model/NimUIPlatformTreeSelector.h"
#include "gui/model/NimUISingleTreeSelector.h"
#include "gui/view/NimUIPaneListHeader.h"
#include "gui/view/NimUIPaneTreeViewFrame.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

NimUIPaneTreeView::NimUIPaneTreeView(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description)
    : NimUIPaneScrollView(superPane, id, description),
      mFrame(new NimUIPaneTreeViewFrame(this, 0, nullptr)),
      mHeader(new NimUIPaneListHeader(this, 0, nullptr)) {
  mHeader->SetSizingMode(NimUIPaneListHeader::kSizingByWeight);
  mFrame->SetVerticalScrollBar(GetVerticalBar());
  mFrame->SetHorizontalScrollBar(GetHorizontalBar());
  mFrame->SetHeader(mHeader);
  SetContainer(mFrame, false);
  SetHeaderPane(mHeader);
  SetScrollBarMode(kBarNever);
  mFrame->SetColumnCount(1);
  if (mHeader->GetVisibleFlag()) {
    mHeader->Hide();
    SetHeaderPane(nullptr);
    DoLayout();
  }
  mFrame->AddListener(this);
}

NimUIPaneTreeView::~NimUIPaneTreeView() {
  // The sub-panes go last first, the header before the frame: the frame must not reach them.
  mFrame->SetHeader(nullptr);
  mFrame->SetVerticalScrollBar(nullptr);
  mFrame->SetHorizontalScrollBar(nullptr);
}

uint32_t NimUIPaneTreeView::GetPaneKind() const { return FourCharCode("trev"); }

void NimUIPaneTreeView::SetAcceptsDrops(bool accepts) { mFrame->SetAcceptsDrops(accepts); }

bool NimUIPaneTreeView::AcceptsDrops() const { return mFrame->AcceptsDrops(); }

bool NimUIPaneTreeView::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                        NimSys::BroadcastParameter* parameter) {
  if (sender == mFrame && sender != this &&
      (message == NimUIPaneTreeViewFrame::kNodeExpanded || message == NimUIPaneTreeViewFrame::kNodeCollapsed)) {
    BroadcastMessage(message, parameter);
  }
  return NimUIPaneScrollView::ListenToMessage(sender, message, parameter);
}

void NimUIPaneTreeView::SetColumnCount(int32_t count) { mFrame->SetColumnCount(count); }

void NimUIPaneTreeView::SetModel(NimUITreeModel* model) { mFrame->SetModel(model); }

void NimUIPaneTreeView::SetColumnRenderer(int32_t column, NimUIModelRenderer* renderer) {
  mFrame->SetColumnRenderer(column, renderer);
}

void NimUIPaneTreeView::SetRootVisible(bool visible) { mFrame->SetRootVisible(visible); }

const NimUITreePath& NimUIPaneTreeView::GetRootPath() const { return mFrame->GetRootPath(); }

NimUITreeSelection* NimUIPaneTreeView::GetSelection() const { return mFrame->GetSelection(); }

void NimUIPaneTreeView::SetSelectionMode(int32_t mode) {
  NimUITreeSelector* selector = nullptr;
  if (mode == kSingleSelection) {
    selector = new NimUISingleTreeSelector(mFrame->GetSelection());
  } else if (mode == kPlatformSelection) {
    selector = new NimUIPlatformTreeSelector(mFrame->GetSelection());
  }
  mFrame->SetSelector(selector);
}

void NimUIPaneTreeView::SetColumnNominalWidth(int32_t column, int32_t width) {
  mHeader->SetColumnNominalWidth(column, width);
}

int32_t NimUIPaneTreeView::GetPreferredColumnWidth(int32_t column) {
  return std::max(mHeader->GetPreferredColumnWidth(column), mFrame->GetPreferredColumnWidth(column));
}

void NimUIPaneTreeView::ScrollToPath(const NimUITreePath& path) { mFrame->ScrollToPath(path); }
