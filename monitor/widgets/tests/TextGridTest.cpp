/*
 * Checks the text grid, a pane wrapped around a list view, through its model, its selection and
 * its broadcasts. The fixture builds a grid under the test window and fills its first column;
 * recorders then listen either to the model for row changes or to the grid for messages. Sorting
 * is read from the list frame's displayed rows, which map screen order to model rows and leave the
 * model itself unsorted. The recorders are attached after the set-up whose messages should not be
 * counted.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gui/model/ListModelUpdateEvent.h"
#include "gui/model/NimUIListSelection.h"
#include "gui/model/NimUIModelComparator.h"
#include "gui/model/NimUIStringModel.h"
#include "gui/model/NimUIStringTableModel.h"
#include "gui/testing/BroadcastRecorder.h"
#include "gui/testing/NimUIClickDriver.h"
#include "gui/view/NimUIPaneListHeader.h"
#include "gui/view/NimUIPaneListView.h"
#include "gui/view/NimUIPaneListViewFrame.h"
#include "monitor/widgets/GauTextGrid.h"
#include "monitor/widgets/tests/WidgetTestSupport.h"

using NimSys::FourCharCode;

namespace {
constexpr uint32_t kSelc = FourCharCode("selc");

// Records the kind and rows of every list change of a model.
class ListChangeRecorder : public NimSys::Listener {
 public:
  // One change of a run of rows, both ends included. As the tests use it, kind 0 is rows added, 1
  // rows removed and 2 a changed content.
  struct Change {
    int32_t kind, first, last;
    bool operator==(const Change& other) const {
      return kind == other.kind && first == other.first && last == other.last;
    }
  };
  bool ListenToMessage(NimSys::Broadcaster*, uint32_t message, NimSys::BroadcastParameter* parameter) override {
    // The parameter's type, not the message number, tells list changes from the rest. A null
    // parameter fails the cast too and is filed under the others.
    if (auto* update = dynamic_cast<ListModelUpdateParameter*>(parameter)) {
      ListModelUpdateEvent* event = update->GetValue();
      changes.push_back(Change{event->GetKind(), event->GetFirst(), event->GetLast()});
    } else {
      others.push_back(message);
    }
    return true;
  }
  std::vector<Change> changes;
  std::vector<uint32_t> others;
};

// Sorts by text length, so that its effect differs from the plain string order.
class LengthComparator : public NimUIModelComparator {
 public:
  bool Less(const NimUIModel* a, const NimUIModel* b) const override {
    // Both models must be string models, since the cast results are used unchecked. Texts of equal
    // length are equivalent: neither is less than the other, as a sort requires.
    return dynamic_cast<const NimUIStringModel*>(a)->GetString().size() <
           dynamic_cast<const NimUIStringModel*>(b)->GetString().size();
  }
};

class TextGridTest : public WidgetTest {
 protected:
  // The mode is the selection mode: 1 keeps a single row selected, 2 allows several. Titles may be
  // null, and the grid belongs to the root pane.
  GauTextGrid* MakeGrid(int32_t columns, bool header, const std::vector<std::u16string>* titles, int32_t mode) {
    auto* grid = new GauTextGrid(mRoot, FourCharCode("grid"), columns, header, titles, mode);
    grid->SetFrame(NimUIRect{0, 0, 200, 300});
    return grid;
  }
  void Fill(GauTextGrid* grid, const std::vector<std::u16string>& column0) {
    // The rows must exist before their cells can be set, and any rows beyond the new texts are
    // dropped.
    grid->SetRowCount(static_cast<int32_t>(column0.size()));
    for (size_t row = 0; row < column0.size(); ++row) grid->SetCellText(column0[row], static_cast<int32_t>(row), 0);
  }
};

TEST_F(TextGridTest, TheInnerListViewTakesThePaneIdAndShownTitlesSetTheColumnWidths) {
  // One title more than there are columns: the third must neither add a column nor show up.
  const std::vector<std::u16string> titles{u"Name", u"Folder path", u"ignored"};
  GauTextGrid* grid = MakeGrid(2, true, &titles, 1);
  EXPECT_TRUE(grid->HasAssignedID());
  EXPECT_EQ(FourCharCode("grid"), grid->GetListView()->GetPaneID());
  EXPECT_EQ(FourCharCode("cont"), grid->GetPaneKind());
  NimUIPaneListHeader* header = grid->GetListView()->GetHeader();
  EXPECT_TRUE(header->GetVisibleFlag());
  EXPECT_EQ(2, grid->GetListView()->GetColumnCount());
  EXPECT_EQ(u"Name", header->GetColumnTitle(0));
  EXPECT_EQ(u"Folder path", header->GetColumnTitle(1));
  // The test controls measure 7 pixels a character; the temporary measuring panes are gone.
  EXPECT_GE(grid->GetColumnWidth(1), 11 * 7);
  // Only the list view is left as a child.
  EXPECT_EQ(1, grid->CountSubPanes());

  // Without a header the same titles are not passed on at all, so the hidden header holds empty
  // ones.
  GauTextGrid* bare = MakeGrid(2, false, &titles, 1);
  EXPECT_FALSE(bare->GetListView()->GetHeader()->GetVisibleFlag());
  EXPECT_EQ(u"", bare->GetListView()->GetHeader()->GetColumnTitle(0));
}

TEST_F(TextGridTest, SetRowCountGrowsAndShrinksFromTheEnd) {
  GauTextGrid* grid = MakeGrid(2, false, nullptr, 1);
  ListChangeRecorder recorder;
  grid->GetModel()->AddListener(&recorder);
  grid->SetRowCount(3);
  using Change = ListChangeRecorder::Change;
  // Growth is announced row by row, from the first new row to the last, instead of as one range
  // from 0 to 2.
  EXPECT_EQ((std::vector<Change>{{0, 0, 0}, {0, 1, 1}, {0, 2, 2}}), recorder.changes);
  EXPECT_EQ(3, grid->GetRowCount());
  grid->SetCellText(u"b", 1, 1);
  EXPECT_EQ((Change{2, 1, 1}), recorder.changes.back());
  EXPECT_EQ(u"b", grid->GetCellText(1, 1));

  recorder.changes.clear();
  grid->SetRowCount(0);
  // Rows go from the end, so every index is still valid in the model at the moment it is
  // announced.
  EXPECT_EQ((std::vector<Change>{{1, 2, 2}, {1, 1, 1}, {1, 0, 0}}), recorder.changes);
  EXPECT_EQ(0, grid->GetModel()->GetSize());
  EXPECT_EQ(0, grid->GetRowCount());
  grid->AddRow();
  EXPECT_EQ(1, grid->GetRowCount());
  // The recorder is a local of this test while the grid lives on in the window, so it is detached
  // before it goes out of scope.
  grid->GetModel()->RemoveListener(&recorder);
}

TEST_F(TextGridTest, SelcGoesOutOnlyWhenTheSelectedSetChanges) {
  GauTextGrid* grid = MakeGrid(1, false, nullptr, 2);
  Fill(grid, {u"a", u"b", u"c"});
  BroadcastRecorder recorder({grid});
  grid->SelectRow(0);
  grid->SelectRow(2);
  EXPECT_EQ(2, recorder.Count(kSelc));
  EXPECT_EQ((std::vector<int32_t>{0, 2}), grid->GetSelectedRows());
  // With several rows selected the single-row getter gives the first of them, here 0 out of 0 and
  // 2.
  EXPECT_EQ(0, grid->GetSelectedRow());
  // Selecting a selected row again changes nothing.
  grid->SelectRow(2);
  EXPECT_EQ(2, recorder.Count(kSelc));
  // A change that comes back to the same rows inside one batch is no change either.
  NimUIListSelection* selection = grid->GetListView()->GetSelection();
  selection->BeginChanges();
  selection->SetSelected(1, true);
  selection->SetSelected(1, false);
  selection->EndChanges();
  EXPECT_EQ(2, recorder.Count(kSelc));
  grid->ClearSelection();
  // Two rows are deselected at once, yet that is one change of the set and one message.
  EXPECT_EQ(3, recorder.Count(kSelc));
  // No selection reads as -1, so callers must test for it before using the result as a row.
  EXPECT_EQ(-1, grid->GetSelectedRow());
  EXPECT_TRUE(grid->GetSelectedRows().empty());
}

TEST_F(TextGridTest, SelectRowInSingleModeMovesTheSelection) {
  GauTextGrid* grid = MakeGrid(1, false, nullptr, 1);
  Fill(grid, {u"a", u"b", u"c"});
  BroadcastRecorder recorder({grid});
  grid->SelectRow(0);
  grid->SelectRow(2);
  EXPECT_EQ((std::vector<int32_t>{2}), grid->GetSelectedRows());
  EXPECT_TRUE(grid->HasListener(mRoot));
  // Moving from row 0 to row 2 deselects one and selects the other, but counts as a single change:
  // two calls, two messages.
  EXPECT_EQ(2, recorder.Count(kSelc));
}

TEST_F(TextGridTest, ApplyComparatorsGivesEveryColumnAComparator) {
  GauTextGrid* grid = MakeGrid(2, false, nullptr, 1);
  Fill(grid, {u"ccc", u"B", u"aa"});
  NimUIPaneListViewFrame* frame = grid->GetListView()->GetListFrame();
  // Without comparators the rows show in model order.
  EXPECT_EQ((std::vector<int32_t>{0, 1, 2}), frame->GetDisplayedRows());
  grid->ApplyComparators();
  // The plain string order: code units, capitals first.
  EXPECT_EQ((std::vector<int32_t>{1, 2, 0}), frame->GetDisplayedRows());

  grid->SetColumnComparator(0, new LengthComparator());
  grid->ApplyComparators();
  // By length B (1), aa (2) and ccc (3) come out as rows 1, 2, 0, the same as in string order.
  EXPECT_EQ((std::vector<int32_t>{1, 2, 0}), frame->GetDisplayedRows());
  grid->SetCellText(u"dddd", 1, 0);
  // The changed cell is sorted in without another ApplyComparators: aa (2), ccc (3), dddd (4) are
  // rows 2, 0, 1.
  EXPECT_EQ((std::vector<int32_t>{2, 0, 1}), frame->GetDisplayedRows());
  // Applying again hands the same comparator over once more, which the view keeps.
  grid->ApplyComparators();
  EXPECT_EQ((std::vector<int32_t>{2, 0, 1}), frame->GetDisplayedRows());
  // A stored comparator replaced before it was applied goes at once; after, with the view.
  grid->SetColumnComparator(0, new LengthComparator());
  grid->SetColumnComparator(0, nullptr);
  grid->SetCellText(u"zz", 2, 0);
  grid->ApplyComparators();
  // The null comparator brings back the string order: ccc, dddd, zz are rows 0, 1, 2. By length zz
  // would have come first, giving 2, 0, 1.
  EXPECT_EQ((std::vector<int32_t>{0, 1, 2}), frame->GetDisplayedRows());
}

TEST_F(TextGridTest, ADoubleClickBroadcasts5000Once) {
  GauTextGrid* grid = MakeGrid(1, false, nullptr, 1);
  Fill(grid, {u"a"});
  BroadcastRecorder recorder({grid});
  int32_t v = 0;
  int32_t h = 0;
  // The point is taken inside the first row and converted, because clicks are sent to the window
  // in screen coordinates. The vertical value comes first.
  NimUIClickDriver::LocalToScreen(grid->GetListView()->GetListFrame(), 5, 10, &v, &h);
  NimUIClickDriver::Click(mWindow, v, h);
  EXPECT_EQ(0, recorder.Count(GauTextGrid::kDoubleClicked));
  // The last argument makes this the second click of a pair; the single click before it must not
  // broadcast.
  NimUIClickDriver::Click(mWindow, v, h, 0, 2);
  EXPECT_EQ(1, recorder.Count(GauTextGrid::kDoubleClicked));
}

TEST_F(TextGridTest, ScrollBarModesOutsideTheThreeChangeNothing) {
  GauTextGrid* grid = MakeGrid(1, false, nullptr, 0);
  grid->SetScrollBarMode(1);
  EXPECT_EQ(1, grid->GetListView()->GetScrollBarMode());
  // The modes are 0, 1 and 2; one value just past each end is tried, and the 1 set before must
  // remain.
  grid->SetScrollBarMode(3);
  grid->SetScrollBarMode(-1);
  EXPECT_EQ(1, grid->GetListView()->GetScrollBarMode());
}
}  // namespace
