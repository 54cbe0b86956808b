/*
 * Keeps the columns of a list header in three numberings: the logical index into mColumns, the
 * visual position in mVisualOrder, and the item index in the platform control, which holds the
 * visible columns alone. Setters change the column, copy the change into the control's item, and
 * where views depend on it broadcast a ListHeaderParameter kind. Current widths, the sort column
 * and its direction live in the control and are read back from there. When columns are sized by
 * weight, DoLayout spreads the frame's width over the visible ones after a change. The state can
 * be saved to and restored from preferences.
 */
#include "gui/view/NimUIPaneListHeader.h"

#include <algorithm>
#include <stdexcept>

#include "gui/core/NimUIDescription.h"
#include "gui/layout/NimUILayout.h"
#include "gui/model/NimUIIndexError.h"
#include "gui/pane/NimUIPaneImp.h"
#include "gui/view/ListHeaderParameter.h"
#include "gui/view/NimUIPaneListHeaderImp.h"
#include "gui/view/NimUIViewImpFactory.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/core/NimSysConvert.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
constexpr int32_t kDescribedColumnWidth = 100;
// These names are keys of saved states; with others, states saved earlier would no longer be
// found.
const char* const kHeaderGroup = "Header";
const char* const kColumnGroupPrefix = "Column Visual Index=";

// Narrows the general imp to the header's own type; a null imp fails the cast as well and throws.
NimUIPaneListHeaderImp* AsHeaderImp(NimUIPaneImp* imp) {
  auto* header = dynamic_cast<NimUIPaneListHeaderImp*>(imp);
  if (header == nullptr) throw std::logic_error("NimUIPaneListHeader: the back end's imp is not a list header");
  return header;
}

// Tries three forms of title in turn: a string ID looked up through the window, narrow text, then
// UTF-16 text. The first property present decides, even if it yields an empty title.
std::u16string DescribedTitle(const NimUIDescriptionEntry* column, NimUIWindow* window) {
  intptr_t value = 0;
  if (NimUIDescription::FindProperty(0, FourCharCode("name"), &value, column)) {
    return window != nullptr ? window->GetStringByID(static_cast<uint32_t>(value)) : std::u16string();
  }
  if (NimUIDescription::FindProperty(0, FourCharCode("nams"), &value, column)) {
    // Here the property's value is itself the address of the text, not an ID.
    const char* text = reinterpret_cast<const char*>(value);
    return text != nullptr ? NimSys::NarrowToWString(std::string(text)) : std::u16string();
  }
  if (NimUIDescription::FindProperty(0, FourCharCode("namu"), &value, column)) {
    const char16_t* text = reinterpret_cast<const char16_t*>(value);
    return text != nullptr ? std::u16string(text) : std::u16string();
  }
  return std::u16string();
}
}  // namespace

// The factory makes the imp for the base class; mHeaderImp is the same object under its header
// type, so the columns described can be inserted right after the construction is completed.
NimUIPaneListHeader::NimUIPaneListHeader(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description)
    : NimUIPane(superPane, id, description, NimUIViewImpFactory::Get()->CreateListHeaderImp(this)),
      mSizingMode(kSizingByUser),
      mTotalWeight(0),
      mHeaderImp(AsHeaderImp(GetImp())) {
  mHeaderImp->Create(superPane, GetImpRect());
  CompleteConstruction();
  EnableMouseInput(true);

  intptr_t value = 0;
  // The column list is looked up under 0 for a pane with an assigned ID, otherwise under the
  // pane's ID.
  const uint32_t owner = HasAssignedID() ? 0 : GetPaneID();
  if (!NimUIDescription::FindProperty(owner, FourCharCode("hnfo"), &value, description) || value == 0) return;
  const auto* list = reinterpret_cast<const NimUIDescriptionEntry*>(value);
  // Stops at the first missing number, so the described columns must count up from 0 without gaps:
  // of 0, 1 and 3, the last is not made.
  for (int32_t column = 0;; ++column) {
    intptr_t columnValue = 0;
    if (!NimUIDescription::FindProperty(static_cast<uint32_t>(column), FourCharCode("cnfo"), &columnValue, list)) {
      break;
    }
    const auto* columnDescription = reinterpret_cast<const NimUIDescriptionEntry*>(columnValue);
    InsertColumn(column, DescribedTitle(columnDescription, GetWindow()), kDescribedColumnWidth);
  }
}

uint32_t NimUIPaneListHeader::GetPaneKind() const { return FourCharCode("lhea"); }

void NimUIPaneListHeader::Broadcast(int32_t kind) {
  // Both objects live on the stack, so a listener may use the parameter only during the call.
  ListHeaderParameter change(kind);
  ListHeaderBroadcastParameter parameter(&change);
  BroadcastMessage(ListHeaderParameter::kMessage, &parameter);
}

// Columns.
int32_t NimUIPaneListHeader::InsertColumn(int32_t logical, const std::u16string& title, int32_t width) {
  // An index outside is moved to the nearest end: with 3 columns, 9 becomes 3 and -2 becomes 0.
  const int32_t index = std::max(0, std::min(logical, GetColumnCount()));
  mColumns.insert(mColumns.begin() + index, NimUIListHeaderColumn(title));
  // Columns at or after the new one move up by a logical index, so their entries must follow.
  // Inserting logical 1 into the order 2, 0, 1 gives 3, 0, 2, and the new column then goes last:
  // 3, 0, 2, 1.
  for (int32_t& entry : mVisualOrder) {
    if (entry >= index) ++entry;
  }
  mVisualOrder.push_back(index);
  // The new column counts with a weight of 1; SetColumnWeight keeps the total in step later.
  mTotalWeight += 1;
  NimUIListHeaderItem item;
  item.title = title;
  item.width = width;
  item.minimumWidth = NimUIListHeaderColumn::kDefaultWidth;
  item.sortable = true;
  item.sortDirection = NimUIListHeaderItem::kSortNormal;
  // GetVisualIndex works from mColumns and mVisualOrder, so both had to be updated before this.
  mHeaderImp->InsertItem(GetVisualIndex(index), item);
  // The first column of a header becomes its sort column.
  if (GetColumnCount() == 1 && GetSelectedColumn() != 0 && mColumns[0].sortable) {
    mHeaderImp->SetSelectedItem(0);
    Broadcast(ListHeaderParameter::kSortColumnChanged);
  }
  DoLayout();
  return index;
}

// Broadcasts nothing, so the caller has to bring its views up to date, as the frame's
// SetColumnCount does with its update bracket.
void NimUIPaneListHeader::Clear() {
  mColumns.clear();
  mVisualOrder.clear();
  mTotalWeight = 0;
  mHeaderImp->RemoveAllItems();
}

// Hidden columns keep their visual position, so the result may be hidden. A position outside gives
// -1, which callers must check.
int32_t NimUIPaneListHeader::GetLogicalIndex(int32_t visualPosition) const {
  if (visualPosition < 0 || visualPosition >= static_cast<int32_t>(mVisualOrder.size())) return -1;
  return mVisualOrder[static_cast<size_t>(visualPosition)];
}

int32_t NimUIPaneListHeader::GetVisualPosition(int32_t logical) const {
  const auto found = std::find(mVisualOrder.begin(), mVisualOrder.end(), logical);
  return found == mVisualOrder.end() ? -1 : static_cast<int32_t>(found - mVisualOrder.begin());
}

// Turns a logical index into the control's item index by counting the visible columns in front of
// it. With the order 2, 0, 1 and column 0 hidden, column 1 has position 2 but item index 1. Hidden
// and invalid columns give -1.
int32_t NimUIPaneListHeader::GetVisualIndex(int32_t logical) const {
  if (!IsValid(logical) || !mColumns[static_cast<size_t>(logical)].visible) return -1;
  int32_t item = 0;
  for (int32_t entry : mVisualOrder) {
    if (entry == logical) return item;
    if (IsColumnVisible(entry)) ++item;
  }
  return -1;
}

// The inverse of GetVisualIndex. An item of -1, the control's value for no selection, comes back
// as -1.
int32_t NimUIPaneListHeader::GetLogicalIndexOfItem(int32_t item) const {
  if (item < 0) return -1;
  int32_t before = 0;
  for (int32_t entry : mVisualOrder) {
    if (!IsColumnVisible(entry)) continue;
    if (before == item) return entry;
    ++before;
  }
  return -1;
}

std::u16string NimUIPaneListHeader::GetColumnTitle(int32_t logical) const {
  return IsValid(logical) ? mColumns[static_cast<size_t>(logical)].title : std::u16string();
}

bool NimUIPaneListHeader::IsColumnVisible(int32_t logical) const {
  return IsValid(logical) && mColumns[static_cast<size_t>(logical)].visible;
}

bool NimUIPaneListHeader::IsColumnSortable(int32_t logical) const {
  return IsValid(logical) && mColumns[static_cast<size_t>(logical)].sortable;
}

// For an index outside, this and the next two getters answer with the default width and do not
// throw.
int32_t NimUIPaneListHeader::GetColumnNominalWidth(int32_t logical) const {
  return IsValid(logical) ? mColumns[static_cast<size_t>(logical)].nominalWidth : NimUIListHeaderColumn::kDefaultWidth;
}

int32_t NimUIPaneListHeader::GetColumnContentWidth(int32_t logical) const {
  return IsValid(logical) ? mColumns[static_cast<size_t>(logical)].contentWidth : NimUIListHeaderColumn::kDefaultWidth;
}

int32_t NimUIPaneListHeader::GetColumnMinimumWidth(int32_t logical) const {
  return IsValid(logical) ? mColumns[static_cast<size_t>(logical)].GetMinimumWidth()
                          : NimUIListHeaderColumn::kDefaultWidth;
}

int32_t NimUIPaneListHeader::GetColumnWeight(int32_t logical) const {
  return IsValid(logical) ? mColumns[static_cast<size_t>(logical)].weight : 0;
}

int32_t NimUIPaneListHeader::GetColumnWidth(int32_t logical) const {
  if (!IsValid(logical)) return 0;
  const int32_t item = GetVisualIndex(logical);
  // A hidden column has no item and so no current width; its minimum stands in.
  if (item < 0) return mColumns[static_cast<size_t>(logical)].GetMinimumWidth();
  return mHeaderImp->GetItem(item).width;
}

int32_t NimUIPaneListHeader::GetPreferredColumnWidth(int32_t logical) const {
  const int32_t item = GetVisualIndex(logical);
  return item < 0 ? 0 : mHeaderImp->GetItemPreferredWidth(item);
}

int32_t NimUIPaneListHeader::GetVisibleColumnsWidth() const {
  int32_t total = 0;
  for (int32_t column = 0; column < GetColumnCount(); ++column) {
    // The check is needed because GetColumnWidth gives a hidden column its minimum width rather
    // than 0.
    if (IsColumnVisible(column)) total += GetColumnWidth(column);
  }
  return total;
}

void NimUIPaneListHeader::SetColumnTitle(int32_t logical, const std::u16string& title) {
  if (!IsValid(logical) || mColumns[static_cast<size_t>(logical)].title == title) return;
  mColumns[static_cast<size_t>(logical)].title = title;
  const int32_t index = GetVisualIndex(logical);
  // A hidden column just stores the title; SetColumnVisible hands it to the control when the
  // column is shown.
  if (index < 0) return;
  // The item is read, changed and written back whole, so that its width and sort direction stay as
  // they are.
  NimUIListHeaderItem item = mHeaderImp->GetItem(index);
  item.title = title;
  mHeaderImp->SetItem(index, item);
}

void NimUIPaneListHeader::SetColumnWidth(int32_t logical, int32_t width) {
  // With sizing by weight DoLayout decides the widths, so a width from outside is ignored.
  if (!IsValid(logical) || mSizingMode == kSizingByWeight) return;
  const int32_t index = GetVisualIndex(logical);
  // The width of a hidden column is dropped, not kept for later.
  if (index < 0) return;
  NimUIListHeaderItem item = mHeaderImp->GetItem(index);
  item.width = std::max(width, mColumns[static_cast<size_t>(logical)].GetMinimumWidth());
  mHeaderImp->SetItem(index, item);
  Broadcast(ListHeaderParameter::kColumnsChanged);
  DoLayout();
}

// Carries a new minimum into the control's item. The width grows if it has to but does not shrink:
// 80 becomes 120 under a minimum of 120, and stays 80 under a minimum of 50. A hidden column picks
// up its minimum when it is shown.
void NimUIPaneListHeader::MinimumWidthChanged(int32_t logical) {
  const int32_t index = GetVisualIndex(logical);
  if (index < 0) return;
  const int32_t minimum = mColumns[static_cast<size_t>(logical)].GetMinimumWidth();
  NimUIListHeaderItem item = mHeaderImp->GetItem(index);
  item.minimumWidth = minimum;
  item.width = std::max(item.width, minimum);
  mHeaderImp->SetItem(index, item);
  Broadcast(ListHeaderParameter::kColumnsChanged);
  DoLayout();
}

void NimUIPaneListHeader::SetColumnContentWidth(int32_t logical, int32_t width) {
  if (logical < 0 || logical >= static_cast<int32_t>(mVisualOrder.size()) || !IsValid(logical)) return;
  NimUIListHeaderColumn& column = mColumns[static_cast<size_t>(logical)];
  // The frame reports content widths at each measuring; without this check every one of them would
  // broadcast and lay out again.
  if (column.contentWidth == width) return;
  // Stored first, because MinimumWidthChanged reads the column's minimum afresh.
  column.contentWidth = width;
  MinimumWidthChanged(logical);
}

void NimUIPaneListHeader::SetColumnNominalWidth(int32_t logical, int32_t width) {
  if (logical < 0 || logical >= static_cast<int32_t>(mVisualOrder.size()) || !IsValid(logical)) return;
  NimUIListHeaderColumn& column = mColumns[static_cast<size_t>(logical)];
  if (column.nominalWidth == width) return;
  column.nominalWidth = width;
  MinimumWidthChanged(logical);
}

void NimUIPaneListHeader::SetColumnWeight(int32_t logical, int32_t weight) {
  // Unlike the other setters, which ignore a bad index, this one throws.
  NimUICheckIndex(logical, mColumns.size());
  NimUIListHeaderColumn& column = mColumns[static_cast<size_t>(logical)];
  if (column.weight == weight) return;
  // Adjusts the total by the difference: raising a weight from 1 to 3 adds 2.
  mTotalWeight += weight - column.weight;
  column.weight = weight;
  DoLayout();
}

void NimUIPaneListHeader::SetColumnVisible(int32_t logical, bool visible) {
  if (!IsValid(logical) || mColumns[static_cast<size_t>(logical)].visible == visible) return;
  NimUIListHeaderColumn& column = mColumns[static_cast<size_t>(logical)];
  // A hidden column cannot stay the sort column. The sort passes to the first other column in
  // visual order that is visible and sortable, or to none, and this happens while the control's
  // item indexes still fit.
  if (GetSelectedColumn() == logical) {
    int32_t successor = -1;
    for (int32_t entry : mVisualOrder) {
      if (entry != logical && IsColumnVisible(entry) && IsColumnSortable(entry)) {
        successor = entry;
        break;
      }
    }
    SetSelectedColumn(successor);
  }
  if (visible) {
    NimUIListHeaderItem item;
    item.title = column.title;
    // Read while the column still counts as hidden, so it yields the minimum width; the width from
    // before the hiding is not brought back.
    item.width = GetColumnWidth(logical);
    item.minimumWidth = column.GetMinimumWidth();
    item.sortable = column.sortable;
    item.sortDirection = NimUIListHeaderItem::kSortNormal;
    // Must be set before InsertItem, since GetVisualIndex gives -1 for a hidden column.
    column.visible = true;
    mHeaderImp->InsertItem(GetVisualIndex(logical), item);
  } else {
    // The other way round here: the index has to be taken while the column still counts as
    // visible.
    mHeaderImp->RemoveItem(GetVisualIndex(logical));
    column.visible = false;
  }
  Broadcast(ListHeaderParameter::kColumnsChanged);
  DoLayout();
}

// The insertion point names a gap between columns, from 0 to the column count, in the order before
// the move. Moving column 1 of 0, 1, 2, 3 to point 3 gives 0, 2, 1, 3.
void NimUIPaneListHeader::MoveColumn(int32_t logical, int32_t insertionPoint) {
  const int32_t length = static_cast<int32_t>(mVisualOrder.size());
  if (logical < 0 || logical >= length || insertionPoint < 0 || insertionPoint > length) return;
  const int32_t current = GetVisualPosition(logical);
  if (current < 0 || insertionPoint == current) return;
  // Taking the column out shifts the later gaps down by one, so point 3 becomes target 2 for a
  // column that stood at 1.
  const int32_t target = insertionPoint > current ? insertionPoint - 1 : insertionPoint;
  // Inserting just after itself leaves the column where it is.
  if (target == current) return;

  // The item index depends on the visual order, so the item is fetched and removed before the
  // order changes. A hidden column has no item and moves in mVisualOrder alone.
  const int32_t itemIndex = GetVisualIndex(logical);
  NimUIListHeaderItem item;
  bool wasSelected = false;
  if (itemIndex >= 0) {
    item = mHeaderImp->GetItem(itemIndex);
    wasSelected = mHeaderImp->GetSelectedItem() == itemIndex;
    mHeaderImp->RemoveItem(itemIndex);
  }
  mVisualOrder.erase(mVisualOrder.begin() + current);
  mVisualOrder.insert(mVisualOrder.begin() + target, logical);
  if (itemIndex >= 0) {
    const int32_t newIndex = GetVisualIndex(logical);
    mHeaderImp->InsertItem(newIndex, item);
    // Selected again directly on the control, without a broadcast, because the same column remains
    // the sort column.
    if (wasSelected) mHeaderImp->SetSelectedItem(newIndex);
  }
}

// Sort column and direction.
int32_t NimUIPaneListHeader::GetSelectedColumn() const { return GetLogicalIndexOfItem(mHeaderImp->GetSelectedItem()); }

void NimUIPaneListHeader::SetSelectedColumn(int32_t logical) {
  if (logical == GetSelectedColumn()) return;
  // -1 means no sort column and is allowed; a column that is not sortable, or an index outside,
  // changes nothing.
  if (logical == -1) {
    mHeaderImp->SetSelectedItem(-1);
  } else {
    if (!IsColumnSortable(logical)) return;
    mHeaderImp->SetSelectedItem(GetVisualIndex(logical));
  }
  Broadcast(ListHeaderParameter::kSortColumnChanged);
}

int32_t NimUIPaneListHeader::GetSortDirection() const {
  const int32_t selected = GetSelectedColumn();
  // Without a sort column, column 0 stands in. SetSortDirection makes the same choice, so what it
  // sets is what is read here.
  const int32_t index = GetVisualIndex(selected >= 0 ? selected : 0);
  if (index < 0) return NimUIListHeaderItem::kSortNormal;
  return mHeaderImp->GetItem(index).sortDirection;
}

bool NimUIPaneListHeader::IsSortInverted() const { return GetSortDirection() == NimUIListHeaderItem::kSortInverted; }

void NimUIPaneListHeader::SetSortDirection(int32_t direction) {
  const int32_t selected = GetSelectedColumn();
  const int32_t index = GetVisualIndex(selected >= 0 ? selected : 0);
  if (index < 0) return;
  NimUIListHeaderItem item = mHeaderImp->GetItem(index);
  // An unchanged direction would only make the views sort again.
  if (item.sortDirection == direction) return;
  item.sortDirection = direction;
  mHeaderImp->SetItem(index, item);
  Broadcast(ListHeaderParameter::kSortDirectionChanged);
}

// The platform control's reports.
void NimUIPaneListHeader::ColumnClicked(int32_t item) {
  // An item that matches no visible column is ignored. Otherwise the report is simply passed on,
  // and listeners ask for the sort column, which is read from the control.
  if (GetLogicalIndexOfItem(item) < 0) return;
  Broadcast(ListHeaderParameter::kSortColumnChanged);
}

void NimUIPaneListHeader::SortDirectionChanged(int32_t item) {
  if (GetLogicalIndexOfItem(item) < 0) return;
  Broadcast(ListHeaderParameter::kSortDirectionChanged);
}

void NimUIPaneListHeader::ColumnsChanged(int32_t item) {
  if (GetLogicalIndexOfItem(item) < 0) return;
  Refresh();
  // Nothing is copied into mColumns, because the widths are read from the control's items.
  Broadcast(ListHeaderParameter::kColumnsChanged);
}

// Pane overrides.
void NimUIPaneListHeader::CalcMinimumSize(int32_t* width, int32_t* height) {
  // The base class supplies just the height; the width is the sum of the visible columns'
  // minimums.
  NimUIPane::CalcMinimumSize(nullptr, height);
  if (width == nullptr) return;
  int32_t sum = 0;
  for (const NimUIListHeaderColumn& column : mColumns) {
    if (column.visible) sum += column.GetMinimumWidth();
  }
  *width = sum;
}

void NimUIPaneListHeader::DoLayout() {
  if (mSizingMode != kSizingByWeight) return;
  std::vector<int32_t> minimums;
  std::vector<int32_t> starts;
  std::vector<int32_t> weights;
  // Collected in visual order without the hidden columns, so that an index into the result is also
  // the control's item index.
  for (int32_t entry : mVisualOrder) {
    if (!IsColumnVisible(entry)) continue;
    const NimUIListHeaderColumn& column = mColumns[static_cast<size_t>(entry)];
    minimums.push_back(column.GetMinimumWidth());
    // Every column starts from its minimum width; the free width is then shared by weight.
    starts.push_back(1);
    weights.push_back(column.weight);
  }
  const std::vector<int32_t> widths =
      NimUILayout::DistributeByWeights(minimums, starts, weights, GetFrame().right - GetFrame().left);
  for (size_t index = 0; index < widths.size(); ++index) {
    NimUIListHeaderItem item = mHeaderImp->GetItem(static_cast<int32_t>(index));
    item.width = widths[index];
    mHeaderImp->SetItem(static_cast<int32_t>(index), item);
  }
  // Sent after each layout by weight, even if no width changed; the frame brackets its own calls
  // into the header for that reason.
  Broadcast(ListHeaderParameter::kColumnsChanged);
}

void NimUIPaneListHeader::MouseButton(const NimUIMouseRecord& mouse) { mHeaderImp->MouseButton(mouse); }

void NimUIPaneListHeader::MouseMove(const NimUIMouseRecord& mouse) {
  // In the other sizing modes the control sees no mouse movement, so the user cannot drag a
  // column's edge.
  if (mSizingMode == kSizingByUser) mHeaderImp->MouseMove(mouse);
}

// Preferences.
std::string NimUIPaneListHeader::PrefsGroupName() const { return "Pane ID=" + std::to_string(GetPaneID()); }

void NimUIPaneListHeader::SaveState() {
  NimUIWindow* window = GetWindow();
  if (window == nullptr) return;
  NimSys::NoxPreferencesGroupRef windowGroup = window->GetPrefsGroup(false);
  if (!windowGroup) return;
  // Saving creates the pane's group if it is missing, while RestoreState just looks for it and
  // leaves the header alone without one.
  SavePreferences(windowGroup->GetOrCreateGroup(PrefsGroupName()));
}

void NimUIPaneListHeader::RestoreState() {
  NimUIWindow* window = GetWindow();
  if (window == nullptr) return;
  NimSys::NoxPreferencesGroupRef windowGroup = window->GetPrefsGroup(true);
  if (!windowGroup) return;
  NimSys::NoxPreferencesGroupRef group = windowGroup->GetGroup(PrefsGroupName());
  if (group) LoadPreferences(group);
}

void NimUIPaneListHeader::SavePreferences(const NimSys::NoxPreferencesGroupRef& group) {
  if (!group) return;
  NimSys::NoxPreferencesGroupRef header = group->GetOrCreateGroup(kHeaderGroup);
  if (!header) return;
  // Writes one group per visual position, naming the logical column there: for the order 2, 0, 1,
  // group 0 holds the logical index 2. The order is thus saved along with the columns.
  for (int32_t position = 0; position < GetColumnCount(); ++position) {
    NimSys::NoxPreferencesGroupRef column = header->GetOrCreateGroup(kColumnGroupPrefix + std::to_string(position));
    if (!column) continue;
    const int32_t logical = GetLogicalIndex(position);
    column->SetInteger("Logical Index", logical);
    column->SetBool("Visible", IsColumnVisible(logical));
    // For a hidden column this is its minimum width.
    column->SetInteger("Width", GetColumnWidth(logical));
  }
  header->SetInteger("Selected Column", GetSelectedColumn());
  header->SetBool("Inverted Sort Order", IsSortInverted());
}

void NimUIPaneListHeader::LoadPreferences(const NimSys::NoxPreferencesGroupRef& group) {
  if (!group) return;
  NimSys::NoxPreferencesGroupRef header = group->GetGroup(kHeaderGroup);
  if (!header) return;
  // Goes through the positions in ascending order, so those before the current one are already
  // final. From the order 0, 1, 2, a saved 2, 0, 1 takes a single move, of column 2 to the front.
  for (int32_t position = 0; position < GetColumnCount(); ++position) {
    NimSys::NoxPreferencesGroupRef column = header->GetGroup(kColumnGroupPrefix + std::to_string(position));
    // A header saved with fewer columns than this one has restores what it knows and leaves the
    // sort alone.
    if (!column) return;
    const int32_t logical = column->GetInteger("Logical Index");
    // Visibility comes before the width, because SetColumnWidth ignores a hidden column.
    SetColumnVisible(logical, column->GetBool("Visible"));
    SetColumnWidth(logical, column->GetInteger("Width"));
    MoveColumn(logical, position);
  }
  // Follows the loop, since hiding a column there may pass the sort on to another.
  SetSelectedColumn(header->GetInteger("Selected Column"));
  // Comes after the sort column is chosen, as the direction is written to that column's item.
  SetSortDirection(header->GetBool("Inverted Sort Order") ? NimUIListHeaderItem::kSortInverted
                                                          : NimUIListHeaderItem::kSortNormal);
}
