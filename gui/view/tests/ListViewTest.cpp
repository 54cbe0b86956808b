/*
 * Exercises the list view from both sides: strings change in a list model, and clicks, keys,
 * scrolling and header changes come from the user's side. The frame keeps panes for the rows that
 * fit and refills them on a rebuild, so the tests read the shown texts back from the panes and
 * count fills to see how often it rebuilt. Selections hold model indexes, whereas clicks, arrow
 * keys and scrolling work in display order; the sorted and inverted cases check the step between
 * the two.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/control/NimUIPaneScrollBar.h"
#include "gui/core/NimUIEvent.h"
#include "gui/menu/NimUIMenuItem.h"
#include "gui/model/NimUIListSelection.h"
#include "gui/model/NimUIStringListModel.h"
#include "gui/model/NimUIStringModelComparator.h"
#include "gui/model/NimUIStringTableModel.h"
#include "gui/model/NimUIPersistentStringModel.h"
#include "gui/testing/NimUIClickDriver.h"
#include "gui/testing/NimUITestControlImps.h"
#include "gui/testing/NimUITestViewImps.h"
#include "gui/view/NimUIPaneListHeader.h"
#include "gui/view/NimUIPaneListView.h"
#include "gui/view/NimUIPaneListViewFrame.h"
#include "gui/view/NimUIStringModelRenderer.h"
#include "gui/view/tests/ViewTestSupport.h"

using NimSys::FourCharCode;

namespace {
std::u16string RowText(int32_t row) { return NimSys::NarrowToWString("row " + std::to_string(row)); }

// A 200 x 95 list view at the root's origin showing a list of strings with 20-pixel cells.
class ListViewTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    mView = new NimUIPaneListView(mRoot, 0);
    // Rectangles are top, left, bottom, right. The 95 pixels hold four whole 20-pixel rows and 15
    // pixels of a fifth, which is why tests expect five panes but a page of four.
    mView->SetFrame(NimUIRect{0, 0, 95, 200});
    mFrame = mView->GetListFrame();
    // Cells ask for 50 by 20 pixels. The frame takes the renderer over, so mRenderer is a borrowed
    // pointer for reading its counts.
    mRenderer = new CountingRenderer(50, 20);
    mView->SetColumnRenderer(0, mRenderer);
  }

  void Fill(int32_t rows) {
    for (int32_t row = 0; row < rows; ++row) mModel.AppendString(RowText(row));
  }
  void Show(std::initializer_list<const char*> texts) {
    for (const std::u16string& text : Texts(texts)) mModel.AppendString(text);
    mView->SetModel(&mModel);
  }

  // The texts of the shown rows of a column, top down.
  std::vector<std::u16string> Shown(int32_t column = 0) const {
    std::vector<std::u16string> texts;
    for (int32_t entry = 0; entry < mFrame->CountRowPanes(); ++entry) {
      // Panes can outnumber the model's rows; the surplus ones are hidden and must not be read as
      // rows with empty text.
      if (mFrame->GetRowPane(entry)->GetVisibleFlag()) texts.push_back(mFrame->GetCellPane(entry, column)->GetText());
    }
    return texts;
  }
  std::vector<int32_t> Selected() const {
    const NimUIListSelection* selection = mView->GetSelection();
    return std::vector<int32_t>(selection->SelectedBegin(), selection->SelectedEnd());
  }
  void ClickRow(int32_t shownRow, uint32_t modifiers = 0) {
    int32_t v = 0;
    int32_t h = 0;
    // Aims 5 pixels into a 20-pixel row, so shown row 3 is hit at 65. The number is a place in the
    // frame and not a model index, and it may lie below the last row.
    NimUIClickDriver::LocalToScreen(mFrame, shownRow * 20 + 5, 10, &v, &h);
    NimUIClickDriver::Click(mWindow, v, h, modifiers);
  }
  bool Key(uint32_t code, uint32_t modifiers = 0) {
    NimUIKeyRecord key;
    key.keyCode = code;
    key.modifiers = modifiers;
    // Goes straight to the frame, so it needs no focus and tells whether the frame took the key.
    return mFrame->HandleKey(key);
  }

  NimUIStringListModel mModel;
  NimUIPaneListView* mView = nullptr;
  NimUIPaneListViewFrame* mFrame = nullptr;
  CountingRenderer* mRenderer = nullptr;
};

TEST_F(ListViewTest, ANewViewHasOneColumnNoModelNoSelectorAndNoVisibleHeader) {
  auto* view = new NimUIPaneListView(mRoot, 0);
  EXPECT_EQ(FourCharCode("lstv"), view->GetPaneKind());
  EXPECT_EQ(FourCharCode("lstf"), view->GetListFrame()->GetPaneKind());
  EXPECT_EQ(1, view->GetColumnCount());
  EXPECT_FALSE(view->GetHeader()->GetVisibleFlag());
  EXPECT_EQ(nullptr, view->GetHeaderPane());
  EXPECT_EQ(NimUIPaneListHeader::kSizingByWeight, view->GetHeader()->GetSizingMode());
  EXPECT_EQ(nullptr, view->GetListFrame()->GetSelector());
  EXPECT_EQ(nullptr, view->GetListFrame()->GetModel());
  EXPECT_EQ(view->GetListFrame(), view->GetFocusParent());
  EXPECT_EQ(FourCharCode("itms"), view->GetListFrame()->GetThemeID());
  // Its horizontal bar comes when the columns are wider than the view.
  EXPECT_EQ(NimUIPaneScrollView::kBarAutomatic, view->GetScrollBarMode());
  // Rows need a renderer and a model.
  view->SetModel(&mModel);
  mModel.AppendString(u"one");
  EXPECT_EQ(0, view->GetListFrame()->CountRowPanes());

  view->ShowHeader(true);
  EXPECT_TRUE(view->GetHeader()->GetVisibleFlag());
  EXPECT_EQ(view->GetHeader(), view->GetHeaderPane());
  view->SetColumnTitle(0, u"Name");
  EXPECT_EQ(u"Name", view->GetHeader()->GetColumnTitle(0));
  auto* control = dynamic_cast<NimUITestListHeaderImp*>(view->GetHeader()->GetImp());
  EXPECT_EQ(u"Name", control->GetItem(0).title);
  // Neither the same title again nor a title for a column that does not exist may write to the
  // control.
  const int32_t sets = control->GetSetItemCount();
  view->SetColumnTitle(0, u"Name");
  view->SetColumnTitle(3, u"None");
  EXPECT_EQ(sets, control->GetSetItemCount());
  view->ShowHeader(false);
  EXPECT_EQ(nullptr, view->GetHeaderPane());
}

TEST_F(ListViewTest, OnlyTheRowsThatFitHavePanesAndTheBarPagesByWholeRows) {
  Fill(10);
  mView->SetModel(&mModel);
  EXPECT_EQ(20, mFrame->GetRowHeight());
  EXPECT_EQ(5, mFrame->CountRowPanes());
  EXPECT_EQ(Texts({"row 0", "row 1", "row 2", "row 3", "row 4"}), Shown());
  NimUIPaneScrollBar* bar = mView->GetVerticalBar();
  int32_t total = 0;
  int32_t page = 0;
  bar->GetState(&total, &page, nullptr);
  EXPECT_EQ(10, total);
  // The bar counts in rows, and a page is the four rows that are wholly visible. Paging by five
  // would skip the part of the fifth row that was cut off.
  EXPECT_EQ(4, page);
  EXPECT_EQ(4, bar->GetPageStep());
  EXPECT_EQ(1, bar->GetStep());
  EXPECT_TRUE(bar->GetVisibleFlag());
  // The bar took its width off the frame, and the hidden header still spreads the column over it.
  EXPECT_EQ(200 - NimUITestScrollBarImp::kThickness, mFrame->GetFrame().Width());
  EXPECT_EQ(184, mView->GetHeader()->GetColumnWidth(0));
  EXPECT_EQ(184, mFrame->GetCellPane(0, 0)->GetFrame().Width());

  // Ten thousand rows in one bracket: one rebuild, still five panes.
  mRenderer->ResetCounts();
  mModel.BeginUpdate();
  Fill(10000);
  mModel.EndUpdate();
  EXPECT_EQ(5, mRenderer->fills);
  EXPECT_EQ(5, mFrame->CountRowPanes());
  EXPECT_EQ(5, mFrame->CountSubPanes());

  dynamic_cast<NimUITestScrollBarImp*>(bar->GetImp())->UserScroll(NimUITestScrollBarImp::kUserTrack, 9000);
  EXPECT_EQ(9000, mFrame->GetFirstRow());
  EXPECT_EQ(5, mFrame->CountRowPanes());
  // Fill numbers its texts from 0 again behind the first ten rows, so model row 9000 reads row
  // 8990.
  EXPECT_EQ(Texts({"row 8990", "row 8991", "row 8992", "row 8993", "row 8994"}), Shown());
  EXPECT_FALSE(mFrame->GetCellPane(0, 0)->GetHiliteState().IsAlternateRow());
  EXPECT_TRUE(mFrame->GetCellPane(1, 0)->GetHiliteState().IsAlternateRow());
}

TEST_F(ListViewTest, TheSortColumnsComparatorOrdersTheRowsStablyAndInversionReversesThem) {
  Show({"b", "a", "c", "a"});
  EXPECT_EQ(Texts({"b", "a", "c", "a"}), Shown());
  NimUIPaneListHeader* header = mView->GetHeader();
  // No comparator: an inverted order shows the model's last row first.
  header->SetSortDirection(0);
  EXPECT_EQ((std::vector<int32_t>{3, 2, 1, 0}), mFrame->GetDisplayedRows());

  mView->SetColumnComparator(0, new NimUIStringModelComparator());
  // In normal direction the order is 1, 3, 0, 2, with the two equal rows in model order. Inversion
  // turns the whole list round, equal rows included, so 3 now comes before 1.
  EXPECT_EQ((std::vector<int32_t>{2, 0, 3, 1}), mFrame->GetDisplayedRows());
  header->SetSortDirection(1);
  EXPECT_EQ((std::vector<int32_t>{1, 3, 0, 2}), mFrame->GetDisplayedRows());
  EXPECT_EQ(Texts({"a", "a", "b", "c"}), Shown());

  // A click on the sort column's title flips the order.
  auto* control = dynamic_cast<NimUITestListHeaderImp*>(header->GetImp());
  mView->ShowHeader(true);
  control->UserClickItem(0);
  EXPECT_EQ(Texts({"c", "b", "a", "a"}), Shown());
  // The view has one column, so index 1 is out of range, even for a null comparator.
  EXPECT_THROW(mView->SetColumnComparator(1, nullptr), std::out_of_range);
}

TEST_F(ListViewTest, InsertingAboveTheSelectedRowKeepsItsElementSelectedWithOneRebuild) {
  Show({"a", "b", "c"});
  mView->SetSelectionMode(NimUIPaneListView::kSingleSelection);
  ClickRow(1);
  ASSERT_EQ((std::vector<int32_t>{1}), Selected());
  EXPECT_TRUE(mFrame->GetRowPane(1)->GetHiliteState().IsSelected());
  EXPECT_TRUE(mFrame->GetRowPane(1)->GetHiliteState().IsFocused());
  EXPECT_TRUE(mFrame->GetRowPane(1)->GetHiliteState().IsEnabled());

  mRenderer->ResetCounts();
  mModel.InsertStringAt(0, u"new");
  EXPECT_EQ((std::vector<int32_t>{2}), Selected());
  // One rebuild fills each of the four rows once. The selection has to move from 1 to 2 before
  // that: done afterwards, the row of a would be filled as selected and the rows would need
  // filling again.
  EXPECT_EQ(4, mRenderer->fills);
  EXPECT_EQ(1, mRenderer->selectedFills);
  EXPECT_EQ(Texts({"new", "a", "b", "c"}), Shown());
  EXPECT_TRUE(mFrame->GetRowPane(2)->GetHiliteState().IsSelected());

  // A changed row refreshes; a removed one goes with its selection.
  mModel.SetStringAt(0, u"first");
  EXPECT_EQ(Texts({"first", "a", "b", "c"}), Shown());
  // The model hands a removed element back to the caller, who has to delete it.
  delete mModel.RemoveElementAt(2);
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(Texts({"first", "a", "c"}), Shown());
}

TEST_F(ListViewTest, AModelChangeClearsTheSelectionAndScrollsBackToTheFirstRow) {
  Fill(10);
  mView->SetModel(&mModel);
  mView->SetSelectionMode(NimUIPaneListView::kSingleSelection);
  mFrame->ScrollToRow(8);
  // Row 8 becomes the last of the four whole rows, so the first is 8 - 3 = 5.
  EXPECT_EQ(5, mFrame->GetFirstRow());
  mView->GetSelection()->SetSelected(7, true);
  mModel.BroadcastModelChanged();
  EXPECT_EQ(0, mFrame->GetFirstRow());
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(RowText(0), Shown().front());

  // While the model's bracket is open a removal takes the rows off the screen at once; its end
  // shows them again.
  mModel.BeginUpdate();
  delete mModel.RemoveElementAt(0);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(u"", mFrame->GetCellPane(0, 0)->GetText());
  delete mModel.RemoveElementAt(0);
  mModel.EndUpdate();
  EXPECT_EQ(Texts({"row 2", "row 3", "row 4", "row 5", "row 6"}), Shown());
}

TEST_F(ListViewTest, ScrollingToARowMovesItToTheNearerEdgeOfTheVisibleRows) {
  Fill(20);
  mView->SetModel(&mModel);
  mFrame->ScrollToRow(4);
  // A row below the visible ones becomes the last whole row, so 4 puts row 1 at the top. Rows 1 to
  // 4 are then in view and asking for 3 moves nothing, while 0 lies above them and becomes the
  // first row.
  EXPECT_EQ(1, mFrame->GetFirstRow());
  mFrame->ScrollToRow(3);
  EXPECT_EQ(1, mFrame->GetFirstRow());
  mFrame->ScrollToRow(0);
  EXPECT_EQ(0, mFrame->GetFirstRow());
  mFrame->ScrollToRow(19);
  // The last page starts at 20 - 4 = 16. Row 40 does not exist, and asking for it leaves the
  // position alone.
  EXPECT_EQ(16, mFrame->GetFirstRow());
  mFrame->ScrollToRow(40);
  EXPECT_EQ(16, mFrame->GetFirstRow());
  int32_t position = 0;
  mView->GetVerticalBar()->GetState(nullptr, nullptr, &position);
  EXPECT_EQ(16, position);
}

TEST_F(ListViewTest, UpAndDownMoveTheLeadThroughTheDisplayOrderAndKeepItVisible) {
  Fill(10);
  mView->SetModel(&mModel);
  // Without a selector the keys are the pane's.
  EXPECT_FALSE(Key(kNimUIKeyDown));
  mView->SetSelectionMode(NimUIPaneListView::kSingleSelection);
  mFrame->TakeFocus();
  // PressKey depends on the focus taken above. With nothing selected, Up starts at the last row
  // and Down, further on, at the first. Row 9 as the last whole row puts row 6 at the top.
  EXPECT_TRUE(NimUIClickDriver::PressKey(kNimUIKeyUp));
  EXPECT_EQ((std::vector<int32_t>{9}), Selected());
  EXPECT_EQ(6, mFrame->GetFirstRow());
  // At the end of the list the key still counts as taken although the selection stays, so it does
  // not go on to the pane's own arrow handling.
  EXPECT_TRUE(Key(kNimUIKeyDown));
  EXPECT_EQ((std::vector<int32_t>{9}), Selected());
  mView->GetSelection()->Clear();
  EXPECT_TRUE(Key(kNimUIKeyDown));
  EXPECT_EQ((std::vector<int32_t>{0}), Selected());
  EXPECT_EQ(0, mFrame->GetFirstRow());
  EXPECT_TRUE(Key(kNimUIKeyUp));
  EXPECT_EQ((std::vector<int32_t>{0}), Selected());
  // Five steps from row 0 reach row 5, which as the last whole row puts row 2 at the top.
  for (int32_t step = 0; step < 5; ++step) EXPECT_TRUE(Key(kNimUIKeyDown));
  EXPECT_EQ((std::vector<int32_t>{5}), Selected());
  EXPECT_EQ(2, mFrame->GetFirstRow());
  // The single selector takes no Shift: the pane's own arrow handling runs, and the frame's image
  // follows its frame, so nothing takes the key.
  EXPECT_FALSE(Key(kNimUIKeyDown, kNimUIModifierShift));
  EXPECT_FALSE(Key(kNimUIKeyLeft));

  // Inverted, Down goes to the row shown below, whatever its model index.
  mView->GetHeader()->SetSortDirection(0);
  // The rows now run 9, 8, 7 and so on, which puts row 5 at position 4. One step down is position
  // 5, and that is model row 4.
  EXPECT_TRUE(Key(kNimUIKeyDown));
  EXPECT_EQ((std::vector<int32_t>{4}), Selected());
  const std::vector<int32_t> rows = mFrame->GetDisplayedRows();
  const int32_t position = static_cast<int32_t>(std::find(rows.begin(), rows.end(), 4) - rows.begin());
  // The first row is a display position, so the selected row's position is compared with it and
  // not its model index. The four whole rows are the first and the three after it.
  EXPECT_GE(position, mFrame->GetFirstRow());
  EXPECT_LE(position, mFrame->GetFirstRow() + 3);
}

TEST_F(ListViewTest, ClicksGoToTheSelectorWithTheShownRow) {
  Show({"a", "b", "c"});
  // A new view has no selector, so this click selects nothing.
  ClickRow(1);
  EXPECT_TRUE(Selected().empty());

  mView->SetSelectionMode(NimUIPaneListView::kPlatformSelection);
  mView->GetHeader()->SetSortDirection(0);
  // Inverted, the view shows c, b, a. The top row is therefore model row 2, and the Shift click
  // two rows further down takes in all three.
  ClickRow(0);
  EXPECT_EQ((std::vector<int32_t>{2}), Selected());
  ClickRow(2, kNimUIModifierShift);
  EXPECT_EQ((std::vector<int32_t>{0, 1, 2}), Selected());
  // Points give the vertical coordinate first. The answer is a model row: 2 at the top, 0 between
  // 40 and 60, and -1 at 75, since the three rows end at 60.
  EXPECT_EQ(2, mView->RowAtPoint(NimUIPoint{5, 5}, true));
  EXPECT_EQ(0, mView->RowAtPoint(NimUIPoint{45, 5}, true));
  EXPECT_EQ(-1, mView->RowAtPoint(NimUIPoint{75, 5}, true));
  // Below the last row: the platform selector clears the selection.
  ClickRow(3);
  EXPECT_TRUE(Selected().empty());

  mView->SetSelectionMode(NimUIPaneListView::kSingleSelection);
  ClickRow(0);
  // Shown row 4 is hit at 85, below the rows. The single selector keeps its selection there, where
  // the platform selector cleared it.
  ClickRow(4);
  EXPECT_EQ((std::vector<int32_t>{2}), Selected());
  mView->SetSelectionMode(NimUIPaneListView::kNoSelection);
  ClickRow(1);
  // Taking the selector away leaves the selection as it was; clicks no longer change it.
  EXPECT_EQ((std::vector<int32_t>{2}), Selected());

  // A point on the header is no row when clipped.
  mView->ShowHeader(true);
  const NimUIRect frame = mFrame->GetFrame();
  EXPECT_EQ(NimUITestListHeaderImp::kHeight, frame.top);
  EXPECT_EQ(-1, mView->RowAtPoint(NimUIPoint{5, 5}, true));
  EXPECT_EQ(2, mView->RowAtPoint(NimUIPoint{frame.top + 5.0, 5}, true));
  // Without clipping, a point 3 pixels above the frame counts as the first shown row.
  EXPECT_EQ(2, mView->RowAtPoint(NimUIPoint{frame.top - 3.0, 5}, false));
}

TEST_F(ListViewTest, SelectAllIsTheSelectorsWhileTheFrameIsEnabledAndHasRows) {
  mView->SetSelectionMode(NimUIPaneListView::kPlatformSelection);
  mFrame->TakeFocus();
  NimUICommand selectAll;
  selectAll.code = FourCharCode("sela");
  NimUIMenuItem item;
  item.SetCommand(FourCharCode("sela"));
  // An empty model leaves the commands to other commanders.
  mView->SetModel(&mModel);
  // The answer tells whether the frame took the command. An empty list has nothing to select, so
  // it declines both the command and the menu item.
  EXPECT_FALSE(mFrame->ObeyCommand(selectAll));
  EXPECT_FALSE(mFrame->UpdateMenuItem(&item));

  Fill(3);
  EXPECT_TRUE(mApplication->DispatchMenuItemUpdate(&item));
  EXPECT_TRUE(item.IsEnabled());
  EXPECT_TRUE(mApplication->DispatchEvent(selectAll));
  EXPECT_EQ((std::vector<int32_t>{0, 1, 2}), Selected());
  // True means that the frame has spoken for the item. The item itself is disabled, because all
  // three rows are already selected.
  EXPECT_TRUE(mFrame->UpdateMenuItem(&item));
  EXPECT_FALSE(item.IsEnabled());

  NimUIEvent deselect(FourCharCode("dsla"));
  NimUICommand deselectAll;
  deselectAll.code = deselect.GetCode();
  // The command just points to the event, so the event has to live until the last ObeyCommand
  // below.
  deselectAll.event = &deselect;
  mView->Disable();
  // The disabled frame refuses the command and the three rows stay selected; the same command
  // clears them once the view is enabled again.
  EXPECT_FALSE(mFrame->ObeyCommand(deselectAll));
  EXPECT_EQ(3, mView->GetSelection()->GetSelectedCount());
  item.SetCommand(FourCharCode("dsla"));
  EXPECT_TRUE(mFrame->UpdateMenuItem(&item));
  EXPECT_TRUE(item.IsEnabled());
  mView->Enable();
  EXPECT_TRUE(mFrame->ObeyCommand(deselectAll));
  EXPECT_TRUE(Selected().empty());
}

TEST_F(ListViewTest, AHiddenColumnIsClearedAndTakesNoRoom) {
  NimUIStringTableModel table(3);
  for (int32_t row = 0; row < 2; ++row) {
    table.AppendRow();
    for (int32_t column = 0; column < 3; ++column) {
      table.SetItemText(row, column, NimSys::NarrowToWString(std::to_string(row) + "/" + std::to_string(column)));
    }
  }
  mView->SetColumnCount(3);
  auto* second = new CountingRenderer(30, 20);
  mView->SetColumnRenderer(0, new CountingRenderer(30, 20));
  mView->SetColumnRenderer(1, second);
  mView->SetModel(&table);
  // Two of the three columns have a renderer, which is not enough: rows appear when the last
  // column gets one.
  EXPECT_EQ(0, mFrame->CountRowPanes());
  mView->SetColumnRenderer(2, new CountingRenderer(30, 20));
  EXPECT_EQ(Texts({"0/1", "1/1"}), Shown(1));
  EXPECT_EQ(Texts({"0/2", "1/2"}), Shown(2));

  mView->SetColumnSizingMode(NimUIPaneListHeader::kSizingByUser);
  mView->SetColumnWidth(0, 40);
  mView->SetColumnWidth(2, 100);
  mView->SetColumnVisible(1, false);
  EXPECT_FALSE(mView->IsColumnVisible(1));
  EXPECT_FALSE(mFrame->GetCellPane(0, 1)->GetVisibleFlag());
  EXPECT_EQ(u"", mFrame->GetCellPane(0, 1)->GetText());
  // Column 0 takes 0 to 40 and column 2 follows at once from 40 to 140. The hidden column between
  // them keeps its cell pane but adds nothing to the offset or to the bar's total.
  EXPECT_EQ((NimUIRect{0, 40, 20, 140}), mFrame->GetCellPane(0, 2)->GetFrame());
  int32_t total = 0;
  mView->GetHorizontalBar()->GetState(&total, nullptr, nullptr);
  EXPECT_EQ(40 + 100, total);

  // Moving a column shows at once.
  mView->MoveColumn(2, 0);
  // Column 2 now comes first with its 100 pixels and pushes column 0 to 100 to 140. Cells are
  // still looked up by logical column, whatever the visual order.
  EXPECT_EQ((NimUIRect{0, 0, 20, 100}), mFrame->GetCellPane(0, 2)->GetFrame());
  EXPECT_EQ((NimUIRect{0, 100, 20, 140}), mFrame->GetCellPane(0, 0)->GetFrame());
  EXPECT_GE(mView->GetPreferredColumnWidth(2), 30);
  // The table is a local and is destroyed before the fixture's view, so the view must let go of it
  // here.
  mView->SetModel(nullptr);
}

TEST_F(ListViewTest, AColumnStartsAsWideAsItsTitleAndCellsAndKeepsTheWidthSetForIt) {
  mView->SetColumnSizingMode(NimUIPaneListHeader::kSizingByUser);
  mView->SetColumnTitle(0, u"A rather long title");
  Show({"a", "b"});
  // The title has 19 characters of 7 pixels, and the header adds 11, which makes 144.
  const int32_t title = 19 * 7 + 11;
  struct Case {
    int32_t asked;
    int32_t fitted;
  };
  // The cells' renderer wants 50 pixels; the title more.
  for (const Case& c : {Case{20, title}, Case{title + 1, title + 1}, Case{400, 400}}) {
    // The column gets the largest of the width asked for, the title's and the cells'. Asking for
    // 20 therefore ends at 144, while 145 and 400 stand as asked.
    mView->FitColumnWidth(0, c.asked);
    EXPECT_EQ(c.fitted, mView->GetHeader()->GetColumnWidth(0)) << c.asked;
  }
  // A width set for the column (the user's, restored) stands even below the title's.
  mView->SetColumnWidth(0, 60);
  EXPECT_EQ(60, mView->GetHeader()->GetColumnWidth(0));
}

TEST_F(ListViewTest, AColumnGrowsWithItsCellsUntilTheUserMakesItNarrower) {
  mView->SetColumnSizingMode(NimUIPaneListHeader::kSizingByUser);
  mView->SetColumnRenderer(0, new NimUIStringModelRenderer(2, 2));
  Show({"Waiting"});
  mView->FitColumnWidth(0, 10);
  // The 4 is the renderer's margin of 2 on either side of the text.
  const auto needs = [](int32_t characters) { return characters * NimUITestPaneImp::kCharWidth + 4; };
  struct Step {
    const char* text;
    int32_t width;
  };
  // The column follows a longer text at once, cells and all, and keeps its width for a shorter one.
  for (const Step& step : {Step{"Processing page 5 of 20", needs(23)}, Step{"Processing page 10 of 20", needs(24)},
                           Step{"Done", needs(24)}}) {
    mModel.SetStringAt(0, NimSys::NarrowToWString(step.text));
    mView->GrowColumnsToContent();
    EXPECT_EQ(step.width, mView->GetHeader()->GetColumnWidth(0)) << step.text;
    // The cell is checked too, since a width that stopped at the header would still cut the text
    // off in the row.
    EXPECT_EQ(step.width, mFrame->GetCellPane(0, 0)->GetFrame().Width()) << step.text;
  }
  // Narrowed by the user, the column keeps the user's width.
  mView->SetColumnWidth(0, 60);
  mModel.SetStringAt(0, u"Processing page 11 of 20 once more");
  mView->GrowColumnsToContent();
  EXPECT_EQ(60, mView->GetHeader()->GetColumnWidth(0));
}

// A list without a visible header spreads its column over its width and cannot scroll it sideways:
// it asks for its widest row (a list of pages shows each page's whole title), its bar included.
// With a visible header the columns scroll and the rows ask for nothing across.
TEST_F(ListViewTest, AListWithoutAVisibleHeaderAsksForItsWidestRow) {
  mView->SetColumnRenderer(0, new NimUIStringModelRenderer(2, 2));
  const auto needs = [](int32_t characters) { return characters * NimUITestPaneImp::kCharWidth + 4; };
  Show({"General", "Color Management", "E-Mail"});
  int32_t alone = 0;
  mView->GetMinimumSize(&alone, nullptr);
  // Color Management is the longest of the three titles, with 16 characters.
  EXPECT_EQ(needs(16), alone);
  // A longer title, and rows enough for the vertical bar.
  mModel.SetStringAt(1, u"Color Management Settings");
  Fill(10);
  int32_t barred = 0;
  mView->GetMinimumSize(&barred, nullptr);
  // The longest title now has 25 characters. Thirteen rows are more than the four that fit, so the
  // vertical bar shows, and its thickness is added because it takes that width off the rows.
  EXPECT_EQ(needs(25) + NimUITestScrollBarImp::kThickness, barred);

  mView->GetHeader()->Show();
  int32_t headed = 0;
  mView->GetMinimumSize(&headed, nullptr);
  EXPECT_LT(headed, needs(25));
}

TEST_F(ListViewTest, RenderersAndComparatorsBelongToTheFrame) {
  int32_t deleted = 0;
  auto* renderer = new CountingRenderer(50, 20, &deleted);
  mView->SetColumnRenderer(0, renderer);
  Show({"a"});
  renderer->ResetCounts();
  // Setting the renderer that is already there must neither delete it nor rebuild the rows.
  // Deleting the old one first would leave the frame with a dangling pointer.
  mView->SetColumnRenderer(0, renderer);
  EXPECT_EQ(0, deleted);
  EXPECT_EQ(0, renderer->fills + renderer->created);
  // A refused call must not take the renderer over: column 0 still uses it, so deleting it here
  // would free it under the frame.
  EXPECT_THROW(mView->SetColumnRenderer(1, renderer), std::out_of_range);
  EXPECT_THROW(mFrame->GetPreferredColumnWidth(1), std::out_of_range);
  EXPECT_EQ(0, deleted);
  // A column without a renderer shows no rows; a column dropped takes its renderer along.
  mView->SetColumnCount(2);
  EXPECT_EQ(0, deleted);
  EXPECT_EQ(0, mFrame->CountRowPanes());
  // Dropping the column deletes the renderer inside the test, while the local counter it reports
  // to still exists.
  mView->SetColumnCount(0);
  EXPECT_EQ(1, deleted);
}

TEST_F(ListViewTest, WhileRowsHaveNoHeightNothingDividesByIt) {
  mView->SetColumnRenderer(0, new CountingRenderer(50, 0));
  Fill(10);
  mView->SetModel(&mModel);
  // The row height is the natural divisor for the rows that fit, the page step and the row under a
  // point. At 0 each of them has to answer without it: no panes, a step of 0 and row -1.
  EXPECT_EQ(0, mFrame->GetRowHeight());
  EXPECT_EQ(0, mFrame->CountRowPanes());
  EXPECT_EQ(0, mView->GetVerticalBar()->GetPageStep());
  mFrame->ScrollToRow(8);
  EXPECT_EQ(0, mFrame->GetFirstRow());
  EXPECT_EQ(-1, mFrame->RowAtPoint(NimUIPoint{30, 5}));
  mView->SetSelectionMode(NimUIPaneListView::kSingleSelection);
  // Moving the selection does not need a height, so Up still reaches the last row; just the
  // scrolling is left out.
  EXPECT_TRUE(Key(kNimUIKeyUp));
  EXPECT_EQ((std::vector<int32_t>{9}), Selected());
  EXPECT_EQ(0, mFrame->GetFirstRow());
}

TEST_F(ListViewTest, TheFrameTakesNoDropAndAViewsDescriptionSetsItUp) {
  Show({"a"});
  // The drag is null, so the frame has to refuse before it looks at it.
  EXPECT_FALSE(mFrame->DragEnter(nullptr));
  EXPECT_FALSE(mFrame->DragOver(nullptr));
  EXPECT_FALSE(mFrame->Drop(nullptr));
  mView->SetAcceptsDrops(true);
  EXPECT_TRUE(mFrame->AcceptsDrops());
  EXPECT_TRUE(mView->AcceptsDrops());
  mView->SetAcceptsDrops(false);

  auto* renderer = new NimUIStringModelRenderer(2, 2);
  // The entries carry pointers as integers, and the view takes its renderer, model and selection
  // mode from those under its own ID, 77.
  const NimUIDescriptionEntry description[] = {{77, FourCharCode("rndr"), reinterpret_cast<intptr_t>(renderer)},
                                               {77, FourCharCode("modl"), reinterpret_cast<intptr_t>(&mModel)},
                                               {77, FourCharCode("selm"), 1},
                                               {0, 0, 0}};
  auto* view = new NimUIPaneListView(mRoot, 77, description);
  view->SetFrame(NimUIRect{100, 0, 200, 200});
  NimUIPaneListViewFrame* frame = view->GetListFrame();
  EXPECT_EQ(&mModel, frame->GetModel());
  EXPECT_NE(nullptr, frame->GetSelector());
  // The model holds one string, yet there are five panes: their number follows from the view's 100
  // pixels and the row height, not from the count of rows.
  ASSERT_EQ(5, frame->CountRowPanes());
  // The string renderer's cell: a container whose static text fills it inside the margin.
  NimUIPane* cell = frame->GetCellPane(0, 0);
  ASSERT_EQ(1, cell->CountSubPanes());
  EXPECT_EQ(u"a", cell->GetSubPane(0)->GetText());
  EXPECT_EQ(2, cell->GetSubPane(0)->GetFrame().top);
  // A row is one line of text plus the margin of 2 above and below it.
  EXPECT_EQ(NimUITestPaneImp::kTextHeight + 4, frame->GetRowHeight());
  auto* text = dynamic_cast<NimUITestStaticTextImp*>(cell->GetSubPane(0)->GetImp());
  ASSERT_NE(nullptr, text);
  EXPECT_EQ(2, text->GetTruncation());
  EXPECT_EQ(1 * NimUITestPaneImp::kCharWidth + 4, view->GetPreferredColumnWidth(0));
  // Calls the renderer directly on a cell that shows a, to see that a null model empties it.
  renderer->UpdateCellPane(cell, nullptr, NimUICellState());
  EXPECT_EQ(u"", cell->GetSubPane(0)->GetText());
  view->SetModel(nullptr);
}
}  // namespace
