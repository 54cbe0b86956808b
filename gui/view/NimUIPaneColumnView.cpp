#include "gui/view/NimUIPaneColumnView.h"

#include <algorithm>

#include "gui/control/NimUIPaneScrollBar.h"
#include "gui/view/NimUIPaneColumnViewFrame.h"
#include "gui/view/NimUIPaneListHeader.h"

NimUIPaneColumnView::NimUIPaneColumnView(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description)
    : NimUIPaneScrollView(superPane, id, description), mFrame(nullptr), mHeader(nullptr) {}

void NimUIPaneColumnView::SetUpFrame(NimUIPaneColumnViewFrame* frame) {
  mFrame = frame;
  mHeader = new NimUIPaneListHeader(this, 0, nullptr);
  mHeader->SetSizingMode(NimUIPaneListHeader::kSizingByWeight);
  mFrame->SetVerticalScrollBar(GetVerticalBar());
  mFrame->SetHorizontalScrollBar(GetHorizontalBar());
  mFrame->SetHeader(mHeader);
  SetContainer(mFrame, false);
  SetHeaderPane(mHeader);
  // Where the view is given less than its columns need (a window cut to the work area, a split
  // view's pane, columns the user widened) the horizontal bar comes and reaches the rest: a column
  // must never lie beyond the view out of the user's reach. (Columns that fill the view would
  // make the view's minimum grow with every size it is given: it does not ask for their width.)
  mFrame->SetColumnCount(1);
  if (mHeader->GetVisibleFlag()) {
    mHeader->Hide();
    SetHeaderPane(nullptr);
    DoLayout();
  }
}

NimUIPaneColumnView::~NimUIPaneColumnView() {
  // The sub-panes go last first, the header before the frame: the frame must not reach them.
  mFrame->SetHeader(nullptr);
  mFrame->SetVerticalScrollBar(nullptr);
  mFrame->SetHorizontalScrollBar(nullptr);
}

void NimUIPaneColumnView::SetAcceptsDrops(bool accepts) { mFrame->SetAcceptsDrops(accepts); }

bool NimUIPaneColumnView::AcceptsDrops() const { return mFrame->AcceptsDrops(); }

void NimUIPaneColumnView::SetColumnCount(int32_t count) { mFrame->SetColumnCount(count); }

void NimUIPaneColumnView::SetColumnRenderer(int32_t column, NimUIModelRenderer* renderer) {
  mFrame->SetColumnRenderer(column, renderer);
}

int32_t NimUIPaneColumnView::GetPreferredColumnWidth(int32_t column) {
  return std::max(mHeader->GetPreferredColumnWidth(column), mFrame->GetPreferredColumnWidth(column));
}

void NimUIPaneColumnView::GrowColumnsToContent() {
  if (mHeader->GetSizingMode() != NimUIPaneListHeader::kSizingByUser) return;
  const int32_t count = mHeader->GetColumnCount();
  mGrownWidths.resize(static_cast<size_t>(count), 0);
  for (int32_t column = 0; column < count; ++column) {
    int32_t& grown = mGrownWidths[static_cast<size_t>(column)];
    const int32_t width = mHeader->GetColumnWidth(column);
    if (grown < 0 || width < grown) {
      grown = -1;
      continue;
    }
    const int32_t preferred = GetPreferredColumnWidth(column);
    if (preferred > width) mHeader->SetColumnWidth(column, preferred);
    grown = mHeader->GetColumnWidth(column);
  }
}

void NimUIPaneColumnView::CalcMinimumSize(int32_t* width, int32_t* height) {
  NimUIPaneScrollView::CalcMinimumSize(width, height);
  if (width == nullptr || mHeader->GetVisibleFlag()) return;
  int32_t rows = 0;
  for (int32_t column = 0; column < mFrame->GetColumnCount(); ++column) {
    if (mHeader->IsColumnVisible(column)) rows += mFrame->GetPreferredColumnWidth(column);
  }
  if (GetVerticalBar()->GetVisibleFlag()) {
    int32_t bar = 0;
    GetVerticalBar()->GetMinimumSize(&bar, nullptr);
    rows += bar;
  }
  *width = std::max(*width, rows);
}

void NimUIPaneColumnView::FitColumnsToContent() {
  for (int32_t column = 0; column < mHeader->GetColumnCount(); ++column) {
    mHeader->SetColumnNominalWidth(column, GetPreferredColumnWidth(column));
  }
}
