/*
 * Checks two string comparators, a list box, a radio button group and an image and menu button
 * pair through their public calls. The comparator tests sort plain string models and need no
 * window; the others build their widget under the fixture's mRoot. A BroadcastRecorder attached to
 * a widget gathers its messages, and its counts add up until Clear, so an expected count often
 * covers several earlier calls. List clicks go to mWindow in screen coordinates, while the menu
 * test calls the button's click action directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/control/NimUIPaneRadioButton.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/image/NimUIPaneImageMenuButton.h"
#include "gui/image/NimUIPaneImagePushButton.h"
#include "gui/model/NimUIListSelection.h"
#include "gui/model/NimUIPersistentStringModel.h"
#include "gui/model/NimUIStringListModel.h"
#include "gui/testing/BroadcastRecorder.h"
#include "gui/testing/NimUIClickDriver.h"
#include "gui/view/NimUIPaneListView.h"
#include "gui/view/NimUIPaneListViewFrame.h"
#include "monitor/widgets/GauEnumStringModelComparator.h"
#include "gui/menu/NimUIMenuItem.h"
#include "gui/menu/NimUIPopupMenu.h"
#include "gui/testing/NimUITestMenuImps.h"
#include "gui/image/NimUIPaneImageMenuButton.h"
#include "monitor/widgets/GauImageMenuPushButton.h"
#include "monitor/widgets/GauListBox.h"
#include "monitor/widgets/GauRadioButtonGroup.h"
#include "monitor/widgets/GauStringModelIntComparator.h"
#include "monitor/widgets/tests/WidgetTestSupport.h"

using NimSys::FourCharCode;

namespace {
// The texts sorted by the comparator, as a view sorts its rows.
std::vector<std::u16string> SortedBy(const NimUIModelComparator& comparator, const std::vector<std::u16string>& texts) {
  // The models own the texts and the order vector only points at them. Each model has its own heap
  // allocation, so the pointers stay valid while this vector grows.
  std::vector<std::unique_ptr<NimUIPersistentStringModel>> models;
  std::vector<const NimUIModel*> order;
  for (const std::u16string& text : texts) {
    models.push_back(std::make_unique<NimUIPersistentStringModel>(text));
    order.push_back(models.back().get());
  }
  // The sort is stable, so texts that the comparator holds equal keep their input order. Inputs
  // are given out of the expected order so that a comparator without effect would fail.
  std::stable_sort(order.begin(), order.end(),
                   [&comparator](const NimUIModel* a, const NimUIModel* b) { return comparator.Less(a, b); });
  std::vector<std::u16string> sorted;
  for (const NimUIModel* model : order) sorted.push_back(dynamic_cast<const NimUIStringModel*>(model)->GetString());
  return sorted;
}

TEST(ComparatorTest, TheIntegerComparatorReadsTheLeadingNumber) {
  GauStringModelIntComparator comparator;
  // Plain text order would put "10" before "9". A text without a number comes ahead of both.
  EXPECT_EQ((std::vector<std::u16string>{u"x", u"9", u"10"}), SortedBy(comparator, {u"10", u"9", u"x"}));
  // The empty text ranks between -3 and 7, as a zero would. Leading blanks do not hide the 7, and
  // "12abc" counts as 12, so it comes before 13.
  EXPECT_EQ((std::vector<std::u16string>{u"-3", u"", u"  7", u"12abc", u"13"}),
            SortedBy(comparator, {u"13", u"12abc", u"  7", u"", u"-3"}));
  // Equal numbers fall back to the text; a character beyond ASCII ends the number.
  EXPECT_EQ((std::vector<std::u16string>{u"5", u"5a", u"5\u00e9"}), SortedBy(comparator, {u"5\u00e9", u"5a", u"5"}));
  // Both texts read as 4, so the characters decide: '+' (0x2B) is below '4' (0x34).
  EXPECT_EQ((std::vector<std::u16string>{u"+4", u"4"}), SortedBy(comparator, {u"4", u"+4"}));
}

TEST(ComparatorTest, TheEnumerationComparatorFollowsItsOrderWithUnknownTextsFirst) {
  GauEnumStringModelComparator comparator({u"Low", u"Normal", u"High"});
  EXPECT_EQ((std::vector<std::u16string>{u"Low", u"Normal", u"High"}),
            SortedBy(comparator, {u"High", u"Low", u"Normal"}));
  // "Urgent" is not in the comparator's list, so it moves from last in the input to the front.
  EXPECT_EQ((std::vector<std::u16string>{u"Urgent", u"Low", u"High"}), SortedBy(comparator, {u"High", u"Low", u"Urgent"}));
  NimUIPersistentStringModel low(u"Low");
  NimUIPersistentStringModel again(u"Low");
  // Two models with the same text must not be less than one another, or the strict ordering that
  // std::stable_sort requires would be broken.
  EXPECT_FALSE(comparator.Less(&low, &again));
}

class ListBoxTest : public WidgetTest {
 protected:
  // The mode decides whether the list gets a selector: 1 and 2 give one, 0 and 7 do not. The frame
  // gives the rows an area that ClickRow can hit.
  GauListBox* MakeListBox(int32_t mode) {
    auto* box = new GauListBox(mRoot, FourCharCode("lbox"), mode);
    box->SetFrame(NimUIRect{0, 0, 200, 200});
    return box;
  }
  // A click at a point of the list's frame, 5 pixels into the row given.
  void ClickRow(GauListBox* box, int32_t row, int32_t count) {
    NimUIPaneListViewFrame* frame = box->GetListView()->GetListFrame();
    int32_t v = 0;
    int32_t h = 0;
    // Vertical comes before horizontal here and in Click. Row 1 gives one row height plus 5, which
    // is inside the second row, as rows count from 0.
    NimUIClickDriver::LocalToScreen(frame, row * frame->GetRowHeight() + 5, 10, &v, &h);
    NimUIClickDriver::Click(mWindow, v, h, 0, count);
  }
};

TEST_F(ListBoxTest, ItemsModelMessagesAndSelectionReachTheOwner) {
  GauListBox* box = MakeListBox(1);
  EXPECT_EQ(FourCharCode("lbox"), box->GetPaneID());
  BroadcastRecorder recorder({box});
  box->AddItem(u"one");
  EXPECT_EQ(1, recorder.Count(FourCharCode("limc")));
  recorder.Clear();
  // SetItems appends: "one" stays at index 0 and the new texts follow it. Each added item sends
  // its own message, hence two below.
  box->SetItems({u"two", u"three"});
  EXPECT_EQ((std::vector<std::u16string>{u"one", u"two", u"three"}),
            (std::vector<std::u16string>{box->GetModel()->GetStringAt(0), box->GetModel()->GetStringAt(1),
                                         box->GetModel()->GetStringAt(2)}));
  EXPECT_EQ(2, recorder.Count(FourCharCode("limc")));
  // The box and its list frame share one model, so a change through the box is what the rows
  // display.
  EXPECT_EQ(box->GetModel(), box->GetListView()->GetListFrame()->GetModel());
  EXPECT_EQ(3, static_cast<int32_t>(box->GetListView()->GetListFrame()->GetDisplayedRows().size()));

  recorder.Clear();
  box->SelectIndex(2);
  EXPECT_EQ(2, box->GetSelectedIndex());
  EXPECT_EQ(1, recorder.Count(FourCharCode("selc")));
  // Index -1 clears the selection, and that is broadcast like a selection; the count of 2 includes
  // the earlier SelectIndex(2).
  box->SelectIndex(-1);
  EXPECT_EQ(-1, box->GetSelectedIndex());
  EXPECT_EQ(2, recorder.Count(FourCharCode("selc")));

  // A row is selected first so that RemoveAll has a selection to clear, and the recorder is
  // emptied afterwards so that its first entries come from RemoveAll.
  box->SelectIndex(0);
  recorder.Clear();
  box->RemoveAll();
  EXPECT_EQ(0, box->GetModel()->GetSize());
  EXPECT_EQ(-1, box->GetSelectedIndex());
  // The selection is cleared before the rows go.
  ASSERT_LE(2u, recorder.Messages().size());
  EXPECT_EQ(FourCharCode("selc"), recorder.Messages()[0]);
  EXPECT_EQ(FourCharCode("modc"), recorder.Messages()[1]);
}

TEST_F(ListBoxTest, ADoubleClickOnARowSendsDbClButNotBelowTheLastRow) {
  GauListBox* box = MakeListBox(1);
  box->SetItems({u"a", u"b"});
  BroadcastRecorder recorder({box});
  ClickRow(box, 1, 1);
  EXPECT_EQ(0, recorder.Count(GauListBox::kDoubleClicked));
  ClickRow(box, 1, 2);
  EXPECT_EQ(1, recorder.Count(GauListBox::kDoubleClicked));
  // The list has rows 0 and 1, so this point lies in the empty space below them and the count
  // stays at 1.
  ClickRow(box, 4, 2);
  EXPECT_EQ(1, recorder.Count(GauListBox::kDoubleClicked));
  // Row 0 exists, so here it is the hidden state alone that keeps the double click from being
  // sent.
  box->Hide();
  ClickRow(box, 0, 2);
  EXPECT_EQ(1, recorder.Count(GauListBox::kDoubleClicked));
}

TEST_F(ListBoxTest, EntriesOfTheListAlternateBetweenEnterAndExit) {
  GauListBox* box = MakeListBox(0);
  BroadcastRecorder recorder({box});
  // No exit is dispatched between the three entries. The second one still reports "pmex", because
  // the box switches between the two messages on each entry.
  box->GetListView()->DispatchMouseEnter(0, 0);
  box->GetListView()->DispatchMouseEnter(0, 0);
  box->GetListView()->DispatchMouseEnter(0, 0);
  EXPECT_EQ((std::vector<uint32_t>{FourCharCode("pmen"), FourCharCode("pmex"), FourCharCode("pmen")}),
            recorder.Messages());
}

TEST_F(ListBoxTest, UnknownSelectionModesLeaveTheListWithoutASelector) {
  EXPECT_NE(nullptr, MakeListBox(1)->GetListView()->GetListFrame()->GetSelector());
  EXPECT_NE(nullptr, MakeListBox(2)->GetListView()->GetListFrame()->GetSelector());
  EXPECT_EQ(nullptr, MakeListBox(0)->GetListView()->GetListFrame()->GetSelector());
  EXPECT_EQ(nullptr, MakeListBox(7)->GetListView()->GetListFrame()->GetSelector());
}

using RadioButtonGroupTest = WidgetTest;

TEST_F(RadioButtonGroupTest, SelectionByIndexAndTheButtonsMessagesGoThroughTheGroup) {
  auto* group = new GauRadioButtonGroup(mRoot, 0, u"Priority");
  group->AddButton(u"Low");
  group->AddButton(u"High");
  BroadcastRecorder recorder({group});
  EXPECT_EQ(-1, group->GetSelectedIndex());
  group->SelectIndex(1);
  EXPECT_EQ(1, group->GetSelectedIndex());
  EXPECT_EQ(1, recorder.Count(FourCharCode("pval")));
  // With two buttons, index 5 is out of range and leaves the selection at 1.
  group->SelectIndex(5);
  EXPECT_EQ(1, group->GetSelectedIndex());
  group->SelectIndex(-1);
  EXPECT_EQ(-1, group->GetSelectedIndex());
  // One message is from selecting index 1 and the other from clearing; the refused index adds
  // none.
  EXPECT_EQ(2, recorder.Count(FourCharCode("pval")));

  std::vector<NimUIPane*> panes = group->GetButtons();
  // GetButtons puts the title pane first, so the radio buttons start at index 1 although their
  // selection index starts at 0.
  ASSERT_EQ(3u, panes.size());
  EXPECT_EQ(group->GetTitlePane(), panes[0]);
  EXPECT_EQ(u"Priority", panes[0]->GetText());
  EXPECT_EQ(u"High", panes[2]->GetText());
  // The title lies above the row of buttons.
  group->ResizeFrameTo(300, 100);
  // Layout places the panes for the new size, so the frames are compared only after it.
  group->Layout();
  EXPECT_LT(panes[0]->GetFrame().top, panes[1]->GetFrame().top);
  EXPECT_EQ(panes[1]->GetFrame().top, panes[2]->GetFrame().top);
  EXPECT_LT(panes[1]->GetFrame().left, panes[2]->GetFrame().left);
}

TEST_F(RadioButtonGroupTest, AGroupWithoutTitleOrButtonsStaysQuiet) {
  auto* group = new GauRadioButtonGroup(mRoot, 1, u"");
  BroadcastRecorder recorder({group});
  // Nothing was selected, so clearing changes nothing and no message goes out.
  group->SelectIndex(-1);
  EXPECT_TRUE(recorder.Entries().empty());
  NimUIPaneRadioButton* only = group->AddButton(u"Only");
  // The title pane is counted even when its text is empty: one title and one button.
  ASSERT_EQ(2u, group->GetButtons().size());
  group->ResizeFrameTo(300, 100);
  group->Layout();
  // The button takes the top: the empty title has no place in the layout.
  EXPECT_EQ(0, only->GetFrame().top);
}

TEST_F(RadioButtonGroupTest, EnablingTheGroupEnablesTitleAndEveryButton) {
  auto* group = new GauRadioButtonGroup(mRoot, 0, u"Mode");
  NimUIPaneRadioButton* first = group->AddButton(u"A");
  NimUIPaneRadioButton* second = group->AddButton(u"B");
  // One button is disabled on its own first. The loop at the end shows that enabling the group
  // enables it too, so a button's earlier state is not restored.
  second->Disable();
  group->Disable();
  EXPECT_FALSE(group->GetTitlePane()->GetEnabledFlag());
  EXPECT_FALSE(first->GetEnabledFlag());
  // A button added to a disabled group starts disabled.
  NimUIPaneRadioButton* late = group->AddButton(u"C");
  EXPECT_FALSE(late->GetEnabledFlag());
  group->Enable();
  for (NimUIPane* pane : group->GetButtons()) EXPECT_TRUE(pane->IsEnabled());
}

using ImageMenuPushButtonTest = WidgetTest;

TEST_F(ImageMenuPushButtonTest, TheTwoButtonsSitSideBySide) {
  auto* pair = new GauImageMenuPushButton(mRoot, FourCharCode("impb"), "", "", "NimUI");
  EXPECT_EQ(FourCharCode("impb"), pair->GetPaneID());
  EXPECT_EQ(pair, pair->GetPushButton()->GetSuperPane());
  EXPECT_EQ(pair, pair->GetMenuButton()->GetSuperPane());
  pair->ResizeFrameTo(200, 40);
  pair->Layout();
  EXPECT_EQ(0, pair->GetPushButton()->GetFrame().left);
  // The push button's right edge is the menu button's left edge, so no gap or overlap lies between
  // them.
  EXPECT_EQ(pair->GetPushButton()->GetFrame().right, pair->GetMenuButton()->GetFrame().left);
}

// The arrow opens its menu on a click, as a GTK menu button does: the menu is up before the
// button is let go, so the release does not dismiss it.
TEST_F(ImageMenuPushButtonTest, AClickOnTheArrowOpensItsMenuAtOnce) {
  auto* pair = new GauImageMenuPushButton(mRoot, 0, "", "", "NimUI");
  auto* menu = new NimUIPopupMenu;
  (new NimUIMenuItem(u"Basic Setup", menu))->SetCommand(1);
  pair->GetMenuButton()->SetMenu(menu);
  // The popup count is shared by the whole test program, so the check compares it with the value
  // from before the click.
  const int32_t before = NimUITestMenuImp::GetPopupCount();
  // The choice has to be scripted ahead, because the menu opens inside the click action below.
  NimUITestMenuImp::ScriptChoice(1);
  pair->GetMenuButton()->DispatchClickAction(NimUIClickRecord{});
  EXPECT_EQ(before + 1, NimUITestMenuImp::GetPopupCount());
}
}  // namespace
