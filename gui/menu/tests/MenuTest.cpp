/*
 * Checks menus, items, bars and popups against test platform objects, which the tests cast to in
 * order to see what would be shown. Items are created on the heap and join their menu in the
 * constructor. Where a test is about the enabled state, it first sets the opposite of what it
 * expects, so a pass proves that the update did the work. Popup choices are scripted before the
 * popup is shown.
 */
#include <gtest/gtest.h>

#include "gui/menu/NimUIMenu.h"
#include "gui/menu/NimUIMenuBar.h"
#include "gui/menu/NimUIMenuItem.h"
#include "gui/menu/NimUIPopupMenu.h"
#include "gui/testing/BroadcastRecorder.h"
#include "gui/testing/NimUITestFixture.h"
#include "gui/testing/NimUITestMenuImps.h"
#include "sysframework/broadcast/MessageCallBack.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
using MenuTest = NimUITestFixture;

NimUIMenuItem* Item(NimUIMenu* menu, const char16_t* text, uint32_t command, NimUIMenuItem* before = nullptr) {
  // The constructor already inserts the item, so callers use the returned pointer only to set it
  // up and check it.
  auto* item = new NimUIMenuItem(text, menu, before);
  item->SetCommand(command);
  return item;
}

TEST_F(MenuTest, UnclaimedItemsTakeTheDefaultStateAndPopupItemsKeepTheirs) {
  NimUIMenu menu(u"Edit");
  NimUIMenuItem* item = Item(&menu, u"Nothing", FourCharCode("none"));
  item->Enable();
  // The item has no handler and nothing in the chain claims 'none', so the menu's default state,
  // disabled here, replaces the Enable above.
  EXPECT_FALSE(item->Update());
  EXPECT_FALSE(item->IsEnabled());
  EXPECT_FALSE(dynamic_cast<NimUITestMenuItemImp*>(item->GetImp())->IsShownEnabled());

  NimUIPopupMenu popup;
  NimUIMenuItem* kept = Item(&popup, u"Kept", FourCharCode("none"));
  kept->Disable();
  // The update runs once with the item disabled and once with it enabled; a popup that forced one
  // fixed state would fail one of the two checks.
  EXPECT_TRUE(popup.UpdateItems());
  EXPECT_FALSE(kept->IsEnabled());
  kept->Enable();
  popup.UpdateItems();
  EXPECT_TRUE(kept->IsEnabled());
}

TEST_F(MenuTest, HandlersExecuteAndEnableAndASubmenuItemFollowsItsSubmenu) {
  NimUIMenu menu(u"File");
  NimUIMenuItem* run = Item(&menu, u"Run", FourCharCode("run "));
  int executed = 0;
  (new NimSys::MessageCallBack(NimUIMenuItem::kExecuteHandler, [&](NimSys::BroadcastParameter*) {
    ++executed;
  }))->AttachTo(run);
  // A handler of another kind is not kept.
  (new NimSys::MessageCallBack(FourCharCode("zzzz"), nullptr))->AttachTo(run);
  // With an execute handler and no state handler, the update must turn the item back on.
  run->Disable();
  EXPECT_TRUE(run->Update());
  EXPECT_TRUE(run->IsEnabled());
  EXPECT_TRUE(run->Choose());
  EXPECT_EQ(1, executed);

  auto* sub = new NimUIMenu(u"Recent");
  NimUIMenuItem* open = Item(sub, u"Open", FourCharCode("open"));
  (new NimSys::MessageCallBack(NimUIMenuItem::kStateHandler, [&](NimSys::BroadcastParameter*) {
    open->Enable();
  }))->AttachTo(open);
  NimUIMenuItem* holder = menu.AppendSubMenu(sub);
  EXPECT_EQ(u"Recent", holder->GetText());
  // The holder has no handler of its own. Its update has to go through the submenu, where Open
  // enables itself, and take its state from there.
  holder->Disable();
  EXPECT_TRUE(holder->Update());
  EXPECT_TRUE(holder->IsEnabled());
}

TEST_F(MenuTest, FindItemSearchesSubmenusInDisplayOrder) {
  NimUIMenu menu(u"Menu");
  auto* sub = new NimUIMenu(u"Sub");
  NimUIMenuItem* inner = Item(sub, u"Inner", FourCharCode("same"));
  NimUIMenuItem* holder = menu.AppendSubMenu(sub);
  holder->SetCommand(FourCharCode("hold"));
  Item(&menu, u"Outer", FourCharCode("same"));
  // Two items carry 'same'. Inner is found because the item holding its submenu stands before
  // Outer.
  EXPECT_EQ(inner, menu.FindItem(FourCharCode("same")));
  // The item that holds a submenu does not match by its own command.
  EXPECT_EQ(nullptr, menu.FindItem(FourCharCode("hold")));

  NimUIMenu other(u"Other");
  NimUIMenuItem* foreign = Item(&other, u"Foreign", 0);
  // The item to insert before belongs to another menu, so the new one goes to the end: after the
  // holder and Outer it gets index 2 of 3.
  NimUIMenuItem* appended = Item(&menu, u"Appended", FourCharCode("appd"), foreign);
  EXPECT_EQ(menu.CountItems() - 1, menu.IndexOf(appended));
  NimUIMenuItem* first = Item(&menu, u"First", FourCharCode("frst"), menu.GetItem(0));
  EXPECT_EQ(0, menu.IndexOf(first));
  auto* imp = dynamic_cast<NimUITestMenuImp*>(menu.GetImp());
  EXPECT_EQ(first, imp->GetShownItems().front());
  // Deleting an item also takes it out of the platform menu, so the holder is in front again.
  delete first;
  EXPECT_EQ(holder, imp->GetShownItems().front());
}

TEST_F(MenuTest, MarksAndSeparators) {
  NimUIMenu menu(u"View");
  NimUIMenuItem* item = Item(&menu, u"Grid", FourCharCode("grid"));
  auto* imp = dynamic_cast<NimUITestMenuItemImp*>(item->GetImp());
  item->SetMarkCharacter(NimUIMenuItem::kCheckMark);
  EXPECT_TRUE(imp->ShowsCheck());
  item->SetMarkCharacter(0);
  EXPECT_FALSE(imp->ShowsCheck());
  auto* separator = new NimUIMenuItemSeparator(&menu);
  EXPECT_FALSE(separator->IsEnabled());
  EXPECT_TRUE(separator->GetImp()->IsSeparator());
  // A separator counts as an item: Grid and the separator make 2.
  EXPECT_EQ(2, menu.CountItems());
}

TEST_F(MenuTest, TheCurrentBarAnnouncesChangesOnceAndAChosenItemRunsDownTheChain) {
  BroadcastRecorder recorder;
  NimUIMenuBar::AddMenuBarListener(&recorder);
  NimUIMenuBar bar;
  NimUIMenuBar::SetCurrent(&bar);
  // Setting the same bar again must send nothing, so the recorder holds a single 'uomb'.
  NimUIMenuBar::SetCurrent(&bar);
  EXPECT_EQ("uomb", recorder.Describe());
  auto* menu = new NimUIMenu(u"Window");
  bar.AppendMenu(menu);
  EXPECT_TRUE(bar.Contains(menu));
  NimUIMenuItem* close = Item(menu, u"Close", FourCharCode("clos"));

  struct Closing : public NimUIWindow {
    Closing() : NimUIWindow(0, FourCharCode("clsw")) {}
  };
  auto* window = new Closing();
  window->ShowAndActivate();
  // Close has no handler, so only the command chain, with the active window in it, can enable and
  // run it.
  close->Disable();
  EXPECT_TRUE(close->Update());
  EXPECT_TRUE(close->IsEnabled());
  EXPECT_TRUE(close->Choose());
  // One pending event has to be pumped before the window list is checked and found empty.
  EXPECT_EQ(1, AppImp()->PumpEvents());
  EXPECT_EQ(0u, NimUIWindowList::CountWindows());

  NimUIMenuBar second;
  NimUIMenuBar::SetCurrent(&second);
  // The first 'uomb' is from the first bar; replacing that bar adds 'ucmb' and then another
  // 'uomb'.
  EXPECT_EQ("uomb ucmb uomb", recorder.Describe());
  NimUIMenuBar::SetCurrent(nullptr);
  delete menu;
  EXPECT_FALSE(bar.Contains(menu));
  NimUIMenuBar::GetBroadcaster()->RemoveListener(&recorder);
}

TEST_F(MenuTest, PopupMenusAnswerTheScriptedChoice) {
  NimUIPopupMenu popup;
  EXPECT_EQ(nullptr, popup.Popup(1, 2));
  // An empty menu answers null before the platform menu is reached, so no popup is counted.
  EXPECT_EQ(0, NimUITestMenuImp::GetPopupCount());
  NimUIMenuItem* copy = Item(&popup, u"Copy", FourCharCode("copy"));
  NimUITestMenuImp::ScriptChoice(FourCharCode("copy"));
  // Choices are used in the order scripted: 'copy' for the first popup, then 0, which stands for
  // no choice.
  NimUITestMenuImp::ScriptChoice(0);
  EXPECT_EQ(copy, popup.Popup(10, 20));
  EXPECT_EQ(0u, popup.PopupCommand(10, 20));
  EXPECT_EQ(2, NimUITestMenuImp::GetPopupCount());
}
}  // namespace
