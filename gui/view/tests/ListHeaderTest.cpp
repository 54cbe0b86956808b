/*
 * Drives a list header through its own calls and through the test control behind it, then compares
 * the header's answers, the items the control was given and the kinds of change that were
 * broadcast. A column keeps its logical index for good, while positions and items follow the
 * visual order, so the tests that move or hide columns check how one maps to the other. A recorder
 * notes broadcasts from the moment it is attached, so its place in a test decides what the
 * expected list holds.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "gui/testing/NimUITestViewImps.h"
#include "gui/view/ListHeaderParameter.h"
#include "gui/view/NimUIPaneListHeader.h"
#include "gui/view/tests/ViewTestSupport.h"
#include "sysframework/file/NoxFileSpec.h"
#include "sysframework/prefs/BasicPreferenceGroup.h"
#include "sysframework/prefs/NoxPreferencesBasic.h"
#include "sysframework/prefs/PreferenceStoreRegistry.h"
#include "testing/TempFolder.h"

using NimSys::FourCharCode;
using NimSys::NoxPreferencesGroupRef;

namespace {
// Records the kinds of the 'lhch' broadcasts of a header.
class KindRecorder : public NimSys::Listener {
 public:
  explicit KindRecorder(NimSys::Broadcaster* header) { header->AddListener(this); }
  bool ListenToMessage(NimSys::Broadcaster*, uint32_t message, NimSys::BroadcastParameter* parameter) override {
    // The cast answers null for a missing parameter or one of another type, so such a message adds
    // nothing to the list.
    auto* change = dynamic_cast<ListHeaderBroadcastParameter*>(parameter);
    if (message == ListHeaderParameter::kMessage && change != nullptr) kinds.push_back(change->GetValue()->GetKind());
    return true;
  }
  std::vector<int32_t> kinds;
};

// A 300-pixel header with the columns a test asks for, sized by the user unless a test says so.
class ListHeaderTest : public ViewTest {
 protected:
  // Titles are the letters from A on, so column 2 is titled C and a mix-up of columns shows in the
  // title. Three columns of 100 pixels fill the frame exactly.
  NimUIPaneListHeader* MakeHeader(int32_t columns, uint32_t id = 0) {
    auto* header = new NimUIPaneListHeader(mRoot, id);
    header->SetFrame(NimUIRect{0, 0, 24, 300});
    for (int32_t column = 0; column < columns; ++column) {
      header->InsertColumn(column, NimSys::NarrowToWString(std::string(1, static_cast<char>('A' + column))), 100);
    }
    return header;
  }
  static NimUITestListHeaderImp* Control(NimUIPaneListHeader* header) {
    return dynamic_cast<NimUITestListHeaderImp*>(header->GetImp());
  }
  // Lists the logical indexes in visual order. Hidden columns are included: with column 2 moved to
  // the front and column 0 hidden, the answer is still 2, 0, 1.
  static std::vector<int32_t> Order(NimUIPaneListHeader* header) {
    std::vector<int32_t> order;
    for (int32_t position = 0; position < header->GetColumnCount(); ++position) {
      order.push_back(header->GetLogicalIndex(position));
    }
    return order;
  }
};

TEST_F(ListHeaderTest, TheFirstColumnBecomesTheSortColumnAndLaterOnesKeepIt) {
  auto* header = new NimUIPaneListHeader(mRoot, 0);
  EXPECT_EQ(FourCharCode("lhea"), header->GetPaneKind());
  EXPECT_EQ(-1, header->GetSelectedColumn());
  KindRecorder recorder(header);
  header->InsertColumn(0, u"Name", 100);
  header->InsertColumn(1, u"Size", 80);
  // Just the first insertion broadcasts: it turns the sort column from -1 to 0, and the second
  // finds one already chosen.
  EXPECT_EQ((std::vector<int32_t>{ListHeaderParameter::kSortColumnChanged}), recorder.kinds);
  EXPECT_EQ(0, header->GetSelectedColumn());
  EXPECT_EQ(1, header->GetSortDirection());
  EXPECT_FALSE(header->IsSortInverted());
  EXPECT_EQ(2, header->GetTotalWeight());
  EXPECT_EQ(80, header->GetColumnWidth(1));
  EXPECT_EQ(u"Size", Control(header)->GetItem(1).title);
  EXPECT_EQ(10, Control(header)->GetItem(1).minimumWidth);
  EXPECT_EQ(4 * NimUITestPaneImp::kCharWidth + 11, header->GetPreferredColumnWidth(1));
  // Reading a column that does not exist answers 0 or an empty title, whereas setting its weight
  // throws.
  EXPECT_EQ(0, header->GetColumnWidth(7));
  EXPECT_EQ(u"", header->GetColumnTitle(-1));

  header->Clear();
  EXPECT_EQ(0, header->GetColumnCount());
  EXPECT_EQ(0, header->GetTotalWeight());
  EXPECT_EQ(0, Control(header)->CountItems());
  EXPECT_EQ(-1, header->GetSelectedColumn());
}

TEST_F(ListHeaderTest, MoveColumnTakesTheColumnOutAndInsertsItBeforeTheInsertionPoint) {
  struct MoveCase {
    int32_t column;
    int32_t insertionPoint;
    std::vector<int32_t> order;
  };
  // The insertion point counts positions while the column is still in place. Column 0 to point 3
  // leaves 1, 2 and goes behind both. Point 1 describes the place that column 0 or column 1
  // already has, so nothing moves. Points 4 and -1 and column 3 are out of range and are ignored.
  const MoveCase cases[] = {{0, 3, {1, 2, 0}}, {0, 1, {0, 1, 2}},  {2, 0, {2, 0, 1}}, {1, 1, {0, 1, 2}},
                            {0, 4, {0, 1, 2}}, {0, -1, {0, 1, 2}}, {3, 0, {0, 1, 2}}, {1, 3, {0, 2, 1}}};
  for (const MoveCase& c : cases) {
    auto* header = MakeHeader(3);
    // Column 2 gets a width unlike the others' 100, so the check below notices a width that stayed
    // with the position instead of going with the column.
    header->SetColumnWidth(2, 50);
    KindRecorder recorder(header);
    // Counted after the width change, so that a later difference comes from the move.
    const int32_t sets = Control(header)->GetSetItemCount();
    header->MoveColumn(c.column, c.insertionPoint);
    EXPECT_EQ(c.order, Order(header)) << c.column << " to " << c.insertionPoint;
    EXPECT_TRUE(recorder.kinds.empty());
    // The items follow the visual order with their widths, and the sort indicator stays on column 0.
    for (int32_t position = 0; position < 3; ++position) {
      const int32_t column = c.order[static_cast<size_t>(position)];
      EXPECT_EQ(header->GetColumnTitle(column), Control(header)->GetItem(position).title);
    }
    EXPECT_EQ(50, header->GetColumnWidth(2));
    EXPECT_EQ(0, header->GetSelectedColumn());
    if (c.order == std::vector<int32_t>{0, 1, 2}) {
      EXPECT_EQ(sets, Control(header)->GetSetItemCount());
    }
    // Each case needs a header in the original order, so this one goes before the next is made.
    delete header;
  }
}

TEST_F(ListHeaderTest, WidthsNeverFallBelowTheMinimumAndFollowTheWeightsInWeightedSizing) {
  auto* header = MakeHeader(2);
  KindRecorder recorder(header);
  header->SetColumnWidth(0, 3);
  EXPECT_EQ(10, header->GetColumnWidth(0));
  // The content width becomes the column's minimum, so the request for 20 below ends at 40. The
  // nominal width then sets minimum and width together to 60.
  header->SetColumnContentWidth(1, 40);
  EXPECT_EQ(40, Control(header)->GetItem(1).minimumWidth);
  header->SetColumnWidth(1, 20);
  EXPECT_EQ(40, header->GetColumnWidth(1));
  header->SetColumnNominalWidth(1, 60);
  EXPECT_EQ(60, header->GetColumnWidth(1));
  EXPECT_EQ(60, header->GetColumnMinimumWidth(1));
  // One broadcast for each of the four setters above, also where the width asked for was raised to
  // the minimum.
  EXPECT_EQ(std::vector<int32_t>(4, ListHeaderParameter::kColumnsChanged), recorder.kinds);
  int32_t w = 0;
  int32_t h = 0;
  header->GetMinimumSize(&w, &h);
  EXPECT_EQ(10 + 60, w);
  EXPECT_EQ(NimUITestListHeaderImp::kHeight, h);

  // Weighted: each column starts from its minimum and the rest of the 300 pixels goes 1 : 2.
  header->SetSizingMode(NimUIPaneListHeader::kSizingByWeight);
  header->SetColumnWeight(1, 2);
  EXPECT_EQ(3, header->GetTotalWeight());
  // The minimums take 10 + 60 = 70 and leave 230 for three shares. Column 0 gets 230 / 3, rounded
  // down to 76, and column 1 the other 154, so the widths add up to 300 with no pixel lost.
  EXPECT_EQ(10 + 76, header->GetColumnWidth(0));
  EXPECT_EQ(60 + 154, header->GetColumnWidth(1));
  // In this mode the widths follow from the weights, so asking for 150 changes nothing.
  header->SetColumnWidth(0, 150);
  EXPECT_EQ(86, header->GetColumnWidth(0));
  // At 100 pixels the minimums leave 30, shared out as 10 and 20.
  header->ResizeFrameTo(100, 24);
  EXPECT_EQ(10 + 10, header->GetColumnWidth(0));
  EXPECT_EQ(60 + 20, header->GetColumnWidth(1));
  EXPECT_THROW(header->SetColumnWeight(2, 1), std::out_of_range);
  EXPECT_THROW(header->SetColumnWeight(-1, 1), std::out_of_range);
}

TEST_F(ListHeaderTest, HidingTheSortColumnMovesTheIndicatorToTheFirstVisibleColumnInVisualOrder) {
  auto* header = MakeHeader(3);
  // The visual order becomes 2, 0, 1. The first visible column is then not column 0, which tells a
  // search by position from one by logical index.
  header->MoveColumn(2, 0);
  header->SetSelectedColumn(1);
  KindRecorder recorder(header);
  header->SetColumnVisible(1, false);
  EXPECT_EQ(2, header->GetSelectedColumn());
  // Hiding the sort column broadcasts twice, first the new sort column and then the changed
  // columns.
  EXPECT_EQ((std::vector<int32_t>{ListHeaderParameter::kSortColumnChanged, ListHeaderParameter::kColumnsChanged}),
            recorder.kinds);
  EXPECT_EQ(2, Control(header)->CountItems());
  // A hidden column has no visible index, and its width reads as the minimum of 10 instead of its
  // 100.
  EXPECT_EQ(-1, header->GetVisualIndex(1));
  EXPECT_EQ(10, header->GetColumnWidth(1));

  header->SetColumnVisible(2, false);
  header->SetColumnVisible(0, false);
  EXPECT_EQ(-1, header->GetSelectedColumn());
  EXPECT_EQ(0, Control(header)->CountItems());
  // Without a sort column the direction is column 0's; hidden, it reads as normal and stays.
  EXPECT_EQ(1, header->GetSortDirection());
  header->SetSortDirection(0);
  EXPECT_FALSE(header->IsSortInverted());

  header->SetColumnVisible(0, true);
  EXPECT_EQ(10, header->GetColumnWidth(0));
  // With column 0 visible again the direction can be set on it, although showing it did not make
  // it the sort column.
  header->SetSortDirection(0);
  EXPECT_EQ(0, Control(header)->GetItem(0).sortDirection);
  EXPECT_TRUE(header->IsSortInverted());
  EXPECT_EQ(-1, header->GetSelectedColumn());
}

TEST_F(ListHeaderTest, AVisibleIndexMapsToTheColumnWithThatManyVisibleColumnsBeforeIt) {
  auto* header = MakeHeader(3);
  header->MoveColumn(2, 0);
  header->SetColumnVisible(0, false);
  ASSERT_EQ((std::vector<int32_t>{2, 0, 1}), Order(header));
  // Column 0, in the middle, is hidden, so the items are columns 2 and 1. Item 1 is therefore the
  // column at position 2, and item 2 is past the end.
  EXPECT_EQ(2, header->GetLogicalIndexOfItem(0));
  EXPECT_EQ(1, header->GetLogicalIndexOfItem(1));
  EXPECT_EQ(-1, header->GetLogicalIndexOfItem(2));
  EXPECT_EQ(-1, header->GetLogicalIndexOfItem(-1));
  EXPECT_EQ(0, header->GetVisualIndex(2));
  EXPECT_EQ(1, header->GetVisualIndex(1));
  // Positions count hidden columns too, so column 0 still has one.
  EXPECT_EQ(1, header->GetVisualPosition(0));
}

TEST_F(ListHeaderTest, TheControlSelectsFlipsAndResizesAsTheUserActs) {
  auto* header = MakeHeader(3);
  NimUITestListHeaderImp* control = Control(header);
  KindRecorder recorder(header);
  // The first click selects another column in normal direction. Further clicks on the same title
  // flip it, here to inverted and back.
  EXPECT_TRUE(control->UserClickItem(1));
  EXPECT_EQ(1, header->GetSelectedColumn());
  EXPECT_EQ(1, header->GetSortDirection());
  EXPECT_TRUE(control->UserClickItem(1));
  EXPECT_TRUE(header->IsSortInverted());
  EXPECT_TRUE(control->UserClickItem(1));
  EXPECT_FALSE(header->IsSortInverted());
  // An item the control does not have changes nothing.
  EXPECT_FALSE(control->UserClickItem(3));
  EXPECT_EQ(1, header->GetSelectedColumn());

  EXPECT_TRUE(control->UserDragDivider(2, 4));
  EXPECT_EQ(10, header->GetColumnWidth(2));
  EXPECT_TRUE(control->UserDragDivider(2, 140));
  EXPECT_EQ(140, header->GetColumnWidth(2));
  // One kind for each act that took effect, in order: the selection, two flips and two drags. The
  // click on the item that does not exist left no entry.
  EXPECT_EQ((std::vector<int32_t>{1, 2, 2, 0, 0}), recorder.kinds);
  EXPECT_EQ(NimUITestListHeaderImp::kResizeCursor, control->GetDividerCursor());

  header->SetSizingMode(NimUIPaneListHeader::kSizingByWeight);
  // Dividers are fixed in weighted sizing. Changing the mode does not share out the widths by
  // itself: equal weights would give each column 10 + 270 / 3 = 100, yet column 2 still reads 140.
  EXPECT_FALSE(control->UserDragDivider(2, 30));
  EXPECT_EQ(140, header->GetColumnWidth(2));
  EXPECT_EQ(NimUITestListHeaderImp::kArrowCursor, control->GetDividerCursor());
}

TEST_F(ListHeaderTest, RemovingItemsKeepsTheIndicatorOnItsItemOrTheOneBefore) {
  auto* header = MakeHeader(4);
  NimUITestListHeaderImp* control = Control(header);
  // These calls go to the control and bypass the header. Removing selected item 2 moves the
  // indicator to item 1; selected item 0 has none before it, so the indicator is lost although
  // items remain.
  control->SetSelectedItem(2);
  control->RemoveItem(2);
  EXPECT_EQ(1, control->GetSelectedItem());
  control->SetSelectedItem(0);
  control->RemoveItem(0);
  EXPECT_EQ(-1, control->GetSelectedItem());
  EXPECT_THROW(control->GetItem(5), std::out_of_range);
  const int32_t sets = control->GetSetItemCount();
  // A refused item must not be counted, or the tests that compare set counts would see writes that
  // did not happen.
  EXPECT_THROW(control->SetItem(5, NimUIListHeaderItem()), std::out_of_range);
  EXPECT_EQ(sets, control->GetSetItemCount());
}

TEST_F(ListHeaderTest, SavedStateRestoresOrderWidthsVisibilityAndSort) {
  auto* saved = MakeHeader(3);
  // The order becomes 2, 0, 1 with column 1 hidden at position 2. Order, widths, visibility and
  // sort all differ from those of a fresh header, so a restore that skips one of them shows.
  saved->MoveColumn(2, 0);
  saved->SetColumnWidth(0, 70);
  saved->SetColumnWidth(2, 120);
  saved->SetColumnVisible(1, false);
  saved->SetSelectedColumn(2);
  saved->SetSortDirection(0);
  NoxPreferencesGroupRef group(new NimSys::BasicPreferenceGroup());
  saved->SavePreferences(group);

  NoxPreferencesGroupRef written = group->GetGroup("Header");
  ASSERT_TRUE(written);
  EXPECT_EQ(2, written->GetInteger("Selected Column"));
  EXPECT_TRUE(written->GetBool("Inverted Sort Order"));
  // Column groups are keyed by visual position and hold the logical index inside, which is how the
  // order is kept: position 0 holds column 2 with its width of 120.
  NoxPreferencesGroupRef first = written->GetGroup("Column Visual Index=0");
  ASSERT_TRUE(first);
  EXPECT_EQ(2, first->GetInteger("Logical Index"));
  EXPECT_TRUE(first->GetBool("Visible"));
  EXPECT_EQ(120, first->GetInteger("Width"));
  NoxPreferencesGroupRef third = written->GetGroup("Column Visual Index=2");
  ASSERT_TRUE(third);
  EXPECT_FALSE(third->GetBool("Visible"));

  auto* restored = MakeHeader(3);
  KindRecorder recorder(restored);
  restored->LoadPreferences(group);
  EXPECT_EQ((std::vector<int32_t>{2, 0, 1}), Order(restored));
  EXPECT_EQ(70, restored->GetColumnWidth(0));
  EXPECT_EQ(120, restored->GetColumnWidth(2));
  EXPECT_FALSE(restored->IsColumnVisible(1));
  EXPECT_EQ(2, restored->GetSelectedColumn());
  EXPECT_TRUE(restored->IsSortInverted());
  EXPECT_EQ(Control(saved)->CountItems(), Control(restored)->CountItems());
  EXPECT_FALSE(recorder.kinds.empty());

  // A group without visual index 2 restores positions 0 and 1 and leaves the sort alone.
  written->RemoveItem("Column Visual Index=2");
  auto* partial = MakeHeader(3);
  partial->SetSelectedColumn(1);
  partial->LoadPreferences(group);
  EXPECT_EQ((std::vector<int32_t>{2, 0, 1}), Order(partial));
  EXPECT_EQ(1, partial->GetSelectedColumn());
  EXPECT_FALSE(partial->IsSortInverted());
  // A null group and one without a header entry are both accepted; the calls need just return.
  partial->LoadPreferences(NoxPreferencesGroupRef());
  partial->LoadPreferences(NoxPreferencesGroupRef(new NimSys::BasicPreferenceGroup()));
}

TEST_F(ListHeaderTest, AWindowKeepsTheStateUnderThePaneIDOfAHeaderWithAnIDOfItsOwn) {
  TempFolder folder("qx-gui-header");
  auto* store = new NimSys::NoxPreferencesBasic();
  store->SetFileSpec(NimSys::NoxFileSpec(folder.File("Test Prefs").c_str()));
  NimSys::SetUserPreferencesStore(store);
  mWindow->SetPersistFlags(NimUIWindow::kPersistOn);

  // The ID names the stored group, so 1234 is found below as Pane ID=1234 with the header's group
  // inside it.
  auto* header = MakeHeader(2, 1234);
  header->SetColumnWidth(1, 90);
  header->MoveColumn(1, 0);
  mWindow->SaveGeometry();
  NoxPreferencesGroupRef windowGroup = mWindow->GetPrefsGroup(true);
  ASSERT_TRUE(windowGroup);
  ASSERT_TRUE(windowGroup->GetGroup("Pane ID=1234"));
  EXPECT_TRUE(windowGroup->GetGroup("Pane ID=1234")->GetGroup("Header"));

  // Changed after the save, so the 90 pixels read below come from the stored state and not from
  // what the header still held.
  header->MoveColumn(1, 2);
  header->SetColumnWidth(1, 30);
  header->RestoreState();
  EXPECT_EQ((std::vector<int32_t>{1, 0}), Order(header));
  EXPECT_EQ(90, header->GetColumnWidth(1));
  delete header;
  mWindow->SetPersistFlags(0);
  // The store is set for the whole process, so it is withdrawn here, while the temporary folder
  // still exists, and later tests do not find it.
  NimSys::SetUserPreferencesStore(nullptr);
}

TEST_F(ListHeaderTest, ADescriptionNamesTheColumnsAndTheirTitles) {
  const char16_t wide[] = u"Wide";
  // An all-zero entry ends each array, and nested arrays travel as pointers cast to integers. The
  // inner arrays must therefore exist before the outer ones and stay alive while the header is
  // constructed.
  const NimUIDescriptionEntry first[] = {
      {0, FourCharCode("nams"), reinterpret_cast<intptr_t>("Narrow")}, {0, FourCharCode("cid "), 7}, {0, 0, 0}};
  const NimUIDescriptionEntry second[] = {{0, FourCharCode("namu"), reinterpret_cast<intptr_t>(wide)}, {0, 0, 0}};
  // The first number is the column's index here. Index 3 would leave a gap after columns 0 and 1,
  // so that entry adds no column.
  const NimUIDescriptionEntry columns[] = {{0, FourCharCode("cnfo"), reinterpret_cast<intptr_t>(first)},
                                           {1, FourCharCode("cnfo"), reinterpret_cast<intptr_t>(second)},
                                           {3, FourCharCode("cnfo"), reinterpret_cast<intptr_t>(first)},
                                           {0, 0, 0}};
  const NimUIDescriptionEntry description[] = {{55, FourCharCode("hnfo"), reinterpret_cast<intptr_t>(columns)},
                                               {0, 0, 0}};
  auto* header = new NimUIPaneListHeader(mRoot, 55, description);
  ASSERT_EQ(2, header->GetColumnCount());
  EXPECT_EQ(u"Narrow", header->GetColumnTitle(0));
  EXPECT_EQ(u"Wide", header->GetColumnTitle(1));
  EXPECT_EQ(100, header->GetColumnWidth(1));
  EXPECT_EQ(0, header->GetSelectedColumn());
}
}  // namespace
