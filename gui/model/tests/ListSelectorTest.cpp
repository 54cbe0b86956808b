/*
 * Checks how the platform and the single list selector turn clicks, navigation keys and select-all
 * commands into changes of a shared NimUIListSelection. The selectors get the shown rows in
 * display order and a position in that list, not a row number, and the selection stores the row
 * numbers found there. The table-driven tests build a new selection for each case, prepare it, and
 * only then attach the recorder, so the expected broadcasts belong to the input alone. Return
 * values tell whether an input was handled, which is separate from whether it changed anything.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/core/NimUIEvent.h"
#include "gui/menu/NimUIMenuItem.h"
#include "gui/model/NimUIListSelection.h"
#include "gui/model/NimUIPlatformListSelector.h"
#include "gui/model/NimUISelectionCommands.h"
#include "gui/model/NimUISingleListSelector.h"
#include "gui/model/tests/ModelRecorder.h"
#include "gui/testing/NimUITestFixture.h"

namespace {
constexpr uint32_t kChanged = NimUIListSelection::kSelectionChanged;
constexpr uint32_t kCtrl = kNimUIModifierControl;
constexpr uint32_t kShift = kNimUIModifierShift;
const std::vector<int32_t> kTenRows = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

std::vector<int32_t> Rows(const NimUIListSelection& selection) {
  return std::vector<int32_t>(selection.SelectedBegin(), selection.SelectedEnd());
}

NimUIClickRecord Click(uint32_t modifiers) {
  NimUIClickRecord click;
  click.modifiers = modifiers;
  return click;
}

NimUIKeyRecord Key(uint32_t keyCode, uint32_t modifiers) {
  NimUIKeyRecord key;
  key.keyCode = keyCode;
  key.modifiers = modifiers;
  return key;
}

// The state before an input: rows selected in this order (the last is lead and anchor), then the
// anchor set where the case needs it (-2: left as the selections made it).
struct Start {
  std::vector<int32_t> selected;
  int32_t anchor = -2;
};

// The anchor has to be set last, because selecting a row moves the anchor to that row.
void Prepare(NimUIListSelection* selection, const Start& start) {
  for (int32_t row : start.selected) selection->SetSelected(row, true);
  if (start.anchor != -2) selection->SetAnchorIndex(start.anchor);
}

// One input with its expected outcome. viewIndex is a position in rows, with -1 for a click below
// them; selected, lead and anchor hold row numbers, where -1 means no lead or anchor. The selected
// rows are listed in ascending order, whatever the display order is.
struct Case {
  const char* name;
  Start start;
  std::vector<int32_t> rows;
  int32_t viewIndex;
  uint32_t modifiers;
  std::vector<int32_t> selected;
  int32_t lead;
  int32_t anchor;
  int32_t broadcasts;
};

TEST(PlatformListSelectorTest, ClicksFollowTheDesktopRules) {
  // In the display position case, anchor row 7 is at position 1 and the click at position 3 hits
  // row 3. Positions 1 to 3 hold 7, 5 and 3, which read back as {3, 5, 7}; a range over row
  // numbers would wrongly take in 4 and 6. When the anchor is not among the shown rows, even
  // Control+Shift replaces the selection: {1, 9} becomes {3}. A plain click on a selected row
  // moves only the lead, so it sends nothing.
  const std::vector<Case> cases = {
      {"shift from anchor 2 to 5", {{8, 2}}, kTenRows, 5, kShift, {2, 3, 4, 5}, 5, 2, 1},
      {"shift towards the top", {{6}}, kTenRows, 4, kShift, {4, 5, 6}, 4, 6, 1},
      {"control+shift adds the range", {{8, 2}}, kTenRows, 5, kCtrl | kShift, {2, 3, 4, 5, 8}, 5, 2, 1},
      {"shift with the anchor not shown", {{9}}, {0, 1, 2, 3, 4}, 3, kShift, {3}, 3, 3, 1},
      {"control+shift with the anchor not shown", {{1, 9}}, {0, 1, 2, 3, 4}, 3, kCtrl | kShift, {3}, 3, 3, 1},
      {"shift without an anchor", {}, kTenRows, 3, kShift, {3}, 3, 3, 1},
      {"shift on display positions", {{7}}, {9, 7, 5, 3, 1}, 3, kShift, {3, 5, 7}, 3, 7, 1},
      {"plain on an unselected row", {{2, 3}}, kTenRows, 6, 0, {6}, 6, 6, 1},
      {"plain on a selected row", {{2, 3, 4}}, kTenRows, 3, 0, {2, 3, 4}, 3, 4, 0},
      {"control toggles off", {{2, 3}}, kTenRows, 2, kCtrl, {3}, 2, 3, 1},
      {"control toggles on", {{2}}, kTenRows, 7, kCtrl, {2, 7}, 7, 7, 1},
      {"alt is not looked at", {{2}}, kTenRows, 4, kNimUIModifierAlt | kShift, {2, 3, 4}, 4, 2, 1},
      {"below the rows clears", {{2, 3}}, kTenRows, -1, 0, {}, -1, -1, 1},
      {"below the rows of an empty selection", {}, kTenRows, -1, kShift, {}, -1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NimUIListSelection selection;
    Prepare(&selection, c.start);
    NimUIPlatformListSelector selector(&selection);
    ModelRecorder recorder(&selection);
    // A click counts as handled in each of these cases, also where it changes no rows.
    EXPECT_TRUE(selector.HandleClick(c.rows, c.viewIndex, Click(c.modifiers)));
    EXPECT_EQ(c.selected, Rows(selection));
    EXPECT_EQ(c.lead, selection.GetLeadIndex());
    EXPECT_EQ(c.anchor, selection.GetAnchorIndex());
    EXPECT_EQ(c.broadcasts, recorder.Count(kChanged));
  }
}

TEST(PlatformListSelectorTest, NavigationKeysSelectTheTargetOrTheRangeFromTheAnchor) {
  // viewIndex is the position the key leads to, worked out before the call. With rows 2 and 4
  // selected and the anchor on 4, a Shift target of 1 gives 1 to 4, so the range turns around the
  // anchor. If the anchor is not shown, the target row 4 is selected alone and becomes the new
  // anchor.
  const std::vector<Case> cases = {
      {"down alone", {{2, 4}}, kTenRows, 5, 0, {5}, 5, 5, 1},
      {"shift+down", {{2}}, kTenRows, 3, kShift, {2, 3}, 3, 2, 1},
      {"shift+up past the anchor", {{4, 2}, 4}, kTenRows, 1, kShift, {1, 2, 3, 4}, 1, 4, 1},
      {"shift+down with the anchor scrolled out", {{9}}, {3, 4, 5}, 1, kShift, {4}, 4, 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NimUIListSelection selection;
    Prepare(&selection, c.start);
    NimUIPlatformListSelector selector(&selection);
    ModelRecorder recorder(&selection);
    // The key code is Down for each case, also for the one named shift+up: the direction shows
    // only in viewIndex.
    EXPECT_TRUE(selector.HandleNavigationKey(c.rows, c.viewIndex, Key(kNimUIKeyDown, c.modifiers)));
    EXPECT_EQ(c.selected, Rows(selection));
    EXPECT_EQ(c.lead, selection.GetLeadIndex());
    EXPECT_EQ(c.anchor, selection.GetAnchorIndex());
    EXPECT_EQ(c.broadcasts, recorder.Count(kChanged));
  }
}

TEST(PlatformListSelectorTest, OtherKeyModifiersAndNoTargetAreNotHandled) {
  NimUIListSelection selection;
  selection.SetSelected(2, true);
  NimUIPlatformListSelector selector(&selection);
  ModelRecorder recorder(&selection);
  // Control is refused even together with Shift, so a key differs here from a click, where
  // Control+Shift adds a range.
  EXPECT_FALSE(selector.HandleNavigationKey(kTenRows, 3, Key(kNimUIKeyDown, kCtrl)));
  EXPECT_FALSE(selector.HandleNavigationKey(kTenRows, 3, Key(kNimUIKeyDown, kCtrl | kShift)));
  EXPECT_FALSE(selector.HandleNavigationKey(kTenRows, 3, Key(kNimUIKeyUp, kNimUIModifierAlt)));
  // For a key, -1 means there is no row to go to and the key is not handled, whereas a click at -1
  // is handled and clears the selection.
  EXPECT_FALSE(selector.HandleNavigationKey(kTenRows, -1, Key(kNimUIKeyDown, 0)));
  EXPECT_EQ(std::vector<int32_t>{2}, Rows(selection));
  EXPECT_TRUE(recorder.entries.empty());

  // A selector without a selection handles nothing and returns false.
  NimUIPlatformListSelector without(nullptr);
  EXPECT_FALSE(without.HandleClick(kTenRows, 1, Click(0)));
  EXPECT_FALSE(without.HandleNavigationKey(kTenRows, 1, Key(kNimUIKeyDown, 0)));
}

TEST(PlatformListSelectorTest, AViewIndexBeyondTheRowsThrowsAndChangesNothing) {
  NimUIListSelection selection;
  selection.SetSelected(1, true);
  NimUIPlatformListSelector platform(&selection);
  NimUISingleListSelector single(&selection);
  const std::vector<int32_t> rows = {0, 1, 2};
  // With three rows, 3 is the first position past the end. -2 lies below -1, the one negative
  // value that has a meaning, so it is rejected as well.
  for (int32_t viewIndex : {3, -2}) {
    // Both selectors share one selection, so the checks after the loops cover all the failed calls
    // together.
    for (NimUIListSelector* selector : std::vector<NimUIListSelector*>{&platform, &single}) {
      try {
        selector->HandleClick(rows, viewIndex, Click(kShift));
        ADD_FAILURE() << "no exception for " << viewIndex;
      } catch (const std::out_of_range& error) {
        EXPECT_EQ(std::string("invalid vector<T> subscript"), error.what());
      }
      EXPECT_THROW(selector->HandleNavigationKey(rows, viewIndex, Key(kNimUIKeyDown, 0)), std::out_of_range);
    }
  }
  EXPECT_EQ(std::vector<int32_t>{1}, Rows(selection));
  // An exception must not leave a batch open, since later changes would then be held back without
  // a broadcast.
  EXPECT_EQ(0, selection.GetBatchDepth());
}

TEST(SingleListSelectorTest, ClicksAndUnmodifiedKeysSelectOneRow) {
  NimUIListSelection selection;
  NimUISingleListSelector selector(&selection);
  selection.SetSelected(4, true);
  ModelRecorder recorder(&selection);
  // The single selector ignores the modifiers of a click: row 6 replaces row 4 instead of
  // extending or toggling.
  EXPECT_TRUE(selector.HandleClick(kTenRows, 6, Click(kCtrl | kShift)));
  EXPECT_EQ(std::vector<int32_t>{6}, Rows(selection));
  EXPECT_EQ(6, selection.GetAnchorIndex());
  EXPECT_EQ(1, recorder.Count(kChanged));

  // A click below the rows is handled but keeps row 6 selected, unlike with the platform selector.
  // A key with Shift is refused, so row 7 is not taken until the key comes without a modifier.
  EXPECT_TRUE(selector.HandleClick(kTenRows, -1, Click(0)));
  EXPECT_FALSE(selector.HandleNavigationKey(kTenRows, 7, Key(kNimUIKeyDown, kShift)));
  EXPECT_EQ(std::vector<int32_t>{6}, Rows(selection));
  EXPECT_TRUE(selector.HandleNavigationKey(kTenRows, 7, Key(kNimUIKeyDown, 0)));
  EXPECT_EQ(std::vector<int32_t>{7}, Rows(selection));
  // The same row again: no change, no broadcast.
  EXPECT_TRUE(selector.HandleClick(kTenRows, 7, Click(0)));
  // The two messages stand for the changes from 4 to 6 and from 6 to 7.
  EXPECT_EQ(2, recorder.Count(kChanged));

  NimUIEvent selectAll(kNimUICommandSelectAll);
  EXPECT_FALSE(selector.ExecuteCommand(kTenRows, &selectAll));
  EXPECT_FALSE(NimUISingleListSelector(nullptr).HandleClick(kTenRows, 1, Click(0)));
}

using ListSelectorCommandTest = NimUITestFixture;

TEST_F(ListSelectorCommandTest, SelectAllAndDeselectAllAreEnabledByTheSelectionAndKeepLeadAndAnchor) {
  NimUIListSelection selection;
  NimUIPlatformListSelector selector(&selection);
  const std::vector<int32_t> rows = {3, 1, 2};
  NimUIMenuItem selectAll;
  selectAll.SetCommand(kNimUICommandSelectAll);
  NimUIMenuItem deselectAll;
  deselectAll.SetCommand(kNimUICommandDeselectAll);
  NimUIMenuItem other;
  other.SetCommand(NimSys::FourCharCode("copy"));

  // True means that the selector knows the command, not that the item is enabled: with nothing
  // selected, deselect-all is answered and disabled. An unknown command returns false.
  EXPECT_TRUE(selector.UpdateCommandStatus(rows, &deselectAll));
  EXPECT_FALSE(deselectAll.IsEnabled());
  EXPECT_TRUE(selector.UpdateCommandStatus(rows, &selectAll));
  EXPECT_TRUE(selectAll.IsEnabled());
  EXPECT_FALSE(selector.UpdateCommandStatus(rows, &other));

  selection.SetSelected(2, true);
  // The lead goes to 1 while the anchor stays on 2, so the checks after the commands can tell the
  // two apart.
  selection.SetLeadIndex(1);
  ModelRecorder recorder(&selection);
  NimUIEvent selectAllEvent(kNimUICommandSelectAll);
  EXPECT_TRUE(selector.ExecuteCommand(rows, &selectAllEvent));
  EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), Rows(selection));
  EXPECT_EQ(1, selection.GetLeadIndex());
  EXPECT_EQ(2, selection.GetAnchorIndex());
  // Rows 1 and 3 are added, yet listeners hear of it once.
  EXPECT_EQ(1, recorder.Count(kChanged));

  // With all the shown rows selected there is nothing left to select, so the two items swap their
  // enabled states.
  EXPECT_TRUE(selector.UpdateCommandStatus(rows, &selectAll));
  EXPECT_FALSE(selectAll.IsEnabled());
  EXPECT_TRUE(selector.UpdateCommandStatus(rows, &deselectAll));
  EXPECT_TRUE(deselectAll.IsEnabled());

  NimUIEvent deselectAllEvent(kNimUICommandDeselectAll);
  EXPECT_TRUE(selector.ExecuteCommand(rows, &deselectAllEvent));
  EXPECT_TRUE(selection.IsEmpty());
  // The command drops the rows but leaves lead and anchor in place, whereas Clear on the selection
  // resets the lead to -1.
  EXPECT_EQ(1, selection.GetLeadIndex());
  EXPECT_EQ(2, selection.GetAnchorIndex());
  EXPECT_EQ(2, recorder.Count(kChanged));

  NimUIEvent otherEvent(NimSys::FourCharCode("copy"));
  EXPECT_FALSE(selector.ExecuteCommand(rows, &otherEvent));
  NimUIPlatformListSelector without(nullptr);
  EXPECT_FALSE(without.UpdateCommandStatus(rows, &selectAll));
  EXPECT_FALSE(without.ExecuteCommand(rows, &selectAllEvent));
}
}  // namespace
