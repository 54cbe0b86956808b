/*
 * Hands row calls to a list frame and column calls to the header, and keeps no state of its own
 * here. The constructor installs the frame before it reads the description, because the model and
 * the selection mode are set on that frame. A few calls add a step: moving a column rebuilds the
 * rows, showing or hiding the header lays the view out again, and a point is shifted into the
 * frame's coordinates before its row is looked up.
 */
#include "gui/view/NimUIPaneListView.h"

#include <algorithm>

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
    : NimUIPaneColumnView(superPane, id, description) {
  SetUpFrame(new NimUIPaneListViewFrame(this, 0, nullptr));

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

uint32_t NimUIPaneListView::GetPaneKind() const { return FourCharCode("lstv"); }

NimUIPaneListViewFrame* NimUIPaneListView::GetListFrame() const {
  // The unchecked cast relies on the constructor having set up a NimUIPaneListViewFrame; a
  // different frame type would break each call that goes through here.
  return static_cast<NimUIPaneListViewFrame*>(GetColumnFrame());
}

void NimUIPaneListView::SetModel(NimUIListModel* model) { GetListFrame()->SetModel(model); }

void NimUIPaneListView::SetColumnComparator(int32_t column, NimUIModelComparator* comparator) {
  GetListFrame()->SetColumnComparator(column, comparator);
}

NimUIListSelection* NimUIPaneListView::GetSelection() const { return GetListFrame()->GetSelection(); }

void NimUIPaneListView::BeginUpdate() { GetListFrame()->BeginUpdate(); }

void NimUIPaneListView::EndUpdate() { GetListFrame()->EndUpdate(); }

void NimUIPaneListView::SetSelectionMode(int32_t mode) {
  // The frame deletes its previous selector and takes this one over, while the selection object
  // stays the same. With null the frame has no selector, and its ClickAction does nothing.
  NimUIListSelector* selector = nullptr;
  if (mode == kSingleSelection) {
    selector = new NimUISingleListSelector(GetListFrame()->GetSelection());
  } else if (mode == kPlatformSelection) {
    selector = new NimUIPlatformListSelector(GetListFrame()->GetSelection());
  }
  GetListFrame()->SetSelector(selector);
}

int32_t NimUIPaneListView::GetColumnCount() const { return GetHeader()->GetColumnCount(); }

bool NimUIPaneListView::IsColumnVisible(int32_t column) const { return GetHeader()->IsColumnVisible(column); }

void NimUIPaneListView::SetColumnTitle(int32_t column, const std::u16string& title) {
  GetHeader()->SetColumnTitle(column, title);
}

void NimUIPaneListView::SetColumnWidth(int32_t column, int32_t width) { GetHeader()->SetColumnWidth(column, width); }

void NimUIPaneListView::FitColumnWidth(int32_t column, int32_t width) {
  // With a preferred width of 120, a request for 80 gives 120 and one for 150 stays 150. The
  // header's own limits on SetColumnWidth still apply.
  SetColumnWidth(column, std::max(width, GetPreferredColumnWidth(column)));
}

void NimUIPaneListView::SetColumnWeight(int32_t column, int32_t weight) {
  GetHeader()->SetColumnWeight(column, weight);
}

void NimUIPaneListView::SetColumnVisible(int32_t column, bool visible) {
  GetHeader()->SetColumnVisible(column, visible);
}

void NimUIPaneListView::SetColumnSizingMode(int32_t mode) { GetHeader()->SetSizingMode(mode); }

void NimUIPaneListView::MoveColumn(int32_t column, int32_t insertionPoint) {
  // Not every call moves the column: at position 2, insertion points 2 and 3 both leave it there,
  // and the rows need no rebuild.
  const int32_t before = GetHeader()->GetVisualPosition(column);
  GetHeader()->MoveColumn(column, insertionPoint);
  if (GetHeader()->GetVisualPosition(column) != before) GetListFrame()->Rebuild();
}

void NimUIPaneListView::ShowHeader(bool show) {
  if (show == GetHeader()->GetVisibleFlag()) return;
  if (show) {
    GetHeader()->Show();
    SetHeaderPane(GetHeader());
  } else {
    // The header is hidden but kept, since its columns and sort order are still read through
    // GetHeader().
    GetHeader()->Hide();
    SetHeaderPane(nullptr);
  }
  DoLayout();
}

int32_t NimUIPaneListView::RowAtPoint(const NimUIPoint& point, bool clip) {
  const NimUIRect& frame = GetListFrame()->GetFrame();
  if (clip && (point.v < frame.top || point.v > frame.bottom || point.h < frame.left || point.h > frame.right)) {
    return -1;
  }
  // The frame looks only at the height, so without clip a point beside the frame still finds the
  // row level with it. With frame.top 20, a point at v 60 is looked up at 40.
  return GetListFrame()->RowAtPoint(NimUIPoint{point.v - frame.top, point.h - frame.left});
}

void NimUIPaneListView::SaveHeaderState(const NimSys::NoxPreferencesGroupRef& group) {
  NimSys::NoxPreferencesGroupRef held(group);
  GetHeader()->SavePreferences(held);
}
