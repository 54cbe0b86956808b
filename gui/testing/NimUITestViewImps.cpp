/*
 * Keeps the header's items and selection in memory and plays the user's clicks and divider drags
 * on them. Sort flips and drags change a copy of the item, store it through SetItem and only then
 * notify, so a handler already reads the new state. The program's access to an item goes through
 * an index check, while the user's actions return false for an item that is not there.
 */
#include "gui/testing/NimUITestViewImps.h"

#include "gui/model/NimUIIndexError.h"
#include "gui/view/NimUIPaneListHeader.h"

bool NimUITestListHeaderImp::Create(NimUIPane* superPane, const NimUIRect&) {
  mCreatedIn = superPane;
  return superPane != nullptr;
}

void NimUITestListHeaderImp::RemoveAllItems() {
  mItems.clear();
  mSelected = -1;
}

void NimUITestListHeaderImp::InsertItem(int32_t index, const NimUIListHeaderItem& item) {
  // An index equal to the count is allowed and appends.
  if (index < 0 || index > CountItems()) NimUIThrowIndexError();
  mItems.insert(mItems.begin() + index, item);
  // Keeps the same item selected: with item 1 selected, an insertion at 0 or 1 makes it 2.
  if (mSelected != -1 && mSelected >= index) ++mSelected;
}

void NimUITestListHeaderImp::RemoveItem(int32_t index) {
  NimUICheckIndex(index, mItems.size());
  mItems.erase(mItems.begin() + index);
  if (mSelected != -1 && mSelected >= index) --mSelected;
}

void NimUITestListHeaderImp::SetItem(int32_t index, const NimUIListHeaderItem& item) {
  NimUICheckIndex(index, mItems.size());
  mItems[static_cast<size_t>(index)] = item;
  // Counts the user's sort flips and divider drags too, since both store through here.
  ++mSetItemCount;
  GetPane()->Refresh();
}

NimUIListHeaderItem NimUITestListHeaderImp::GetItem(int32_t index) const {
  NimUICheckIndex(index, mItems.size());
  return mItems[static_cast<size_t>(index)];
}

int32_t NimUITestListHeaderImp::GetItemPreferredWidth(int32_t index) const {
  // The stored width plays no part: a four-character title needs four times kCharWidth plus 11.
  return static_cast<int32_t>(GetItem(index).title.size()) * kCharWidth + 11;
}

void NimUITestListHeaderImp::GetBestRect(NimUIRect* rect) const {
  int32_t width = 0;
  for (int32_t index = 0; index < CountItems(); ++index) width += GetItemPreferredWidth(index);
  *rect = NimUIRect{0, 0, kHeight, width};
}

bool NimUITestListHeaderImp::UserClickItem(int32_t index) {
  if (!HasItem(index) || !mItems[static_cast<size_t>(index)].sortable) return false;
  if (index == mSelected) {
    NimUIListHeaderItem item = GetItem(index);
    if (item.sortDirection == NimUIListHeaderItem::kSortNormal) {
      item.sortDirection = NimUIListHeaderItem::kSortInverted;
    } else if (item.sortDirection == NimUIListHeaderItem::kSortInverted) {
      item.sortDirection = NimUIListHeaderItem::kSortNormal;
    }
    // A direction that is neither normal nor inverted is stored unchanged, yet the toggle is still
    // reported.
    SetItem(index, item);
    SortDirectionToggled(index);
  } else {
    mSelected = index;
    ItemSelected(index);
  }
  return true;
}

bool NimUITestListHeaderImp::UserDragDivider(int32_t index, int32_t width) {
  auto* header = dynamic_cast<NimUIPaneListHeader*>(GetPane());
  if (!HasItem(index) || header == nullptr || header->GetSizingMode() != NimUIPaneListHeader::kSizingByUser) {
    return false;
  }
  NimUIListHeaderItem item = GetItem(index);
  // With a minimum of 40, a drag to 25 ends at 40.
  item.width = width < item.minimumWidth ? item.minimumWidth : width;
  SetItem(index, item);
  ItemResized(index);
  return true;
}

int32_t NimUITestListHeaderImp::GetDividerCursor() const {
  auto* header = dynamic_cast<NimUIPaneListHeader*>(GetPane());
  return header != nullptr && header->GetSizingMode() == NimUIPaneListHeader::kSizingByWeight ? kArrowCursor
                                                                                              : kResizeCursor;
}
