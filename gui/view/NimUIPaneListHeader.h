#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/pane/NimUIPane.h"
#include "gui/view/NimUIListHeaderColumn.h"
#include "sysframework/prefs/NoxPreferences.h"

class NimUIPaneListHeaderImp;

// The row of column titles above a list or tree view ('lhea'). It keeps the view's columns
// (title, width bounds, weight, visibility), their visual order, the sort column and direction,
// and saves and restores them in the window's preferences; the platform header control holds the
// items of the visible columns with their current widths and the sort indicator. Every change a
// view must follow goes out as 'lhch' with a ListHeaderParameter.
//
// A column has a logical index (its place in the column table, fixed at insertion), a visual
// position (its place in the visual order, hidden columns included) and, while it is visible, an
// item index (its place among the visible columns in visual order, which is its item's index in
// the platform control).
class NimUIPaneListHeader : public NimUIPane {
 public:
  // Sizing modes.
  static constexpr int32_t kSizingByUser = 0;
  static constexpr int32_t kSizingByWeight = 1;

  // An 'hnfo' entry for the pane's id names the header's own description list: column i is added
  // (width 100) while that list has an entry (i, 'cnfo'), whose description gives the title under
  // id 0 as 'name' (a string id of the window), 'nams' (an 8-bit text) or 'namu' (a 16-bit text).
  NimUIPaneListHeader(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description = nullptr);

  uint32_t GetPaneKind() const override;
  // The width is the sum of the visible columns' minimum widths.
  void CalcMinimumSize(int32_t* width, int32_t* height) override;
  // In sizing by weight, spreads the header's width over the visible columns.
  void DoLayout() override;
  void SaveState() override;
  void RestoreState() override;
  void MouseButton(const NimUIMouseRecord& mouse) override;
  void MouseMove(const NimUIMouseRecord& mouse) override;

  // Columns. Views only append (logical index = column count); an index below the count inserts
  // the record there and renumbers the columns after it.
  int32_t InsertColumn(int32_t logical, const std::u16string& title, int32_t width);
  void Clear();
  int32_t GetColumnCount() const { return static_cast<int32_t>(mColumns.size()); }
  // -1 outside.
  int32_t GetLogicalIndex(int32_t visualPosition) const;
  int32_t GetVisualPosition(int32_t logical) const;
  // The item index; -1 when hidden or out of range.
  int32_t GetVisualIndex(int32_t logical) const;
  // The logical column of an item index: the visible column with exactly that many visible
  // columns before it in visual order; -1 when there is none.
  int32_t GetLogicalIndexOfItem(int32_t item) const;

  // Getters answer defaults outside the range: an empty title, false, 10, width 0.
  std::u16string GetColumnTitle(int32_t logical) const;
  bool IsColumnVisible(int32_t logical) const;
  bool IsColumnSortable(int32_t logical) const;
  int32_t GetColumnNominalWidth(int32_t logical) const;
  int32_t GetColumnContentWidth(int32_t logical) const;
  int32_t GetColumnMinimumWidth(int32_t logical) const;
  int32_t GetColumnWeight(int32_t logical) const;
  int32_t GetColumnWidth(int32_t logical) const;
  // The width the title needs; 0 for a hidden column.
  int32_t GetPreferredColumnWidth(int32_t logical) const;
  // The sum of the visible columns' widths: how wide the rows under the header are.
  int32_t GetVisibleColumnsWidth() const;

  // Setters ignore indices outside the range, except SetColumnWeight, which throws
  // std::out_of_range.
  void SetColumnTitle(int32_t logical, const std::u16string& title);
  // Not below the minimum width; nothing in sizing by weight or for a hidden column.
  void SetColumnWidth(int32_t logical, int32_t width);
  void SetColumnContentWidth(int32_t logical, int32_t width);
  void SetColumnNominalWidth(int32_t logical, int32_t width);
  void SetColumnWeight(int32_t logical, int32_t weight);
  // Hiding the sort column moves the sort indicator to the first other visible, sortable column
  // in visual order, or to none.
  void SetColumnVisible(int32_t logical, bool visible);
  // Moves the column before the column now at the insertion point (0 .. count; count moves it to
  // the end). Nothing is broadcast and nothing laid out.
  void MoveColumn(int32_t logical, int32_t insertionPoint);
  void SetSizingMode(int32_t mode) { mSizingMode = mode; }
  int32_t GetSizingMode() const { return mSizingMode; }
  int32_t GetTotalWeight() const { return mTotalWeight; }

  // The sort column, -1 for none.
  int32_t GetSelectedColumn() const;
  void SetSelectedColumn(int32_t logical);
  // The sort column's direction (column 0's without a sort column): 1 normal, 0 inverted; 1 when
  // that column is hidden or absent.
  int32_t GetSortDirection() const;
  bool IsSortInverted() const;
  void SetSortDirection(int32_t direction);

  // The header's state in a group the caller keeps: sub-group "Header" with one group per visual
  // position, then the sort column and direction. Nothing for a null group.
  void SavePreferences(const NimSys::NoxPreferencesGroupRef& group);
  // Restores columns by visual position up to the first position the group lacks; only a complete
  // set of positions restores the sort column and direction.
  void LoadPreferences(const NimSys::NoxPreferencesGroupRef& group);

  // The platform control's reports: a click selected another item, a click flipped the selected
  // item's direction, an item was resized.
  void ColumnClicked(int32_t item);
  void SortDirectionChanged(int32_t item);
  void ColumnsChanged(int32_t item);

  NimUIPaneListHeaderImp* GetHeaderImp() const { return mHeaderImp; }

 private:
  void Broadcast(int32_t kind);
  // Writes a column's minimum width into its item (when visible) and lets the views know.
  void MinimumWidthChanged(int32_t logical);
  bool IsValid(int32_t logical) const { return logical >= 0 && logical < GetColumnCount(); }
  std::string PrefsGroupName() const;

  int32_t mSizingMode;
  int32_t mTotalWeight;
  std::vector<NimUIListHeaderColumn> mColumns;
  std::vector<int32_t> mVisualOrder;
  NimUIPaneListHeaderImp* mHeaderImp;
};
