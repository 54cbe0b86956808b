/*
 * Drives the popup and the tabs in a shown window and compares the control's own index with what
 * GTK shows and what the pane is told. Each test shows its pane first, then reaches the GTK
 * implementation through a cast. Where messages matter, the log starts after the setup or is
 * cleared, so it holds only what the step under test sends. Keys and clicks act as the user, while
 * calls on the implementation act as the program.
 */
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "gui/control/NimUIPanePopup.h"
#include "gui/control/NimUIPaneTabs.h"
#include "gui/gtk/controls/PGtkPanePopupImp.h"
#include "gui/gtk/controls/PGtkPaneTabsImp.h"
#include "gui/gtk/controls/tests/ControlTestSupport.h"
#include "gui/pane/NimUIPaneContaining.h"

namespace {
using ChoiceImpTest = ControlTest;

TEST_F(ChoiceImpTest, PopupSkipsSeparatorsAndDisabledEntries) {
  NimUIWindow* window = MakeWindow();
  auto* popup = new NimUIPanePopup(window->GetRootPane(), 0u);
  popup->SetFrame(NimUIRect{20, 20, 50, 220});
  ASSERT_TRUE(ShowPane(window, popup));
  auto* imp = dynamic_cast<PGtkPanePopupImp*>(popup->GetImp());
  ASSERT_NE(nullptr, imp);
  imp->RemoveAllItems();
  imp->InsertItems(0, {u"Letter", u"", u"A4"});
  // The valid indexes are 0 to 2. Index 1 exists but cannot be chosen; index 3 is one past the
  // end, where asking answers false but setting throws.
  EXPECT_FALSE(imp->IsItemEnabled(1));
  EXPECT_FALSE(imp->IsItemEnabled(3));
  EXPECT_THROW(imp->SetItemEnabled(3, true), std::out_of_range);
  imp->SetSelectedIndex(0);
  EXPECT_EQ(0, gtk_combo_box_get_active(imp->GetComboBox()));

  // Down from the first entry passes the separator.
  MessageLog log(popup);
  ASSERT_TRUE(FocusForKeys(WidgetOf(popup)));
  TypeKey(GDK_KEY_Down);
  // The key reaches the control through the display: on a busy machine after a while.
  ASSERT_TRUE(WaitUntil([&] { return log.Text().find("pvlu") != std::string::npos; })) << log.Text();
  EXPECT_EQ(2, imp->GetSelectedIndex());
  EXPECT_EQ(2, gtk_combo_box_get_active(imp->GetComboBox()));
  // At the end, Down stays.
  TypeKey(GDK_KEY_Down);
  EXPECT_EQ(2, imp->GetSelectedIndex());

  // A choice of a disabled entry puts the selection back.
  log.Clear();
  imp->SetItemEnabled(0, false);
  // Set on the GTK combo box itself, past the control's own setter, so the control has to notice
  // the change and undo it without a message.
  gtk_combo_box_set_active(imp->GetComboBox(), 0);
  EXPECT_EQ(2, imp->GetSelectedIndex());
  EXPECT_EQ(2, gtk_combo_box_get_active(imp->GetComboBox()));
  EXPECT_EQ("", log.Text());

  // Entries inserted before the selection move it along.
  imp->InsertItems(0, {u"Tabloid", u"Legal"});
  // Two entries went in at the front, so "A4" moves from index 2 to 4.
  EXPECT_EQ(4, imp->GetSelectedIndex());
  EXPECT_EQ(4, gtk_combo_box_get_active(imp->GetComboBox()));
  std::vector<std::u16string> items;
  imp->GetItems(&items);
  EXPECT_EQ((std::vector<std::u16string>{u"Tabloid", u"Legal", u"Letter", u"", u"A4"}), items);
}

// With no enabled entry in either direction, the search for the next one has to end and leave
// index 1 selected, although that entry is disabled too.
TEST_F(ChoiceImpTest, PopupWithEveryEntryDisabledKeepsItsSelection) {
  NimUIWindow* window = MakeWindow();
  auto* popup = new NimUIPanePopup(window->GetRootPane(), 0u);
  popup->SetFrame(NimUIRect{20, 20, 50, 220});
  ASSERT_TRUE(ShowPane(window, popup));
  auto* imp = dynamic_cast<PGtkPanePopupImp*>(popup->GetImp());
  imp->RemoveAllItems();
  imp->InsertItems(0, {u"a", u"b", u"c"});
  imp->SetSelectedIndex(1);
  for (int32_t i = 0; i < 3; ++i) imp->SetItemEnabled(i, false);
  ASSERT_TRUE(FocusForKeys(WidgetOf(popup)));
  TypeKey(GDK_KEY_Down);
  TypeKey(GDK_KEY_Up);
  EXPECT_EQ(1, imp->GetSelectedIndex());
}

TEST_F(ChoiceImpTest, TabsReportTheUsersPickAndKeepTheSelectionOnRemoval) {
  NimUIWindow* window = MakeWindow();
  auto* tabs = new NimUIPaneTabs(window->GetRootPane(), 0u);
  tabs->SetFrame(NimUIRect{10, 10, 250, 380});
  tabs->AddTab(u"General");
  tabs->AddTab(u"Colour");
  tabs->AddTab(u"Output");
  ASSERT_TRUE(ShowPane(window, tabs));
  auto* imp = dynamic_cast<PGtkPaneTabsImp*>(tabs->GetImp());
  ASSERT_NE(nullptr, imp);
  EXPECT_EQ(0, imp->GetSelectedTab());
  NimUIRect insets;
  imp->GetContentInsets(&insets);
  // The top inset holds the tab row, at least one pixel high, as well as the frame; the left inset
  // is the frame alone.
  EXPECT_GT(insets.top, insets.left);
  EXPECT_GT(insets.left, 0);

  // A click on the second tab's label.
  MessageLog log(tabs);
  GtkWidget* label = gtk_notebook_get_tab_label(imp->GetNotebook(), gtk_notebook_get_nth_page(imp->GetNotebook(), 1));
  // The label has to be on the screen before a click can land on it.
  ASSERT_TRUE(WaitUntil([&] { return gtk_widget_get_mapped(label) != FALSE; }));
  ClickWidget(label);
  EXPECT_EQ(1, imp->GetSelectedTab());
  EXPECT_EQ(1, tabs->GetSelectedIndex());
  EXPECT_TRUE(tabs->GetPage(1)->IsVisible());
  EXPECT_NE(std::string::npos, log.Text().find("pvlu")) << log.Text();

  // Selecting by program reports nothing to the pane through the control.
  imp->SelectTab(2);
  EXPECT_EQ(2, imp->GetSelectedTab());
  // Removing the selected last tab leaves two, so the selection falls back to min(2, 2 - 1) = 1.
  imp->RemoveTab(2);
  EXPECT_EQ(1, imp->GetSelectedTab());
  imp->SelectTab(0);
  // Here the removed tab is not the selected one, so the selection stays at 0.
  imp->RemoveTab(1);
  EXPECT_EQ(0, imp->GetSelectedTab());
}
}  // namespace
