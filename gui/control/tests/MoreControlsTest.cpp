/*
 * Covers four further controls: segmented button, popup menu, search field and spin button. User
 * actions are played through the test controls or the pane's own methods, and results are read
 * from the pane, from the test control or from listeners. The search field and spin button use
 * listeners of their own because the test has to answer a message or read its parameter.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gui/control/NimUIPanePopupMenu.h"
#include "gui/control/NimUIPaneSearchField.h"
#include "gui/control/NimUIPaneSegmentedButton.h"
#include "gui/control/NimUIPaneSpinButton.h"
#include "gui/control/tests/ControlTestWindow.h"
#include "gui/testing/BroadcastRecorder.h"
#include "gui/testing/NimUITestMoreControlImps.h"
#include "sysframework/broadcast/Listener.h"

using NimSys::FourCharCode;

namespace {
using MoreControlsTest = ControlTest;

TEST_F(MoreControlsTest, NamingASegmentPastTheEndAddsDefaultSegments) {
  auto* segments = new NimUIPaneSegmentedButton(mRoot, 0u);
  auto* imp = dynamic_cast<NimUITestSegmentedButtonImp*>(segments->GetImp());
  ASSERT_NE(nullptr, imp);
  // Naming index 3 makes four segments, 0 to 3. The added ones and the named one all carry the
  // command ID 1000.
  segments->SetSegmentLabel(3, u"Four");
  ASSERT_EQ(4, segments->GetSegmentCount());
  for (const auto& segment : imp->GetSegments()) EXPECT_EQ(1000, segment.commandID);
  EXPECT_EQ(u"Four", imp->GetSegments()[3].label);
  // Enabling and selecting do not add segments; past the end they answer false.
  segments->SetSegmentSelected(6, true);
  segments->SetSegmentEnabled(6, true);
  EXPECT_EQ(4, segments->GetSegmentCount());
  EXPECT_FALSE(segments->IsSegmentEnabled(6));
  EXPECT_FALSE(segments->IsSegmentSelected(-1));
}

TEST_F(MoreControlsTest, PopupMenuReportsTheUsersChoiceAndIgnoresUnknownEntries) {
  auto* menu = new NimUIPanePopupMenu(mRoot, 0u);
  auto* imp = dynamic_cast<NimUITestPopupMenuImp*>(menu->GetImp());
  ASSERT_NE(nullptr, imp);
  menu->SetItems({u"Letter", u"", u"A4"});
  // Three entries have the indices 0 to 2, so 3 names none and has to be ignored without an
  // exception.
  EXPECT_NO_THROW(menu->SetItemEnabled(3, false));
  BroadcastRecorder recorder({menu});
  imp->UserChoose(1);
  imp->UserChoose(2);
  EXPECT_EQ(2, menu->GetSelectedIndex());
  // Two choices but one pair of messages: entry 1 changes nothing and is not told, entry 2 is.
  EXPECT_EQ("pvlu pval", recorder.Describe());
}

// Fills the search menu when the field asks for it.
class MenuFiller : public NimSys::Listener {
 public:
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter*) override {
    // The cast relies on the filler being added to search fields only. The items are set while the
    // message is being delivered, so they are there when RefreshSearchMenu returns.
    if (message == FourCharCode("sfum")) static_cast<NimUIPaneSearchField*>(sender)->SetSearchMenuItems(mItems);
    return true;
  }
  std::vector<std::u16string> mItems;
};

TEST_F(MoreControlsTest, SearchFieldAsksForItsMenuAndShowsTheButtonWithItems) {
  auto* field = new NimUIPaneSearchField(mRoot, 0u);
  auto* imp = dynamic_cast<NimUITestSearchFieldImp*>(field->GetImp());
  ASSERT_NE(nullptr, imp);
  MenuFiller filler;
  field->AddListener(&filler);
  field->RefreshSearchMenu();
  // The filler answers with an empty list here, and the menu button stays hidden until there are
  // items to show.
  EXPECT_FALSE(imp->IsMenuButtonShown());
  filler.mItems = {u"Name", u"Date"};
  field->RefreshSearchMenu();
  EXPECT_TRUE(imp->IsMenuButtonShown());
  // The filler lives on the stack while the field stays in the window, so it is taken off before
  // it goes away.
  field->RemoveListener(&filler);
}

TEST_F(MoreControlsTest, SpinStepsAreHitsCarryingTheStep) {
  auto* spin = new NimUIPaneSpinButton(mRoot, 0u);
  struct Hits : NimSys::Listener {
    bool ListenToMessage(NimSys::Broadcaster*, uint32_t message, NimSys::BroadcastParameter* parameter) override {
      if (message == FourCharCode("phit")) {
        // The parameter is cast only once the message is known to be 'phit', since other messages
        // may carry another type or none.
        items.push_back(static_cast<NimUIPane::BroadcastHitActionParameters*>(parameter)->item);
      }
      return true;
    }
    std::vector<int32_t> items;
  } hits;
  spin->AddListener(&hits);
  spin->Step(1);
  spin->Step(-1);
  // The step travels in the item of the hit, sign included: 1 for up and -1 for down, in the order
  // of the calls.
  EXPECT_EQ((std::vector<int32_t>{1, -1}), hits.items);
  spin->RemoveListener(&hits);
}
}  // namespace
