/*
 * Turns keys, wheel turns and drags into new bar values and rearranges itself when the bars report
 * changes. Input does not touch the content: it goes to a bar through ScrollBy or SetState, and an
 * attached content follows because it listens to the bar. The view listens to both bars too, and
 * on their reports decides whether an automatic bar is shown and whether the header must be laid
 * out again. As a layout can itself change the bars, DoLayout allows for being called from within
 * its own run.
 */
#include "gui/control/NimUIPaneScrollView.h"

#include <algorithm>

#include "gui/control/NimUIPaneScrollBar.h"
#include "gui/layout/NimUIScrollViewLayout.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

NimUIPaneScrollView::NimUIPaneScrollView(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description)
    : NimUIPaneContaining(superPane, id, description),
      mHorizontalMode(kBarAutomatic),
      mVerticalMode(kBarAutomatic),
      mHorizontalNeeded(false),
      mVerticalNeeded(false),
      mInLayout(false),
      mLayoutAgain(false),
      mHeaderOffset(0),
      mHeader(nullptr),
      mContent(nullptr),
      mHorizontalBar(new NimUIPaneScrollBar(this, 0, NimUIPaneScrollBar::kHorizontal)),
      mVerticalBar(new NimUIPaneScrollBar(this, 0, NimUIPaneScrollBar::kVertical)),
      mLayout(new NimUIScrollViewLayout()) {
  // Hidden bars match the needed flags, which start false, and a layout that has been given no bar
  // yet. An automatic bar first appears when its report shows a total larger than its page.
  mHorizontalBar->Hide();
  mVerticalBar->Hide();
  SetLayout(mLayout);
  mHorizontalBar->AddListener(this);
  mVerticalBar->AddListener(this);
}

uint32_t NimUIPaneScrollView::GetPaneKind() const { return FourCharCode("scrv"); }

void NimUIPaneScrollView::DoLayout() {
  if (mInLayout) {
    mLayoutAgain = true;
    return;
  }
  mInLayout = true;
  NimUIPaneContaining::DoLayout();
  mInLayout = false;
  if (mLayoutAgain) {
    // Cleared before the rerun so that a request made during it counts anew; several requests
    // within one run lead to a single further run.
    mLayoutAgain = false;
    DoLayout();
  }
}

void NimUIPaneScrollView::SetContainer(NimUIPane* content, bool attachBars) {
  mContent = content;
  // The layout knows the content first, so that a bar that appears while it is attached lays the
  // content out with it.
  mLayout->SetContent(content);
  // Without this the bars keep the target they had, if any.
  if (attachBars) {
    mHorizontalBar->SetTarget(content);
    mVerticalBar->SetTarget(content);
  }
}

void NimUIPaneScrollView::SetHeaderPane(NimUIPane* header) {
  mHeader = header;
  mLayout->SetHeader(header);
  mLayout->UpdateCornerVisibility();
}

bool NimUIPaneScrollView::IsNeeded(NimUIPaneScrollBar* bar) {
  int32_t total = 0;
  int32_t page = 0;
  bar->GetState(&total, &page, nullptr);
  return page < total;
}

void NimUIPaneScrollView::SetScrollBarMode(int32_t mode) {
  if (mode == mHorizontalMode) return;
  switch (mode) {
    case kBarAutomatic:
      // The flag is computed afresh because ListenToMessage leaves it alone in the other modes, so
      // it may be out of date.
      mHorizontalNeeded = IsNeeded(mHorizontalBar);
      mHorizontalBar->SetVisible(mHorizontalNeeded);
      mLayout->SetContentWidthCounts(false);
      mLayout->SetHorizontalBar(mHorizontalNeeded ? mHorizontalBar : nullptr);
      break;
    case kBarAlways:
      mHorizontalBar->Show();
      mLayout->SetContentWidthCounts(false);
      mLayout->SetHorizontalBar(mHorizontalBar);
      break;
    case kBarNever:
      mHorizontalBar->Hide();
      mLayout->SetContentWidthCounts(true);
      mLayout->SetHorizontalBar(nullptr);
      break;
    default:
      return;
  }
  // Reached only for a known mode, so an unknown one leaves the bar, the layout and the stored
  // mode as they were.
  mHorizontalMode = mode;
  DoLayout();
}

bool NimUIPaneScrollView::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                          NimSys::BroadcastParameter* parameter) {
  if (sender == mHorizontalBar && message == FourCharCode("scrh")) {
    if (mHeader != nullptr) {
      int32_t position = 0;
      mHorizontalBar->GetState(nullptr, nullptr, &position);
      // Reports also come when just the total or the page changes; the header needs a new layout
      // only for a new position.
      if (position != mHeaderOffset) {
        mHeaderOffset = position;
        DoLayout();
      }
    }
    if (mHorizontalMode == kBarAutomatic) {
      const bool needed = IsNeeded(mHorizontalBar);
      if (needed != mHorizontalNeeded) {
        // Stored before the layout, which can resize the content and make the bar report again:
        // that inner call must compare with the new value. A layout it asks for is put off by
        // DoLayout.
        mHorizontalNeeded = needed;
        mHorizontalBar->SetVisible(needed);
        mLayout->SetHorizontalBar(needed ? mHorizontalBar : nullptr);
        DoLayout();
      }
    }
    return true;
  }
  if (sender == mVerticalBar && message == FourCharCode("scrv")) {
    if (mVerticalMode == kBarAutomatic) {
      const bool needed = IsNeeded(mVerticalBar);
      if (needed != mVerticalNeeded) {
        mVerticalNeeded = needed;
        mVerticalBar->SetVisible(needed);
        mLayout->SetVerticalBar(needed ? mVerticalBar : nullptr);
        DoLayout();
      }
    }
    return true;
  }
  return NimUIPaneContaining::ListenToMessage(sender, message, parameter);
}

bool NimUIPaneScrollView::HandleKey(const NimUIKeyRecord& key) {
  if (key.modifiers != 0) return NimUIPaneContaining::HandleKey(key);
  // A key listed here counts as handled even when its bar is hidden or already at its end.
  switch (key.keyCode) {
    case kNimUIKeyPageUp:
      mVerticalBar->ScrollBy(NimUIPaneScrollBar::kPageUp);
      return true;
    case kNimUIKeyPageDown:
      mVerticalBar->ScrollBy(NimUIPaneScrollBar::kPageDown);
      return true;
    case kNimUIKeyEnd:
      mVerticalBar->ScrollBy(NimUIPaneScrollBar::kToEnd);
      return true;
    case kNimUIKeyHome:
      mVerticalBar->ScrollBy(NimUIPaneScrollBar::kToStart);
      return true;
    case kNimUIKeyLeft:
      mHorizontalBar->ScrollBy(NimUIPaneScrollBar::kLineUp);
      return true;
    case kNimUIKeyUp:
      mVerticalBar->ScrollBy(NimUIPaneScrollBar::kLineUp);
      return true;
    case kNimUIKeyRight:
      mHorizontalBar->ScrollBy(NimUIPaneScrollBar::kLineDown);
      return true;
    case kNimUIKeyDown:
      mVerticalBar->ScrollBy(NimUIPaneScrollBar::kLineDown);
      return true;
    default:
      return NimUIPaneContaining::HandleKey(key);
  }
}

bool NimUIPaneScrollView::MouseWheel(const NimUIWheelRecord& wheel) {
  if (mContent == nullptr || !mContent->WheelScrolls()) return false;
  NimUIPaneScrollBar* bar = nullptr;
  if (wheel.orientation == 1) {
    bar = mVerticalBar;
  } else if (wheel.orientation == 0) {
    bar = mHorizontalBar;
  }
  if (bar == nullptr || !bar->IsVisible()) return false;
  int32_t total = 0;
  int32_t page = 0;
  int32_t position = 0;
  bar->GetState(&total, &page, &position);
  // Positive notches move towards the start: position 100, step 10 and 3 notches give 70. The
  // product is taken in 64 bits so that it cannot overflow.
  const int64_t wanted = static_cast<int64_t>(position) - static_cast<int64_t>(wheel.notches) * bar->GetStep();
  const int32_t moved = static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(wanted, total - page)));
  if (moved == position) return false;
  bar->SetState(total, page, moved);
  return true;
}

bool NimUIPaneScrollView::StepBar(NimUIPaneScrollBar* bar, bool towardsStart) {
  int32_t total = 0;
  int32_t page = 0;
  int32_t position = 0;
  bar->GetState(&total, &page, &position);
  const int32_t wanted = towardsStart ? position - bar->GetStep() : position + bar->GetStep();
  // With total 200, page 50 and step 10, a bar at 145 moves to 150, not 155, and a further step
  // returns false. The lower limit is applied last, so a page larger than the total gives 0.
  const int32_t moved = std::max(0, std::min(wanted, total - page));
  if (moved == position) return false;
  bar->SetState(total, page, moved);
  return true;
}

bool NimUIPaneScrollView::AutoScroll(const NimUIPoint& point) {
  if (mContent == nullptr || !mContent->AutoScrollEnabled()) return false;
  const NimUIRect& frame = mContent->GetFrame();
  const NimUIRect& zone = mContent->GetAutoScrollZone();
  const double y = point.v - frame.top;
  const double x = point.h - frame.left;
  const int32_t height = frame.Height();
  const int32_t width = frame.Width();
  // The top and bottom zones are tested first, so in a corner only the vertical bar is tried, even
  // if it cannot move.
  if (y >= 0 && y <= height && (y <= zone.top || y >= height - zone.bottom)) {
    // The half of the frame gives the direction: with height 200 and zones of 20, y 15 steps
    // towards the start and y 185 towards the end.
    return StepBar(mVerticalBar, y <= height / 2.0);
  }
  if (x >= 0 && x <= width && (x <= zone.left || x >= width - zone.right)) {
    return StepBar(mHorizontalBar, x <= width / 2.0);
  }
  return false;
}
