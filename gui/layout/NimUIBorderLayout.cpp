/*
 * Lays out up to five child layouts as bands: top and bottom over the full inner width, left and
 * right between them, and the centre in what remains. Measuring reads the children's minimums once
 * and passes them to InnerHeightFor, which serves both the minimum size and the height for a given
 * width. SetGeometry asks the children again and cuts the bands off the rectangle in a fixed
 * order, each one moving the edge that the next starts from. The slots own their layouts.
 */
#include "gui/layout/NimUIBorderLayout.h"

#include <algorithm>

#include "gui/layout/NimUIPaneLayout.h"

NimUIBorderLayout::NimUIBorderLayout(int32_t margin, int32_t spacing) : NimUIContainingLayout(margin, spacing) {}

NimUIBorderLayout::~NimUIBorderLayout() = default;

void NimUIBorderLayout::Replace(std::unique_ptr<NimUILayout>& slot, NimUILayout* layout) {
  // Setting the layout a slot already holds must do nothing: reset would delete it and keep the
  // dead pointer. As each slot deletes what it holds, a layout may sit in one slot only; null
  // empties the slot.
  if (slot.get() == layout) return;
  slot.reset(layout);
}

void NimUIBorderLayout::SetTop(NimUILayout* layout) { Replace(mTop, layout); }
void NimUIBorderLayout::SetBottom(NimUILayout* layout) { Replace(mBottom, layout); }
void NimUIBorderLayout::SetLeft(NimUILayout* layout) { Replace(mLeft, layout); }
void NimUIBorderLayout::SetRight(NimUILayout* layout) { Replace(mRight, layout); }
void NimUIBorderLayout::SetCenter(NimUILayout* layout) { Replace(mCenter, layout); }

void NimUIBorderLayout::SetTopPane(NimUIPane* pane, int32_t horizontalAlignment, int32_t verticalAlignment) {
  // The pane is wrapped in a new layout that the slot owns, so calling this again deletes the
  // former wrapper. The other pane setters work the same way.
  SetTop(new NimUIPaneLayout(pane, horizontalAlignment, verticalAlignment));
}
void NimUIBorderLayout::SetBottomPane(NimUIPane* pane, int32_t horizontalAlignment, int32_t verticalAlignment) {
  SetBottom(new NimUIPaneLayout(pane, horizontalAlignment, verticalAlignment));
}
void NimUIBorderLayout::SetLeftPane(NimUIPane* pane, int32_t horizontalAlignment, int32_t verticalAlignment) {
  SetLeft(new NimUIPaneLayout(pane, horizontalAlignment, verticalAlignment));
}
void NimUIBorderLayout::SetRightPane(NimUIPane* pane, int32_t horizontalAlignment, int32_t verticalAlignment) {
  SetRight(new NimUIPaneLayout(pane, horizontalAlignment, verticalAlignment));
}
void NimUIBorderLayout::SetCenterPane(NimUIPane* pane, int32_t horizontalAlignment, int32_t verticalAlignment) {
  SetCenter(new NimUIPaneLayout(pane, horizontalAlignment, verticalAlignment));
}

namespace {
// An empty slot measures 0 x 0, and the callers take a zero size as a band that needs no spacing.
void MinimumOf(NimUILayout* item, int32_t* width, int32_t* height) {
  *width = 0;
  *height = 0;
  if (item != nullptr) item->GetMinimumSize(width, height);
}

// The height an item asks for at a width: its height for that width where it has one.
int32_t HeightAt(NimUILayout* item, int32_t minimumHeight, int32_t width) {
  if (item == nullptr || !item->HasHeightForWidth()) return minimumHeight;
  return NimUILayout::HeightForWidthOf(item, width);
}
}  // namespace

NimUIBorderLayout::Minimums NimUIBorderLayout::ReadMinimums() const {
  Minimums m{};
  MinimumOf(mLeft.get(), &m.leftWidth, &m.leftHeight);
  MinimumOf(mRight.get(), &m.rightWidth, &m.rightHeight);
  MinimumOf(mTop.get(), &m.topWidth, &m.topHeight);
  MinimumOf(mBottom.get(), &m.bottomWidth, &m.bottomHeight);
  MinimumOf(mCenter.get(), &m.centerWidth, &m.centerHeight);
  return m;
}

// Top and bottom are measured at the full inner width, the centre at what the sides leave. With an
// inner width of 100, spacing 5, a left band of 20 and no right one, the centre is measured at 100
// - 25 = 75.
int32_t NimUIBorderLayout::InnerHeightFor(const Minimums& m, int32_t innerWidth) {
  const int32_t spacing = GetSpacing();
  const int32_t topHeight = HeightAt(mTop.get(), m.topHeight, innerWidth);
  const int32_t bottomHeight = HeightAt(mBottom.get(), m.bottomHeight, innerWidth);
  int32_t centerWidth = innerWidth;
  if (m.leftWidth != 0) centerWidth -= m.leftWidth + spacing;
  if (m.rightWidth != 0) centerWidth -= m.rightWidth + spacing;
  const int32_t centerHeight = HeightAt(mCenter.get(), m.centerHeight, centerWidth);

  const int32_t middle = std::max({m.leftHeight, m.rightHeight, centerHeight});
  int32_t height = topHeight;
  // Spacing is added just between parts that have a height. Top 10, no middle, bottom 8 and
  // spacing 5 give 23; a bottom of 8 alone gives 8.
  if (topHeight != 0 && middle != 0) height += spacing;
  height += middle;
  if (height != 0 && bottomHeight != 0) height += spacing;
  return height + bottomHeight;
}

void NimUIBorderLayout::GetMinimumSize(int32_t* width, int32_t* height) {
  const Minimums m = ReadMinimums();
  const int32_t spacing = GetSpacing();
  // The middle row is summed like the heights: left 20, centre 50, right 30 and spacing 5 give
  // 110, and without a centre 55. A wider top or bottom wins over it.
  int32_t middle = m.leftWidth;
  if (m.leftWidth != 0 && m.centerWidth != 0) middle += spacing;
  middle += m.centerWidth;
  if (middle != 0 && m.rightWidth != 0) middle += spacing;
  middle += m.rightWidth;
  const int32_t inner = std::max({middle, m.bottomWidth, m.topWidth});
  if (width != nullptr) *width = inner + 2 * GetMargin();
  // The height is measured at the minimum width, so the two results belong together; a wider
  // layout may need less.
  if (height != nullptr) *height = InnerHeightFor(m, inner) + 2 * GetMargin();
}

bool NimUIBorderLayout::HasHeightForWidth() {
  // Left and right are not asked, because they get their minimum width whatever the total is.
  for (NimUILayout* item : {mTop.get(), mBottom.get(), mCenter.get()}) {
    if (item != nullptr && item->HasHeightForWidth()) return true;
  }
  return false;
}

int32_t NimUIBorderLayout::HeightForWidth(int32_t width) {
  if (!HasHeightForWidth()) return -1;
  // A width smaller than both margins is measured as an inner width of 0. The margins are taken
  // off the width first and added to the height afterwards.
  return InnerHeightFor(ReadMinimums(), std::max(0, width - 2 * GetMargin())) + 2 * GetMargin();
}

void NimUIBorderLayout::SetGeometry(int32_t x, int32_t y, int32_t width, int32_t height) {
  const int32_t margin = GetMargin();
  const int32_t spacing = GetSpacing();
  const int32_t innerLeft = x + margin;
  const int32_t innerTop = y + margin;
  const int32_t innerRight = x + width - margin;
  const int32_t innerBottom = y + height - margin;
  int32_t top = innerTop;
  int32_t bottom = innerBottom;
  int32_t left = innerLeft;
  int32_t right = innerRight;

  if (mTop != nullptr) {
    int32_t w = 0;
    int32_t h = 0;
    mTop->GetMinimumSize(&w, &h);
    h = HeightAt(mTop.get(), h, innerRight - innerLeft);
    // A top band higher than the room is cut at the inner bottom edge. With height 100, margin 10,
    // spacing 5 and a top of 20 the band is 10 to 30 and the next starts at 35; a bottom of 15
    // then takes 75 to 90 and leaves 35 to 70 for the rest.
    const int32_t bandBottom = std::min(top + h, innerBottom);
    PlaceItem(mTop.get(), innerLeft, top, innerRight, bandBottom);
    top = bandBottom + spacing;
  }
  if (mBottom != nullptr) {
    int32_t w = 0;
    int32_t h = 0;
    mBottom->GetMinimumSize(&w, &h);
    h = HeightAt(mBottom.get(), h, innerRight - innerLeft);
    // The bottom band grows upwards but not past the place where the top band and its spacing end,
    // so the top has the first claim on the height.
    const int32_t bandTop = std::max(bottom - h, top);
    PlaceItem(mBottom.get(), innerLeft, bandTop, innerRight, bottom);
    bottom = bandTop - spacing;
  }
  if (mLeft != nullptr) {
    int32_t w = 0;
    int32_t h = 0;
    mLeft->GetMinimumSize(&w, &h);
    // A side band takes its minimum width and the full height between top and bottom; its own
    // minimum height is not used here. The left one comes first, so the right gives way when the
    // width runs short.
    const int32_t bandRight = std::min(left + w, innerRight);
    PlaceItem(mLeft.get(), left, top, bandRight, bottom);
    left = bandRight + spacing;
  }
  if (mRight != nullptr) {
    int32_t w = 0;
    int32_t h = 0;
    mRight->GetMinimumSize(&w, &h);
    const int32_t bandLeft = std::max(right - w, left);
    PlaceItem(mRight.get(), bandLeft, top, right, bottom);
    right = bandLeft - spacing;
  }
  // The centre's minimum is not asked for: it gets the rest, and an empty slot around it leaves
  // its room and spacing to the centre.
  if (mCenter != nullptr) PlaceItem(mCenter.get(), left, top, right, bottom);
}
