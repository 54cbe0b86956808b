/*
 * Exercises NimUIListSelection on its own: the selected rows, the lead and anchor indices, and the
 * change message that listeners get. A test drives the selection directly and reads it back
 * through Rows, while a ModelRecorder counts broadcasts. The recorder sees only what is sent after
 * it is attached, so the place where a test creates it decides which steps are counted. Lead and
 * anchor move along with selecting and deselecting, so tests that need them elsewhere set them
 * after the rows.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gui/model/NimUIListSelection.h"
#include "gui/model/tests/ModelRecorder.h"

namespace {
constexpr uint32_t kChanged = NimUIListSelection::kSelectionChanged;

std::vector<int32_t> Rows(const NimUIListSelection& selection) {
  return std::vector<int32_t>(selection.SelectedBegin(), selection.SelectedEnd());
}

// Rows are selected one by one in the given order, so the last one becomes both lead and anchor.
NimUIListSelection* Select(NimUIListSelection* selection, std::initializer_list<int32_t> rows) {
  for (int32_t row : rows) selection->SetSelected(row, true);
  return selection;
}

TEST(ListSelectionTest, SelectingMovesLeadAndAnchorAndRepeatsChangeNothing) {
  NimUIListSelection selection;
  ModelRecorder recorder(&selection);
  selection.SetSelected(4, true);
  selection.SetSelected(2, true);
  EXPECT_EQ((std::vector<int32_t>{2, 4}), Rows(selection));
  EXPECT_EQ(2, selection.GetLeadIndex());
  EXPECT_EQ(2, selection.GetAnchorIndex());
  EXPECT_EQ(2, recorder.Count(kChanged));

  // Lead and anchor are put on rows that are not selected, so that a repeated call which moved
  // either of them would show.
  selection.SetLeadIndex(9);
  selection.SetAnchorIndex(8);
  selection.SetSelected(4, true);
  selection.SetSelected(7, false);
  EXPECT_EQ(9, selection.GetLeadIndex());
  EXPECT_EQ(8, selection.GetAnchorIndex());
  EXPECT_EQ(2, recorder.Count(kChanged));
}

TEST(ListSelectionTest, DeselectingTheLeadClearsItAndAnAnchorOnThatRowFollowsTheLead) {
  NimUIListSelection selection;
  // Lead and anchor both stand on 3 here. Deselecting it resets both to -1, although row 1 is
  // still selected.
  Select(&selection, {1, 3});
  selection.SetSelected(3, false);
  EXPECT_EQ(-1, selection.GetLeadIndex());
  EXPECT_EQ(-1, selection.GetAnchorIndex());

  // An anchor on the row takes the lead's value, also when the lead is elsewhere.
  selection.SetSelected(5, true);
  selection.SetLeadIndex(1);
  selection.SetSelected(5, false);
  EXPECT_EQ(1, selection.GetLeadIndex());
  EXPECT_EQ(1, selection.GetAnchorIndex());
}

TEST(ListSelectionTest, ClearBroadcastsOutsideABatchEvenWhenEmpty) {
  NimUIListSelection selection;
  ModelRecorder recorder(&selection);
  // Moving the lead sends no message: the single broadcast counted below comes from Clear.
  selection.SetLeadIndex(3);
  selection.Clear();
  EXPECT_EQ(1, recorder.Count(kChanged));
  EXPECT_EQ(-1, selection.GetLeadIndex());
}

TEST(ListSelectionTest, ABatchBroadcastsOnceAtItsOutermostEndAndNothingWhenTheRowsEndTheSame) {
  NimUIListSelection selection;
  Select(&selection, {1, 2});
  ModelRecorder recorder(&selection);
  selection.BeginChanges();
  selection.BeginChanges();
  // The rows go from {1, 2} to {2, 5} at batch depth 2. The inner end only lowers the depth to 1,
  // so the message waits for the second end.
  selection.SetSelected(1, false);
  selection.SetSelected(5, true);
  selection.EndChanges();
  EXPECT_EQ(0, recorder.Count(kChanged));
  selection.EndChanges();
  EXPECT_EQ(1, recorder.Count(kChanged));

  // Rows taken away and put back, lead and anchor moved: no change.
  selection.BeginChanges();
  // The batch starts and ends with {2, 5}.
  selection.Clear();
  selection.SetSelected(5, true);
  selection.SetSelected(2, true);
  selection.SetLeadIndex(40);
  selection.EndChanges();
  EXPECT_EQ(1, recorder.Count(kChanged));
  // An end without a begin is ignored.
  selection.EndChanges();
  EXPECT_EQ(0, selection.GetBatchDepth());
}

TEST(ListSelectionTest, RemovedRowsLeaveAndLaterRowsMoveUpWithLeadAndAnchor) {
  NimUIListSelection selection;
  Select(&selection, {1, 3, 6});
  selection.SetLeadIndex(3);
  selection.SetAnchorIndex(6);
  ModelRecorder recorder(&selection);
  // Both bounds are inclusive, so three rows go: 3 is dropped, 6 becomes 3, and the lead on 3 is
  // reset to -1.
  selection.RowsRemoved(2, 4);
  EXPECT_EQ((std::vector<int32_t>{1, 3}), Rows(selection));
  EXPECT_EQ(-1, selection.GetLeadIndex());
  EXPECT_EQ(3, selection.GetAnchorIndex());
  EXPECT_EQ(1, recorder.Count(kChanged));

  // An anchor inside the removed rows takes the lead, already moved.
  selection.SetLeadIndex(3);
  selection.SetAnchorIndex(2);
  // Row 3 moves up to 2 and the lead with it. The anchor on the removed row 2 then reads 2, not
  // the lead's former 3.
  selection.RowsRemoved(2, 2);
  EXPECT_EQ((std::vector<int32_t>{1, 2}), Rows(selection));
  EXPECT_EQ(2, selection.GetLeadIndex());
  EXPECT_EQ(2, selection.GetAnchorIndex());

  // Rows removed after every selected row change nothing.
  recorder.entries.clear();
  selection.RowsRemoved(10, 12);
  EXPECT_TRUE(recorder.entries.empty());
}

TEST(ListSelectionTest, InsertedRowsShiftTheSelectionSoItBroadcastsWithoutAUserChange) {
  NimUIListSelection selection;
  Select(&selection, {0, 2, 5});
  selection.SetLeadIndex(2);
  selection.SetAnchorIndex(0);
  ModelRecorder recorder(&selection);
  // Two rows enter at 1 and 2, so 2 becomes 4 and 5 becomes 7, while row 0 lies before them and
  // stays.
  selection.RowsInserted(1, 2);
  EXPECT_EQ((std::vector<int32_t>{0, 4, 7}), Rows(selection));
  EXPECT_EQ(4, selection.GetLeadIndex());
  EXPECT_EQ(0, selection.GetAnchorIndex());
  EXPECT_EQ(1, recorder.Count(kChanged));

  recorder.entries.clear();
  // The last selected row is 7, so an insertion at 8 shifts nothing and stays silent.
  selection.RowsInserted(8, 8);
  EXPECT_TRUE(recorder.entries.empty());
}
}  // namespace
