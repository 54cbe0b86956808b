/*
 * Checks pop-up menus and tab panes: which entry is selected as entries come and go, what is
 * broadcast, and how both are built from description tables. Program calls go to the pane itself,
 * while a user's choice is played in through its test imp, so that the two paths can be told apart
 * by their messages. A selection belongs to its item or page rather than to an index, and so its
 * index moves when something is inserted before it. The recorder hears only what happens after it
 * is made, which is why its place in a test matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/control/NimUIPanePopup.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/control/NimUIPaneTabs.h"
#include "gui/control/tests/ControlMessages.h"
#include "gui/control/tests/ControlTestWindow.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/testing/BroadcastRecorder.h"
#include "gui/testing/NimUITestChoiceImps.h"

using NimSys::FourCharCode;

namespace {
class PopupTest : public ControlTest {
 protected:
  // Gives the test back end behind the pop-up, through which a test can act as the user.
  static NimUITestPopupImp* Imp(NimUIPanePopup* popup) { return dynamic_cast<NimUITestPopupImp*>(popup->GetImp()); }
};

TEST_F(PopupTest, TheFirstItemIsSelectedAndLaterOnesKeepTheSelection) {
  auto* popup = new NimUIPanePopup(mRoot, 0);
  EXPECT_EQ(FourCharCode("popp"), popup->GetPaneKind());
  EXPECT_EQ(-1, popup->GetSelectedIndex());
  // The recorder is attached before the first item so that it hears the selection which that item
  // brings about.
  BroadcastRecorder recorder({popup});
  popup->AppendItem(u"Daily", 1);
  popup->AppendItem(u"Weekly", 7);
  EXPECT_EQ(0, popup->GetSelectedIndex());
  // Two items were appended but one message came: the first append moves the selection from -1 to
  // 0, and the second leaves it alone.
  EXPECT_EQ(Codes({"pval"}), recorder.Messages());
  // Selecting the item that is already selected broadcasts nothing, so the count stays at 1.
  popup->SetSelectedIndex(0);
  EXPECT_EQ(1, recorder.Count(FourCharCode("pval")));

  // Two items go in ahead of "Daily", which moves from index 0 to 2 and takes the selection along.
  popup->InsertItems(0, {u"Hourly", u"Never"});
  EXPECT_EQ(2, popup->GetSelectedIndex()) << "the selection stays with its item";
  EXPECT_EQ((std::vector<std::u16string>{u"Hourly", u"Never", u"Daily", u"Weekly"}), popup->GetItems());
  // Items inserted by title alone get the value 0, while "Weekly" keeps its 7 at its new index.
  EXPECT_EQ(0, popup->GetItemValue(0));
  EXPECT_EQ(7, popup->GetItemValue(3));
  // Valid indices run from 0 to 3. Outside them the call throws instead of returning 0, which is a
  // real item value here.
  EXPECT_THROW(popup->GetItemValue(4), std::out_of_range);
  EXPECT_THROW(popup->GetItemValue(-1), std::out_of_range);

  recorder.Clear();
  // A user's choice sends 'pvlu' ahead of 'pval', whereas the selection made by the first append
  // sent 'pval' alone.
  Imp(popup)->UserChoose(3);
  EXPECT_EQ(3, popup->GetSelectedIndex());
  EXPECT_EQ(Codes({"pvlu", "pval"}), recorder.Messages());

  popup->RemoveAllItems();
  EXPECT_EQ(0, popup->GetItemCount());
  EXPECT_TRUE(popup->GetItems().empty());
  EXPECT_EQ(-1, popup->GetSelectedIndex());
}

TEST_F(PopupTest, ADescribedSeparatorCannotBeSelected) {
  // The 'meni' entry opens a nested list in which the first field numbers the item and the zero
  // entry ends the list. Entries after that belong to the pop-up again, up to the final zero
  // entry. Titles are pointers stored as integers, narrow under 'tits' and UTF-16 under 'titu'.
  // Item 2 carries the code '----' in place of a pointer, which makes it a separator.
  static const NimUIDescriptionEntry kDescription[] = {
      {FourCharCode("pop1"), FourCharCode("meni"), 0},
      {1, FourCharCode("tits"), reinterpret_cast<intptr_t>("Low")},
      {1, FourCharCode("id  "), 10},
      {2, FourCharCode("tits"), static_cast<intptr_t>(FourCharCode("----"))},
      {3, FourCharCode("titu"), reinterpret_cast<intptr_t>(u"High")},
      {3, FourCharCode("id  "), 30},
      {0, 0, 0},
      {FourCharCode("pop1"), FourCharCode("righ"), 120},
      {0, 0, 0}};
  auto* popup = NimUIPanePopup::Create(mRoot, FourCharCode("pop1"), kDescription);
  auto* choice = dynamic_cast<NimUIPanePopup*>(popup);
  ASSERT_NE(nullptr, choice);
  EXPECT_EQ(120, popup->GetFrame().Width());
  EXPECT_EQ((std::vector<std::u16string>{u"Low", u"", u"High"}), choice->GetItems());
  // The separator has no 'id  ' entry and so reads as 0, yet it still takes up an index, which
  // leaves "High" at 2.
  EXPECT_EQ((std::vector<int32_t>{10, 0, 30}),
            (std::vector<int32_t>{choice->GetItemValue(0), choice->GetItemValue(1), choice->GetItemValue(2)}));
  EXPECT_FALSE(choice->IsItemEnabled(1));

  BroadcastRecorder recorder({popup});
  // Both the program and the user try the separator. Neither moves the selection from 0 nor causes
  // a message.
  choice->SetSelectedIndex(1);
  Imp(choice)->UserChoose(1);
  EXPECT_EQ(0, choice->GetSelectedIndex());
  EXPECT_TRUE(recorder.Messages().empty());
  choice->SetSelectedIndex(2);
  EXPECT_EQ(2, choice->GetSelectedIndex());
  EXPECT_THROW(choice->SetItemEnabled(3, true), std::out_of_range);
}

class TabsTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    mTabs = new NimUIPaneTabs(mRoot, 0);
    // Rectangles are given as top, left, bottom, right, so the pane is 150 high and 200 wide.
    mTabs->SetFrame(NimUIRect{0, 0, 150, 200});
  }
  NimUITestTabsImp* Imp() { return dynamic_cast<NimUITestTabsImp*>(mTabs->GetImp()); }
  // Collects the pages' own visibility flags in tab order, so that one comparison shows both which
  // page is up and that the others are hidden.
  std::vector<bool> Shown() {
    std::vector<bool> shown;
    for (int32_t i = 0; i < mTabs->GetTabCount(); ++i) shown.push_back(mTabs->GetPage(i)->GetVisibleFlag());
    return shown;
  }
  NimUIPaneTabs* mTabs = nullptr;
};

TEST_F(TabsTest, TheFirstPageShowsAndTheSelectionStaysWithItsPage) {
  EXPECT_EQ(FourCharCode("ctab"), mTabs->GetPaneKind());
  NimUIPaneContaining* general = mTabs->AddTab(u"General");
  ASSERT_NE(nullptr, general);
  EXPECT_EQ(mTabs, general->GetSuperPane());
  // The content area is inset by 27 at the top, where the tabs are, and by 3 on the other sides:
  // 150 - 3 = 147 and 200 - 3 = 197.
  EXPECT_EQ((NimUIRect{27, 3, 147, 197}), general->GetFrame()) << "the page fills the content area";
  NimUIPaneContaining* more = mTabs->AddTab(u"More");
  EXPECT_EQ((std::vector<bool>{true, false}), Shown());
  EXPECT_EQ(0, mTabs->GetSelectedIndex());

  // Inserting before the selected tab raises its index from 0 to 1 in the pane and in the imp. The
  // new page has to start hidden, or two pages would show at once.
  NimUIPaneContaining* first = mTabs->InsertTab(0, u"First");
  EXPECT_EQ(1, mTabs->GetSelectedIndex());
  EXPECT_EQ(1, Imp()->GetSelectedTab());
  EXPECT_EQ(general, mTabs->GetPage(1));
  EXPECT_EQ((std::vector<bool>{false, true, false}), Shown());
  // With three tabs, 4 is past the end and -1 before the start. A refused insertion returns null
  // and adds no title.
  EXPECT_EQ(nullptr, mTabs->InsertTab(4, u"Beyond"));
  EXPECT_EQ(nullptr, mTabs->InsertTab(-1, u"Before"));
  EXPECT_EQ((std::vector<std::u16string>{u"First", u"General", u"More"}), Imp()->GetTitles());
  EXPECT_EQ(first, mTabs->GetPage(0));
  EXPECT_EQ(more, mTabs->GetPage(2));
  EXPECT_EQ(nullptr, mTabs->GetPage(3));
}

TEST_F(TabsTest, SelectingShowsThePageAndTheUsersPickIsTold) {
  mTabs->AddTab(u"One");
  mTabs->AddTab(u"Two");
  mTabs->AddTab(u"Three");
  // Made after the tabs are added, so the selection of the first one is not recorded.
  BroadcastRecorder recorder({mTabs});
  mTabs->SelectTab(0);
  // With three tabs, 3 is one past the last. Like picking the tab that is already selected, it is
  // ignored without a message.
  mTabs->SelectTab(3);
  EXPECT_TRUE(recorder.Messages().empty());

  mTabs->SelectTab(2);
  EXPECT_EQ((std::vector<bool>{false, false, true}), Shown());
  EXPECT_EQ(2, Imp()->GetSelectedTab());
  Imp()->UserSelect(1);
  EXPECT_EQ(1, mTabs->GetSelectedIndex());
  EXPECT_EQ((std::vector<bool>{false, true, false}), Shown());
  // SelectTab accounts for the first 'pval'. The user's pick adds 'pval' and then 'pvlu', the
  // reverse of the order a pop-up uses.
  EXPECT_EQ(Codes({"pval", "pval", "pvlu"}), recorder.Messages());

  // The width comes first here, unlike in a rectangle. The page on show follows the new frame: 180
  // - 3 = 177 and 300 - 3 = 297.
  mTabs->ResizeFrameTo(300, 180);
  EXPECT_EQ((NimUIRect{27, 3, 177, 297}), mTabs->GetPage(1)->GetFrame());
}

TEST_F(TabsTest, RemovingTheSelectedLastTabShowsTheNewLast) {
  mTabs->AddTab(u"One");
  mTabs->AddTab(u"Two");
  mTabs->AddTab(u"Three");
  mTabs->SelectTab(2);
  // The removed page is hidden and handed to the caller, who has to delete it. DeleteTab below
  // disposes of the page itself.
  NimUIPaneContaining* removed = mTabs->RemoveTab(2);
  ASSERT_NE(nullptr, removed);
  EXPECT_FALSE(removed->GetVisibleFlag());
  EXPECT_EQ(1, mTabs->GetSelectedIndex());
  EXPECT_EQ(1, Imp()->GetSelectedTab());
  EXPECT_EQ((std::vector<bool>{false, true}), Shown());
  delete removed;

  // Removing the tab before the selected one lowers the selected index from 1 to 0 while the same
  // page stays on show.
  mTabs->DeleteTab(0);
  EXPECT_EQ(0, mTabs->GetSelectedIndex());
  EXPECT_EQ((std::vector<bool>{true}), Shown());
  mTabs->DeleteTab(0);
  EXPECT_EQ(0, mTabs->GetTabCount());
  EXPECT_EQ(nullptr, mTabs->RemoveTab(0));
  // Checks that the pages have left the pane tree as well as the list of tabs.
  EXPECT_EQ(0, mTabs->CountSubPanes());
}

TEST_F(TabsTest, TheMinimumSizeHoldsTheLargestPage) {
  mTabs->AddTab(u"Wide")->SetMinimumSizeFloor(150, 40);
  mTabs->AddTab(u"Tall")->SetMinimumSizeFloor(60, 90);
  int32_t w = 0;
  int32_t h = 0;
  mTabs->GetMinimumSize(&w, &h);
  // Width and height are taken from different pages, 150 from "Wide" and 90 from "Tall". The
  // content insets are then added: 3 + 3 across and 27 + 3 down.
  EXPECT_EQ(150 + 6, w);
  EXPECT_EQ(90 + 30, h);
  EXPECT_FALSE(mTabs->HasHeightForWidth());
}

TEST_F(TabsTest, ACardDescriptionBuildsATabPerTitle) {
  // Inside 'coni' a title entry, 'nams' or 'namu', starts a tab, and 'tnfi' opens the list of
  // panes on its page, which a zero entry closes. The 'clsf' entry holds the function that creates
  // the pane, so it has to precede that pane's other entries. One more zero entry ends the tabs,
  // and the rest applies to the tab pane itself.
  static const NimUIDescriptionEntry kDescription[] = {
      {FourCharCode("tabs"), FourCharCode("coni"), 0},
      {0, FourCharCode("nams"), reinterpret_cast<intptr_t>("General")},
      {0, FourCharCode("tnfi"), 0},
      {7, FourCharCode("clsf"), reinterpret_cast<intptr_t>(&NimUIPaneStaticText::Create)},
      {7, FourCharCode("tits"), reinterpret_cast<intptr_t>("Name")},
      {0, 0, 0},
      {0, FourCharCode("namu"), reinterpret_cast<intptr_t>(u"Details")},
      {0, FourCharCode("tnfi"), 0},
      {8, FourCharCode("clsf"), reinterpret_cast<intptr_t>(&NimUIPaneStaticText::Create)},
      {8, FourCharCode("tits"), reinterpret_cast<intptr_t>("Size")},
      {0, 0, 0},
      {0, 0, 0},
      {FourCharCode("tabs"), FourCharCode("offs"), 1000},
      {FourCharCode("tabs"), FourCharCode("righ"), 200},
      {FourCharCode("tabs"), FourCharCode("bott"), 150},
      {0, 0, 0}};
  auto* tabs = new NimUIPaneTabs(mRoot, FourCharCode("tabs"), kDescription);
  ASSERT_EQ(2, tabs->GetTabCount());
  auto* imp = dynamic_cast<NimUITestTabsImp*>(tabs->GetImp());
  EXPECT_EQ((std::vector<std::u16string>{u"General", u"Details"}), imp->GetTitles());
  // The 'offs' value of 1000 is added to the pane numbers in the table, so 7 is found as 1007,
  // even though 'offs' comes after the pages.
  NimUIPane* name = tabs->GetPage(0)->FindPaneByID(1007);
  NimUIPane* size = tabs->GetPage(1)->FindPaneByID(1008);
  // These assertions stop the test here, because the texts are read through both pointers below.
  ASSERT_NE(nullptr, name);
  ASSERT_NE(nullptr, size);
  EXPECT_EQ(u"Name", name->GetText());
  EXPECT_EQ(u"Size", size->GetText());
  EXPECT_TRUE(tabs->GetPage(0)->GetVisibleFlag());
  EXPECT_FALSE(tabs->GetPage(1)->GetVisibleFlag());
}
}  // namespace
