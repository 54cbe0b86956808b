#pragma once

#include <cstdint>
#include <vector>

#include "gui/core/NimUIEvent.h"
#include "gui/core/NimUIInputRecords.h"
#include "gui/menu/NimUIMenuItem.h"
#include "gui/model/NimUIIndexError.h"
#include "gui/model/NimUIListSelection.h"
#include "gui/model/NimUISelectionCommands.h"
#include "gui/model/NimUITreeSelection.h"

// How the shared rules reach the lead and anchor of each kind of selection, and which value of a
// row stands for none.
template <class Selection>
struct NimUISelectionAccess;

template <>
struct NimUISelectionAccess<NimUIListSelection> {
  using Row = int32_t;
  static Row GetLead(const NimUIListSelection& selection) { return selection.GetLeadIndex(); }
  static void SetLead(NimUIListSelection& selection, Row row) { selection.SetLeadIndex(row); }
  static Row GetAnchor(const NimUIListSelection& selection) { return selection.GetAnchorIndex(); }
  static void SetAnchor(NimUIListSelection& selection, Row row) { selection.SetAnchorIndex(row); }
  static bool IsRow(Row row) { return row >= 0; }
};

template <>
struct NimUISelectionAccess<NimUITreeSelection> {
  using Row = NimUITreePath;
  static const Row& GetLead(const NimUITreeSelection& selection) { return selection.GetLeadPath(); }
  static void SetLead(NimUITreeSelection& selection, const Row& path) { selection.SetLeadPath(path); }
  static const Row& GetAnchor(const NimUITreeSelection& selection) { return selection.GetAnchorPath(); }
  static void SetAnchor(NimUITreeSelection& selection, const Row& path) { selection.SetAnchorPath(path); }
  // An invalid path is empty and would otherwise match the root.
  static bool IsRow(const Row& path) { return path.IsValid(); }
};

// The selection rules of the desktop, shared by the list and tree selectors. Rows are the shown
// rows in display order (model rows or node paths); a view index is a position in them, or -1
// for none. Every operation that may change the selection runs in one batch of it, so listeners
// hear at most one change per user action, and none when the selected set ends as it began.
template <class Selection>
class NimUISelectionRules {
 public:
  using Access = NimUISelectionAccess<Selection>;
  using Row = typename Access::Row;
  using Rows = std::vector<Row>;

  // A position beyond the rows throws std::out_of_range.
  static void CheckViewIndex(const Rows& rows, int32_t viewIndex) {
    if (viewIndex != -1) NimUICheckIndex(viewIndex, rows.size());
  }

  // The one-row selectors: the target becomes the only selected row; no target changes nothing.
  static bool SelectOnly(Selection* selection, const Rows& rows, int32_t viewIndex) {
    if (selection == nullptr) return false;
    CheckViewIndex(rows, viewIndex);
    if (viewIndex == -1) return true;
    selection->BeginChanges();
    SelectTargetAlone(selection, rows[static_cast<size_t>(viewIndex)]);
    selection->EndChanges();
    return true;
  }

  // A plain click selects the target alone unless it is already selected, Control toggles it,
  // Shift selects the display range from the anchor, Control+Shift adds that range; the target
  // becomes the lead. A click on no row clears the selection.
  static bool Click(Selection* selection, const Rows& rows, int32_t viewIndex, uint32_t modifiers) {
    if (selection == nullptr) return false;
    CheckViewIndex(rows, viewIndex);
    selection->BeginChanges();
    if (viewIndex == -1) {
      selection->Clear();
      selection->EndChanges();
      return true;
    }
    const Row target = rows[static_cast<size_t>(viewIndex)];
    const bool control = (modifiers & kNimUIModifierControl) != 0;
    if ((modifiers & kNimUIModifierShift) != 0) {
      SelectFromAnchor(selection, rows, viewIndex, !control);
    } else if (control) {
      selection->SetSelected(target, !selection->IsSelected(target));
    } else if (!selection->IsSelected(target)) {
      SelectTargetAlone(selection, target);
    }
    Access::SetLead(*selection, target);
    selection->EndChanges();
    return true;
  }

  // Shift alone selects the display range from the anchor to the target, no modifier the target
  // alone; any other combination is not handled.
  static bool NavigationKey(Selection* selection, const Rows& rows, int32_t viewIndex, uint32_t modifiers) {
    if (selection == nullptr) return false;
    CheckViewIndex(rows, viewIndex);
    if (viewIndex == -1) return false;
    // The held space bar is the framework's own state, not a modifier key.
    modifiers &= ~kNimUIModifierSpace;
    if (modifiers != 0 && modifiers != kNimUIModifierShift) return false;
    const Row target = rows[static_cast<size_t>(viewIndex)];
    selection->BeginChanges();
    if (modifiers == kNimUIModifierShift) {
      SelectFromAnchor(selection, rows, viewIndex, true);
      Access::SetLead(*selection, target);
    } else {
      SelectTargetAlone(selection, target);
    }
    selection->EndChanges();
    return true;
  }

  // Deselect all is enabled while something is selected, select all while fewer rows are
  // selected than are shown.
  static bool UpdateCommandStatus(const Selection* selection, const Rows& rows, NimUIMenuItem* item) {
    if (selection == nullptr || item == nullptr) return false;
    if (item->GetCommand() == kNimUICommandDeselectAll) {
      item->SetEnabled(!selection->IsEmpty());
      return true;
    }
    if (item->GetCommand() == kNimUICommandSelectAll) {
      item->SetEnabled(static_cast<size_t>(selection->GetSelectedCount()) < rows.size());
      return true;
    }
    return false;
  }

  // Both commands leave lead and anchor where they were.
  static bool ExecuteCommand(Selection* selection, const Rows& rows, const NimUIEvent* event) {
    if (selection == nullptr || event == nullptr) return false;
    const uint32_t command = event->GetCode();
    if (command != kNimUICommandSelectAll && command != kNimUICommandDeselectAll) return false;
    const Row lead = Access::GetLead(*selection);
    const Row anchor = Access::GetAnchor(*selection);
    selection->BeginChanges();
    if (command == kNimUICommandDeselectAll) {
      selection->Clear();
    } else {
      for (const Row& row : rows) selection->SetSelected(row, true);
    }
    Access::SetLead(*selection, lead);
    Access::SetAnchor(*selection, anchor);
    selection->EndChanges();
    return true;
  }

 private:
  static void SelectTargetAlone(Selection* selection, const Row& target) {
    selection->Clear();
    selection->SetSelected(target, true);
  }

  // The range between the anchor's and the target's display positions, both included, with the
  // anchor kept; an anchor that is not shown selects the target alone.
  static void SelectFromAnchor(Selection* selection, const Rows& rows, int32_t targetPosition, bool replace) {
    const Row anchor = Access::GetAnchor(*selection);
    const int32_t anchorPosition = PositionOf(rows, anchor);
    if (anchorPosition == -1) {
      SelectTargetAlone(selection, rows[static_cast<size_t>(targetPosition)]);
      return;
    }
    if (replace) selection->Clear();
    const int32_t low = anchorPosition < targetPosition ? anchorPosition : targetPosition;
    const int32_t high = anchorPosition < targetPosition ? targetPosition : anchorPosition;
    // Each selection moves lead and anchor to its row, so the anchor is written back after.
    for (int32_t position = low; position <= high; ++position) {
      selection->SetSelected(rows[static_cast<size_t>(position)], true);
    }
    Access::SetAnchor(*selection, anchor);
  }

  // The first display position of a row, -1 when it is none or not shown.
  static int32_t PositionOf(const Rows& rows, const Row& row) {
    if (!Access::IsRow(row)) return -1;
    for (size_t position = 0; position < rows.size(); ++position) {
      if (rows[position] == row) return static_cast<int32_t>(position);
    }
    return -1;
  }
};
