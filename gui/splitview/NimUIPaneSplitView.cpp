/*
 * Lays out views in a row or a column with dividers between them and lets the user drag the
 * dividers. DoLayout describes each view as an Item, lets Distribute work out the sizes, places
 * the views and rebuilds the mouse trackers. A drag goes from a tracker to MoveDivider, which
 * limits the position, may collapse or open a neighbour, and distributes each side of the divider
 * separately. Both start from the remembered sizes and write the current ones, so a drag in
 * progress does not build on its own rounding. The per-view lists share one index and must keep
 * the same length.
 */
#include "gui/splitview/NimUIPaneSplitView.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "gui/drawing/NimUIDrawing.h"
#include "gui/drawing/NimUIDrawingImage.h"
#include "gui/resource/NimUIResourceManager.h"
#include "gui/tracker/NimUIClickTrackDragObject.h"
#include "gui/tracker/NimUIClickTrackGroup.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
constexpr int32_t kArrowCursor = 1;
constexpr int32_t kLeftRightCursor = 12;
constexpr int32_t kUpDownCursor = 13;

// SaveState writes under these names and RestoreState looks them up, so changing the text loses
// saved layouts. Views are known by their place, not by their own ID.
std::string PaneGroupName(uint32_t id) { return "Pane ID=" + std::to_string(id); }
std::string ViewGroupName(int32_t index) { return "View Index=" + std::to_string(index); }
}  // namespace

NimUIPaneSplitView::NimUIPaneSplitView(NimUIPane* superPane, uint32_t id, int32_t orientation)
    : NimUIPaneContaining(superPane, id, nullptr),
      mOrientation(orientation),
      mLiveResize(true),
      mSharedResizeMode(0),
      mTotalWeight(0),
      mDividerWidth(6),
      mTrackers(std::make_unique<NimUIClickTrackGroup>()) {
  // The dividers are the split view's own: it takes the presses on them.
  EnableMouseInput(true);
}

NimUIPaneSplitView::~NimUIPaneSplitView() = default;

uint32_t NimUIPaneSplitView::GetPaneKind() const { return FourCharCode("splv"); }

NimUIPaneContaining* NimUIPaneSplitView::GetView(int32_t index) const {
  return IsValid(index) ? mViews[static_cast<size_t>(index)] : nullptr;
}

int32_t NimUIPaneSplitView::GetViewSize(int32_t index) const {
  return IsValid(index) ? mSizes[static_cast<size_t>(index)] : 0;
}

// The size a flexible view prefers in the next layout. It can differ from GetViewSize while the
// pane is too small or a divider is being dragged.
int32_t NimUIPaneSplitView::GetRememberedSize(int32_t index) const {
  return IsValid(index) ? mRemembered[static_cast<size_t>(index)] : 0;
}

bool NimUIPaneSplitView::IsCollapsed(int32_t index) const {
  return IsValid(index) && mCollapsed[static_cast<size_t>(index)];
}

void NimUIPaneSplitView::SetCollapsible(int32_t index, bool collapsible) {
  if (IsValid(index)) mCollapsible[static_cast<size_t>(index)] = collapsible;
}

int32_t NimUIPaneSplitView::Length() const { return SideBySide() ? GetFrame().Width() : GetFrame().Height(); }

int32_t NimUIPaneSplitView::Across() const { return SideBySide() ? GetFrame().Height() : GetFrame().Width(); }

// The index is not checked; callers pass one of an existing view. The result is the minimum along
// the split, the width for views side by side and the height otherwise.
int32_t NimUIPaneSplitView::MinimumOf(int32_t index) {
  int32_t width = 0;
  int32_t height = 0;
  mViews[static_cast<size_t>(index)]->GetMinimumSize(&width, &height);
  return SideBySide() ? width : height;
}

bool NimUIPaneSplitView::IsFlexible(int32_t index) const {
  const auto at = static_cast<size_t>(index);
  return mResizeKinds[at] == kFlexible && !mCollapsed[at];
}

// Starts each view at the larger of minimum and preferred size and shares the difference to the
// available space by weight. With 300 available, two views of 100 and weights 1 and 2 share an
// extra of 100: the first gets 100 * 1 / 3 = 33, the second the remaining 67, which makes 133 and
// 167. The extra is negative when space is short. If the minimums do not fit, the sizes add up to
// more than is available.
std::vector<int32_t> NimUIPaneSplitView::Distribute(const std::vector<Item>& items, int32_t available) {
  const size_t count = items.size();
  std::vector<int32_t> base(count);
  std::vector<int32_t> sizes(count);
  std::vector<bool> pinned(count, false);
  int64_t extra = available;
  int64_t totalWeight = 0;
  for (size_t index = 0; index < count; ++index) {
    base[index] = std::max(items[index].minimum, items[index].preferred);
    sizes[index] = base[index];
    extra -= base[index];
    totalWeight += items[index].weight;
  }
  // Each pass shares the extra by weight in order, the last weighted view taking what the
  // integer shares leave; a view the share would take below its minimum is pinned there and the
  // pass is repeated without it.
  int64_t remaining = extra;
  // Ends after at most one pass more than there are weighted views, since a pass repeats only
  // after pinning at least one more. With 120 available and two views of 100, weight 1 and
  // minimums 90 and 20, the extra is -80. The first would fall to 60 and is pinned at 90, the
  // extra becomes -70, and the second ends at 30.
  for (;;) {
    remaining = extra;
    int64_t remainingWeight = totalWeight;
    bool repeat = false;
    for (size_t index = 0; index < count; ++index) {
      const Item& item = items[index];
      if (item.weight == 0 || pinned[index]) continue;
      // The product is taken in 64 bits, as a size times a weight could overflow 32. The test
      // keeps the division from meeting a zero weight.
      const int64_t share = remainingWeight > 0 ? remaining * item.weight / remainingWeight : 0;
      remaining -= share;
      remainingWeight -= item.weight;
      if (item.minimum >= base[index] + share) {
        pinned[index] = true;
        repeat = true;
        sizes[index] = item.minimum;
        // From now on the pinned view counts with its minimum instead of its base, so the
        // difference goes back into the extra for the next pass.
        extra += base[index] - item.minimum;
        totalWeight -= item.weight;
      } else {
        sizes[index] = static_cast<int32_t>(base[index] + share);
      }
    }
    if (!repeat) break;
  }
  // What the weighted views could not take goes to the views of weight 0, the last first.
  for (size_t index = count; index-- > 0;) {
    if (items[index].weight != 0) continue;
    // Without this a collapsed view at the end would take a positive remainder and open.
    if (items[index].collapsed) {
      sizes[index] = 0;
      continue;
    }
    // A remainder of -30 meets a last view of 50 with minimum 40: it gives 10 and stays at 40, and
    // the next one before it gives the other 20. A positive remainder goes whole to the first view
    // reached here.
    if (base[index] + remaining > items[index].minimum) {
      sizes[index] = static_cast<int32_t>(base[index] + remaining);
      remaining = 0;
    } else {
      sizes[index] = items[index].minimum;
      remaining += base[index] - items[index].minimum;
    }
  }
  return sizes;
}

// An index out of range is moved to the nearest end, so a large one appends. The new view is
// flexible, not collapsible and open.
void NimUIPaneSplitView::InsertView(int32_t index, NimUIPaneContaining* view, int32_t weight) {
  if (view == nullptr) return;
  index = std::max(0, std::min(index, CountViews()));
  RememberSizes();
  if (view->GetSuperPane() != this) AddSubPane(view);
  // The lists below are parallel, one entry per view, so each needs its new entry at the same
  // place; a missed one would give later views their neighbour's size or flags.
  const auto at = static_cast<std::ptrdiff_t>(index);
  mViews.insert(mViews.begin() + at, view);
  mSizes.insert(mSizes.begin() + at, 0);
  mWeights.insert(mWeights.begin() + at, weight);
  mResizeKinds.insert(mResizeKinds.begin() + at, kFlexible);
  mCollapsible.insert(mCollapsible.begin() + at, false);
  mCollapsed.insert(mCollapsed.begin() + at, false);
  mTotalWeight += weight;
  // MinimumOf reads the view from mViews, so this has to follow the insertion there.
  mRemembered.insert(mRemembered.begin() + at, MinimumOf(index));
  DoLayout();
  RememberSizes();
}

void NimUIPaneSplitView::DoLayout() {
  const int32_t count = CountViews();
  if (count == 0) {
    RebuildTrackers();
    return;
  }
  std::vector<Item> items(static_cast<size_t>(count));
  bool anyWeight = false;
  for (int32_t index = 0; index < count; ++index) {
    const auto at = static_cast<size_t>(index);
    Item& item = items[at];
    if (mCollapsed[at]) {
      item = Item{0, 0, 0, true};
    } else if (mResizeKinds[at] == kFixed) {
      // Minimum and preferred size are both the present size and the weight is 0, so a fixed view
      // does not shrink and grows only when Distribute has space no weighted view takes.
      item = Item{mSizes[at], mSizes[at], 0, false};
    } else if (mResizeKinds[at] == kNatural) {
      const int32_t minimum = MinimumOf(index);
      item = Item{minimum, minimum, 0, false};
    } else {
      // The preferred size is the remembered one, not the result of the last layout. A view
      // squeezed by a narrow pane therefore gets its space back when the pane widens.
      item = Item{MinimumOf(index), mRemembered[at], mWeights[at], false};
    }
    anyWeight = anyWeight || item.weight != 0;
  }
  // Without weights the last flexible view takes the slack. Without a flexible view either,
  // Distribute gives spare space to the last open one: two fixed views of 100 in 250 become 100
  // and 150.
  if (!anyWeight) {
    for (int32_t index = count - 1; index >= 0; --index) {
      if (IsFlexible(index)) {
        items[static_cast<size_t>(index)].weight = 1;
        break;
      }
    }
  }
  // The dividers are taken off first: three views in a length of 612 with dividers of 6 share 600.
  mSizes = Distribute(items, Length() - (count - 1) * mDividerWidth);
  PlaceViews(false);
  RebuildTrackers();
  BroadcastMessage(FourCharCode("pval"), nullptr);
}

// A collapsed view has size 0 but keeps its divider, which is what the user pulls to open it
// again. Sizes 100, 0 and 200 with dividers of 6 start at 0, 106 and 112. MoveDivider asks for
// showing and hiding because it can change which views are collapsed.
void NimUIPaneSplitView::PlaceViews(bool showAndHide) {
  int32_t position = 0;
  const int32_t across = Across();
  for (size_t index = 0; index < mViews.size(); ++index) {
    NimUIPaneContaining* view = mViews[index];
    const int32_t size = mSizes[index];
    if (showAndHide) {
      if (size == 0) {
        view->Hide();
      } else {
        view->Show();
      }
    }
    view->SetFrame(SideBySide() ? NimUIRect{0, position, across, position + size}
                                : NimUIRect{position, 0, position + size, across});
    position += size + mDividerWidth;
  }
}

// The near edge of the divider after the given view: sizes 100 and 200 put divider 1 at 6 + 300 =
// 306. An invalid index gives -1.
int32_t NimUIPaneSplitView::GetDividerPosition(int32_t divider) const {
  if (!IsValid(divider)) return -1;
  int32_t position = divider * mDividerWidth;
  for (int32_t index = 0; index <= divider; ++index) position += mSizes[static_cast<size_t>(index)];
  return position;
}

NimUIRect NimUIPaneSplitView::GetDividerRect(int32_t divider) const {
  const int32_t start = GetDividerPosition(divider);
  const int32_t end = start + mDividerWidth;
  return SideBySide() ? NimUIRect{0, start, Across(), end} : NimUIRect{start, 0, end, Across()};
}

// Finds the lowest and highest place the divider may take and limits the position to them. Each
// side is assumed pressed to its minimums. Two views with minimums 50 and 80 in a length of 406
// allow 50 to 406 - 80 - 6 = 320. An invalid divider gives -1.
int32_t NimUIPaneSplitView::ConstrainDividerPosition(int32_t divider, int32_t position) {
  const int32_t count = CountViews();
  if (divider < 0 || divider > count - 2) return -1;
  std::vector<int32_t> minimum(static_cast<size_t>(count), 0);
  const auto collapsible = [this](int32_t index) { return mCollapsible[static_cast<size_t>(index)]; };
  if (mSharedResizeMode == 0) {
    // Only the views up to the nearest flexible one on each side give way; the ones beyond it keep
    // their size.
    bool reached = false;
    for (int32_t index = divider; index >= 0; --index) {
      const auto at = static_cast<size_t>(index);
      if (reached) {
        minimum[at] = mSizes[at];
        continue;
      }
      // The view next to the divider counts as 0 when it can collapse, so the divider may be
      // pushed to its far edge; CollapseOrExpand then decides whether the view really closes.
      minimum[at] = mCollapsed[at] || (index == divider && collapsible(index)) ? 0 : MinimumOf(index);
      reached = IsFlexible(index);
    }
    reached = false;
    for (int32_t index = divider + 1; index < count; ++index) {
      const auto at = static_cast<size_t>(index);
      if (reached) {
        minimum[at] = mSizes[at];
        continue;
      }
      minimum[at] = mCollapsed[at] || (index == divider + 1 && collapsible(index)) ? 0 : MinimumOf(index);
      reached = IsFlexible(index);
    }
  } else {
    for (int32_t index = 0; index < count; ++index) {
      const bool neighbour = index == divider || index == divider + 1;
      minimum[static_cast<size_t>(index)] =
          mCollapsed[static_cast<size_t>(index)] || (neighbour && collapsible(index)) ? 0 : MinimumOf(index);
    }
  }
  int32_t lowest = divider * mDividerWidth;
  for (int32_t index = 0; index <= divider; ++index) lowest += minimum[static_cast<size_t>(index)];
  int32_t highest = Length();
  for (int32_t index = divider + 1; index < count; ++index)
    highest -= minimum[static_cast<size_t>(index)] + mDividerWidth;
  bool leftFlexible = false;
  for (int32_t index = 0; index <= divider; ++index) leftFlexible = leftFlexible || IsFlexible(index);
  bool rightFlexible = false;
  for (int32_t index = divider + 1; index < count; ++index) rightFlexible = rightFlexible || IsFlexible(index);
  // A side without a flexible view cannot absorb a change, so the divider stands still there
  // unless its neighbour can collapse, which leaves it a range as long as that view's minimum.
  if (!leftFlexible) highest = lowest + (collapsible(divider) ? MinimumOf(divider) : 0);
  if (!rightFlexible) lowest = highest - (collapsible(divider + 1) ? MinimumOf(divider + 1) : 0);
  if (lowest < highest) {
    if (position <= lowest) return lowest;
    if (position >= highest) return highest;
    return position;
  }
  // There is no room between the limits, as in a pane smaller than its minimums, so the divider is
  // held at the lower one.
  return lowest;
}

// Works from the remembered sizes and does not update them; the caller does that with
// RememberSizes once the move is final. With views of 200 and 200, moving the divider from 200 to
// 250 gives the left side 250 and the right side 150.
void NimUIPaneSplitView::MoveDivider(int32_t divider, int32_t position) {
  const int32_t count = CountViews();
  if (divider < 0 || divider > count - 2) return;
  const int32_t target = ConstrainDividerPosition(divider, position);
  const int32_t current = GetDividerPosition(divider);
  // Besides saving work, this ensures that target and current differ, from which CollapseOrExpand
  // reads the direction.
  if (target == current) return;
  std::vector<Item> items(static_cast<size_t>(count));
  for (int32_t index = 0; index < count; ++index) {
    const auto at = static_cast<size_t>(index);
    items[at] = mCollapsed[at] ? Item{0, 0, 0, true} : Item{MinimumOf(index), mRemembered[at], 0, false};
  }
  // The position less the dividers before it is the space for the views on the left. The right
  // side gets the rest of the total, so both sides together keep the length.
  int32_t leftSpace = target - divider * mDividerWidth;
  const int32_t views = Length() - (count - 1) * mDividerWidth;
  if (!CollapseOrExpand(divider, current, target, &items, &leftSpace)) return;

  // The nearest flexible view on each side takes the change.
  for (int32_t index = divider; index >= 0; --index) {
    if (IsFlexible(index)) {
      items[static_cast<size_t>(index)].weight = 1;
      break;
    }
  }
  for (int32_t index = divider + 1; index < count; ++index) {
    if (IsFlexible(index)) {
      items[static_cast<size_t>(index)].weight = 1;
      break;
    }
  }
  const std::vector<Item> left(items.begin(), items.begin() + divider + 1);
  const std::vector<Item> right(items.begin() + divider + 1, items.end());
  std::vector<int32_t> sizes = Distribute(left, leftSpace);
  const std::vector<int32_t> rightSizes = Distribute(right, views - leftSpace);
  sizes.insert(sizes.end(), rightSizes.begin(), rightSizes.end());
  // GetDividerRect reads mSizes, so the old places have to be refreshed before the new sizes are
  // assigned; the loop after PlaceViews refreshes the new ones.
  for (int32_t index = 0; index < count - 1; ++index) RefreshRect(GetDividerRect(index));
  mSizes = sizes;
  PlaceViews(true);
  for (int32_t index = 0; index < count - 1; ++index) RefreshRect(GetDividerRect(index));
  BroadcastMessage(FourCharCode("pval"), nullptr);
}

// Decides whether the move closes the view the divider moves towards or opens the one it moves
// away from. It then changes the collapsed flag, the view's item and the left space. False means
// the divider has not been pulled far enough, and MoveDivider leaves the sizes as they are.
bool NimUIPaneSplitView::CollapseOrExpand(int32_t divider, int32_t current, int32_t target, std::vector<Item>* items,
                                          int32_t* leftSpace) {
  const int32_t count = CountViews();
  const int32_t views = Length() - (count - 1) * mDividerWidth;
  // Towards view i (leftwards) the near side is views 0 to i and the near view i; the mirror
  // otherwise.
  const bool towardsLeft = target < current;
  const int32_t first = towardsLeft ? 0 : divider + 1;
  const int32_t last = towardsLeft ? divider : count - 1;
  const int32_t nearView = towardsLeft ? divider : divider + 1;
  const int32_t farView = towardsLeft ? divider + 1 : divider;
  const auto nearAt = static_cast<size_t>(nearView);
  const auto farAt = static_cast<size_t>(farView);
  const auto nearMinima = [&]() {
    int32_t sum = 0;
    for (int32_t index = first; index <= last; ++index) sum += (*items)[static_cast<size_t>(index)].minimum;
    return sum;
  };
  // Converts between the space of the near side and that of the left side. It is its own inverse:
  // with 400 in all and a move to the right, a left space of 250 is a near space of 150, and the
  // reverse.
  const auto toLeft = [&](int32_t nearSpace) { return towardsLeft ? nearSpace : views - nearSpace; };
  const int32_t nearSpace = toLeft(*leftSpace);

  // A view collapses once the divider has taken more than half of its minimum from it; the divider
  // then goes to its far edge and the other views of its side keep their sizes.
  if (nearSpace < nearMinima() && mCollapsible[nearAt] && !mCollapsed[nearAt]) {
    int32_t others = 0;
    for (int32_t index = first; index <= last; ++index) {
      if (index != nearView) others += mSizes[static_cast<size_t>(index)];
    }
    // With a minimum of 100 and no other views on the side, the divider stays put while 51 to 99
    // are left and the view closes at 50 or less.
    if (nearSpace - others > MinimumOf(nearView) / 2) return false;
    mCollapsed[nearAt] = true;
    (*items)[nearAt] = Item{0, 0, 0, true};
    *leftSpace = toLeft(others);
  }
  // A collapsed view on the far side opens to its minimum, taken from the near side, once the
  // divider has been pulled by half of that.
  if (mCollapsible[farAt] && mCollapsed[farAt]) {
    const int32_t opened = MinimumOf(farView);
    // Reckoned from the present position, not the target, so the divider jumps to just where the
    // opened view has its minimum. If the near side cannot spare that much, the view stays closed.
    const int32_t nearAfter = toLeft(current - divider * mDividerWidth) - opened;
    if (nearAfter >= nearMinima()) {
      // Half is rounded up: a minimum of 101 needs a pull of 51. The sizes do not change before
      // that, so the distance keeps growing from the same starting place during a drag.
      if (std::abs(target - current) < opened - opened / 2) return false;
      mCollapsed[farAt] = false;
      (*items)[farAt] = Item{opened, opened, 0, false};
      *leftSpace = toLeft(nearAfter);
    }
  }
  return true;
}

void NimUIPaneSplitView::SetDividerPosition(int32_t divider, int32_t position) {
  if (divider < 0 || divider > CountViews() - 2) return;
  MoveDivider(divider, position);
  RememberSizes();
  // Trackers hold the rectangle they were made with, so they must be made anew once a divider has
  // moved for good.
  RebuildTrackers();
}

// Puts the middle of the divider under the pointer: with a width of 6, a pointer at 203 means a
// position of 200.
int32_t NimUIPaneSplitView::PositionAt(const NimUIMouseRecord& mouse) const {
  return static_cast<int32_t>(SideBySide() ? mouse.h : mouse.v) - mDividerWidth / 2;
}

void NimUIPaneSplitView::RebuildTrackers() {
  mTrackers->Clear();
  const int32_t count = CountViews();
  if (count == 0) return;
  for (int32_t divider = 0; divider < count - 1; ++divider) {
    auto* tracker = new NimUIClickTrackDragObject(GetDividerRect(divider));
    tracker->SetParam(FourCharCode("Indx"), divider);
    // Fixes the starting sizes of the drag; the moves that follow are each worked out from them.
    tracker->dragBegan = [this](const NimUIMouseRecord&) {
      RememberSizes();
      return true;
    };
    tracker->dragMoved = [this, divider](const NimUIMouseRecord& mouse) {
      // Without live resizing nothing moves until the button is released, and dragEnded makes the
      // whole move at once.
      if (!mLiveResize) return true;
      // The trackers are not rebuilt here, because that would delete the one whose drag is
      // running.
      MoveDivider(divider, PositionAt(mouse));
      BroadcastMessage(FourCharCode("pvlu"), nullptr);
      return true;
    };
    tracker->dragEnded = [this, divider](const NimUIMouseRecord& mouse) {
      MoveDivider(divider, PositionAt(mouse));
      RememberSizes();
      // Deletes this tracker among the others; the group keeps it until this call returns.
      RebuildTrackers();
      BroadcastMessage(FourCharCode("pvlu"), nullptr);
      return true;
    };
    tracker->hover = [this](const NimUIMouseRecord& mouse) {
      SetCursorID(SideBySide() ? kLeftRightCursor : kUpDownCursor);
      UpdateCursor(mouse.modifiers);
      return true;
    };
    mTrackers->Add(tracker);
  }
  auto* whole = new NimUIClickTrackDragObject(SideBySide() ? NimUIRect{0, 0, Across(), Length()}
                                                           : NimUIRect{0, 0, Length(), Across()});
  whole->hover = [this](const NimUIMouseRecord& mouse) {
    SetCursorID(kArrowCursor);
    // The split view handles the mouse itself, so it has to find the pane under the pointer and
    // let that one choose its cursor. The search takes port coordinates, hence the conversion.
    NimUIPane* under = FindSubPaneAt(LocalToPort(NimUIPoint{mouse.v, mouse.h}));
    (under != nullptr ? under : this)->UpdateCursor(mouse.modifiers);
    return true;
  };
  mTrackers->Add(whole);
}

void NimUIPaneSplitView::MouseButton(const NimUIMouseRecord& mouse) { mTrackers->MouseButton(mouse); }

void NimUIPaneSplitView::MouseMove(const NimUIMouseRecord& mouse) { mTrackers->MouseMove(mouse); }

// Adds the views up along the split. A collapsed view adds nothing, but its divider is counted,
// and a fixed one adds its present size. Either pointer may be null.
void NimUIPaneSplitView::CalcMinimumSize(int32_t* width, int32_t* height) {
  int32_t along = 0;
  int32_t across = 0;
  for (int32_t index = 0; index < CountViews(); ++index) {
    const auto at = static_cast<size_t>(index);
    if (mCollapsed[at]) continue;
    if (mResizeKinds[at] == kFixed) {
      along += mSizes[at];
      continue;
    }
    int32_t minimumWidth = 0;
    int32_t minimumHeight = 0;
    mViews[at]->GetMinimumSize(&minimumWidth, &minimumHeight);
    along += SideBySide() ? minimumWidth : minimumHeight;
    across = std::max(across, SideBySide() ? minimumHeight : minimumWidth);
  }
  if (CountViews() > 1) along += (CountViews() - 1) * mDividerWidth;
  if (width != nullptr) *width = SideBySide() ? along : across;
  if (height != nullptr) *height = SideBySide() ? across : along;
}

void NimUIPaneSplitView::Draw(const NimUIRect& updateRect) {
  NimUIPaneContaining::Draw(updateRect);
  if (CountViews() < 2) return;
  NimUIDrawing drawing(this);
  drawing.Begin();
  for (int32_t divider = 0; divider < CountViews() - 1; ++divider) DrawDivider(&drawing, GetDividerRect(divider));
  drawing.End();
}

void NimUIPaneSplitView::DrawDivider(NimUIDrawing* drawing, const NimUIRect& rect) {
  NimUIDrawingImage* knob = NimUIResourceManager::Get()->GetImage("DividerKnob", "NimUI");
  if (knob == nullptr || drawing == nullptr) return;
  // Centres the knob: in a divider 6 wide and 300 high, a knob of 4 by 20 sits 1 from the left and
  // 140 from the top.
  const int32_t left = rect.left + (rect.Width() - knob->GetWidth()) / 2;
  const int32_t top = rect.top + (rect.Height() - knob->GetHeight()) / 2;
  drawing->DrawImageInRect(knob, NimUIRect{top, left, top + knob->GetHeight(), left + knob->GetWidth()});
}

void NimUIPaneSplitView::SaveState() {
  NimUIWindow* window = GetWindow();
  if (window == nullptr) return;
  NimSys::NoxPreferencesGroupRef prefs = window->GetPrefsGroup(false);
  if (!prefs) return;
  NimSys::NoxPreferencesGroupRef pane = prefs->GetOrCreateGroup(PaneGroupName(GetPaneID()));
  NimSys::NoxPreferencesGroupRef split = pane ? pane->GetOrCreateGroup("SplitView") : pane;
  if (!split) return;
  for (int32_t index = 0; index < CountViews(); ++index) {
    NimSys::NoxPreferencesGroupRef view = split->GetOrCreateGroup(ViewGroupName(index));
    if (!view) continue;
    // The key is Width for both orientations; for stacked views the value is a height.
    view->SetInteger("Width", mSizes[static_cast<size_t>(index)]);
    view->SetBool("Collapsed", mCollapsed[static_cast<size_t>(index)]);
  }
}

// The views must be inserted beforehand, as saved sizes are taken up only when their number equals
// that of the views. Nothing is placed here: the restored values show with the next DoLayout.
void NimUIPaneSplitView::RestoreState() {
  NimUIWindow* window = GetWindow();
  if (window == nullptr) return;
  NimSys::NoxPreferencesGroupRef prefs = window->GetPrefsGroup(true);
  NimSys::NoxPreferencesGroupRef pane = prefs ? prefs->GetGroup(PaneGroupName(GetPaneID())) : prefs;
  NimSys::NoxPreferencesGroupRef split = pane ? pane->GetGroup("SplitView") : pane;
  if (!split) return;
  // Sizes saved for another set of views are not used: the views keep the sizes they have.
  std::vector<int32_t> widths;
  std::vector<bool> collapsed;
  // No count is saved, so reading goes on until the first group that does not exist.
  for (int32_t index = 0;; ++index) {
    NimSys::NoxPreferencesGroupRef view = split->GetGroup(ViewGroupName(index));
    if (!view) break;
    if (index >= CountViews()) {
      RememberSizes();
      return;
    }
    widths.push_back(view->GetInteger("Width"));
    collapsed.push_back(view->GetBool("Collapsed"));
  }
  if (static_cast<int32_t>(widths.size()) < CountViews()) {
    RememberSizes();
    return;
  }
  // Both lists have one entry per view at this point, which keeps them in step with the other
  // lists.
  mRemembered = widths;
  mCollapsed = collapsed;
}
