#include "gui/view/NimUIPaneListView.h"

#include <algorithm>

#include "gui/control/NimUIPaneScrollBar.h"
#include "gui/core/NimUIDescription.h"
#include "gui/model/NimUIListModel.h"
#include "gui/model/NimUIModelRenderer.h"
#include "gui/model/NimUIPlatformListSelector.h"
#include "gui/model/NimUISingleListSelector.h"
#include "gui/view/NimUIPaneListHeader.h"
#include "gui/view/NimUIPaneListViewFrame.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

NimUIPaneListView::NimUIPaneListView(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description)
    : NimUIPaneScrollView(superPane, id, description),
      mFrame(new NimUIPaneListViewFrame(this, 0, nullptr)),
      mHeader(new NimUIPaneListHeader(this, 0, nullptr)) {
  mHeader->SetSizingMode(NimUIPaneListHeader::kSizingByWeight);
  mFrame->SetVerticalScrollBar(GetVerticalBar());
  mFrame->SetHorizontalScrollBar(GetHorizontalBar());
  mFrame->SetHeader(mHeader);
  SetContainer(mFrame, false);
  SetHeaderPane(mHeader);
  SetScrollBarMode(kBarNever);
  SetColumnCount(1);
  if (mHeader->GetVisibleFlag()) {
    mHeader->Hide();
    SetHeaderPane(nullptr);
    DoLayout();
  }

  const uint32_t owner = HasAssignedID() ? 0 : GetPaneID();
  intptr_t value = 0;
  if (NimUIDescription::FindProperty(owner, FourCharCode("rndr"), &value, description)) {
    SetColumnRenderer(0, reinterpret_cast<NimUIModelRenderer*>(value));
  }
  if (NimUIDescription::FindProperty(owner, FourCharCode("modl"), &value, description)) {
    SetModel(reinterpret_cast<NimUIListModel*>(value));
  }
  int32_t mode = 0;
  if (NimUIDescription::FindIntegerProperty(owner, FourCharCode("selm"), &mode, description)) SetSelectionMode(mode);
}

NimUIPaneListView::~NimUIPaneListView() {
  // The sub-panes go last first, the header before the frame: the frame must not reach them.
  mFrame->SetHeader(nullptr);
  mFrame->SetVerticalScrollBar(nullptr);
  mFrame->SetHorizontalScrollBar(nullptr);
}

uint32_t NimUIPaneListView::GetPaneKind() const { return FourCharCode("lstv"); }

void NimUIPaneListView::SetAcceptsDrops(bool accepts) { mFrame->SetAcceptsDrops(accepts); }

bool NimUIPaneListView::AcceptsDrops() const { return mFrame->AcceptsDrops(); }

void NimUIPaneListView::SetColumnCount(int32_t count) { mFrame->SetColumnCount(count); }

void NimUIPaneListView::SetModel(NimUIListModel* model) { mFrame->SetModel(model); }

void NimUIPaneListView::SetColumnRenderer(int32_t column, NimUIModelRenderer* renderer) {
  mFrame->SetColumnRenderer(column, renderer);
}

void NimUIPaneListView::SetColumnComparator(int32_t column, NimUIModelComparator* comparator) {
  mFrame->SetColumnComparator(column, comparator);
}

NimUIListSelection* NimUIPaneListView::GetSelection() const { return mFrame->GetSelection(); }

void NimUIPaneListView::BeginUpdate() { mFrame->BeginUpdate(); }

void NimUIPaneListView::EndUpdate() { mFrame->EndUpdate(); }

void NimUIPaneListView::SetSelectionMode(int32_t mode) {
  NimUIListSelector* selector = nullptr;
  if (mode == kSingleSelection) {
    selector = new NimUISingleListSelector(mFrame->GetSelection());
  } else if (mode == kPlatformSelection) {
    selector = new NimUIPlatformListSelector(mFrame->GetSelection());
  }
  mFrame->SetSelector(selector);
}

int32_t NimUIPaneListView::GetColumnCount() const { return mHeader->GetColumnCount(); }

bool NimUIPaneListView::IsColumnVisible(int32_t column) const { return mHeader->IsColumnVisible(column); }

void NimUIPaneListView::SetColumnTitle(int32_t column, const std::u16string& title) {
  mHeader->SetColumnTitle(column, title);
}

void NimUIPaneListView::SetColumnWidth(int32_t column, int32_t width) { mHeader->SetColumnWidth(column, width); }

void NimUIPaneListView::SetColumnWeight(int32_t column, int32_t weight) { mHeader->SetColumnWeight(column, weight); }

void NimUIPaneListView::SetColumnVisible(int32_t column, bool visible) { mHeader->SetColumnVisible(column, visible); }

void NimUIPaneListView::SetColumnSizingMode(int32_t mode) { mHeader->SetSizingMode(mode); }

void NimUIPaneListView::MoveColumn(int32_t column, int32_t insertionPoint) {
  const int32_t before = mHeader->GetVisualPosition(column);
  mHeader->MoveColumn(column, insertionPoint);
  if (mHeader->GetVisualPosition(column) != before) mFrame->Rebuild();
}

void NimUIPaneListView::ShowHeader(bool show) {
  if (show == mHeader->GetVisibleFlag()) return;
  if (show) {
    mHeader->Show();
    SetHeaderPane(mHeader);
  } else {
    mHeader->Hide();
    SetHeaderPane(nullptr);
  }
  DoLayout();
}

int32_t NimUIPaneListView::GetPreferredColumnWidth(int32_t column) {
  return std::max(mHeader->GetPreferredColumnWidth(column), mFrame->GetPreferredColumnWidth(column));
}

int32_t NimUIPaneListView::RowAtPoint(const NimUIPoint& point, bool clip) {
  const NimUIRect& frame = mFrame->GetFrame();
  if (clip && (point.v < frame.top || point.v > frame.bottom || point.h < frame.left || point.h > frame.right)) {
    return -1;
  }
  return mFrame->RowAtPoint(NimUIPoint{point.v - frame.top, point.h - frame.left});
}

void NimUIPaneListView::SaveHeaderState(const NimSys::NoxPreferencesGroupRef& group) {
  NimSys::NoxPreferencesGroupRef held(group);
  mHeader->SavePreferences(held);
}
