/*
 * Drives menus, popups and the menu bar with key presses, clicks and timers, and reads the outcome
 * from the GTK widgets and from counters in the items. Popup holds the test until the menu is
 * closed, so a choice has to be queued as a timer before the menu is opened. The current menu bar
 * is static state that outlasts a test, so a test that installs one on the heap takes it out with
 * SetCurrent(nullptr) before deleting it.
 */
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "gui/gtk/PGtkMenuImps.h"
#include "gui/gtk/PGtkText.h"
#include "gui/gtk/PGtkWindowImp.h"
#include "gui/gtk/testing/PGtkTestFixture.h"
#include "gui/menu/NimUIMenu.h"
#include "gui/menu/NimUIMenuBar.h"
#include "gui/menu/NimUIMenuItem.h"
#include "gui/menu/NimUIPopupMenu.h"
#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/pane/NimUIPaneImp.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
// Counts its runs, so that a test can tell an item that was merely chosen from one that was
// executed. UpdateState enables it each time, which keeps the state of the application from
// greying it out.
class CountingItem : public NimUIMenuItem {
 public:
  CountingItem(const std::u16string& text, NimUIMenu* menu) : NimUIMenuItem(text, menu) {}
  bool Execute() override {
    ++executed;
    return true;
  }
  // The item is always available, whatever the command chain would say.
  bool UpdateState() override {
    Enable();
    return true;
  }
  int executed = 0;
};

// Chooses the item at a position of the popup on the screen, or dismisses it (position -1), once
// it is shown.
void ChooseInPopup(int position) {
  // Returns at once and leaves a timer behind, so it is called before the popup opens. The timer
  // then fires while the popup is up and keeps waiting until the menu is really mapped.
  g_timeout_add_full(
      G_PRIORITY_DEFAULT, 20,
      [](gpointer data) -> gboolean {
        GtkMenu* menu = PGtkMenuImp::GetShownPopup();
        if (menu == nullptr || !gtk_widget_get_mapped(GTK_WIDGET(menu))) return G_SOURCE_CONTINUE;
        const int position = GPOINTER_TO_INT(data);
        if (position < 0) {
          gtk_menu_shell_cancel(GTK_MENU_SHELL(menu));
          return G_SOURCE_REMOVE;
        }
        GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
        // The position counts the GTK children, so a separator would take up a number as well.
        // Freeing the list leaves the items alone, as they belong to the menu. The TRUE below
        // closes the menu along with the activation, which lets Popup return.
        GtkWidget* item = GTK_WIDGET(g_list_nth_data(children, static_cast<guint>(position)));
        g_list_free(children);
        gtk_menu_shell_activate_item(GTK_MENU_SHELL(menu), item, TRUE);
        return G_SOURCE_REMOVE;
      },
      GINT_TO_POINTER(position), nullptr);
}

class PGtkMenuImpsTest : public PGtkTestFixture {
 protected:
  // A frame window with the menu bar installed, active.
  NimUIWindow* MakeActiveFrame(NimUIMenuBar* bar) {
    // The bar is made current after the frame is registered and before it is shown. The result is
    // null when the frame is not shown or does not become active in time, so callers must check
    // it: keys typed without an active frame would go elsewhere.
    auto* frame = new NimUIWindow(0x1000, FourCharCode("fram"));
    frame->SetContentSize(300, 200);
    frame->MoveTo(NimUIPoint{80.0, 80.0});
    mApplication->RegisterWindow(frame);
    NimUIMenuBar::SetCurrent(bar);
    if (!ShowAndWait(frame)) return nullptr;
    frame->Select();
    if (!WaitUntil([&] { return frame->IsActive(); })) return nullptr;
    return frame;
  }
  static void Type(guint keyval, guint modifier = 0) {
    // A modifier is held down around the key and released last, as on a real keyboard; 0 means
    // none.
    if (modifier != 0) PressKey(modifier, true);
    PressKey(keyval, true);
    PressKey(keyval, false);
    if (modifier != 0) PressKey(modifier, false);
    Pump();
  }
  static bool IsOpen(NimUIMenu* menu) { return gtk_widget_get_mapped(PGtkMenuImp::FromMenu(menu)->GetGtkMenu()); }
  // Whether the strip of the item left of its text (where a check shows) holds anything but its
  // background, read back from the screen.
  static bool DrawsInCheckColumn(NimUIMenuItem* item) {
    // Takes the strip's first pixel as the background and looks for one that differs, so it relies
    // on a plain background. The item draws in its parent's window, which is why the strip is
    // placed by the item's allocation.
    PGtkMenuItemImp* imp = PGtkMenuItemImp::FromItem(item);
    GtkWidget* widget = imp->GetWidget();
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    int textX = 0;
    int textY = 0;
    gtk_widget_translate_coordinates(imp->GetTextLabel(), widget, 0, 0, &textX, &textY);
    // The menu's frame may run along the item's edges: a few pixels off them.
    const int width = textX - 5;
    // With the text at 30 in an item 26 high, the strip is 25 by 22 pixels: it starts 3 from the
    // left edge, stops 2 before the text and keeps 2 off the top and the bottom.
    const int height = allocation.height - 4;
    // False also stands for a strip without room and, below, for a window that could not be read.
    if (width <= 0 || height <= 0) return false;
    GdkPixbuf* shot =
        gdk_pixbuf_get_from_window(gtk_widget_get_window(widget), allocation.x + 3, allocation.y + 2, width, height);
    if (shot == nullptr) return false;
    const guchar* pixels = gdk_pixbuf_get_pixels(shot);
    const int stride = gdk_pixbuf_get_rowstride(shot);
    const int channels = gdk_pixbuf_get_n_channels(shot);
    bool drawn = false;
    for (int y = 0; y < height && !drawn; ++y) {
      for (int x = 0; x < width && !drawn; ++x) {
        // Rows can be padded, so a row is found by the stride and not by width times channels.
        // Only the three colour channels are compared, not an alpha channel.
        const guchar* at = pixels + y * stride + x * channels;
        drawn = at[0] != pixels[0] || at[1] != pixels[1] || at[2] != pixels[2];
      }
    }
    g_object_unref(shot);
    return drawn;
  }
};

TEST_F(PGtkMenuImpsTest, AnItemShowsItsTextItsShortcutAndItsMark) {
  NimUIMenu menu(u"File");
  auto* save = new NimUIMenuItem(u"Save", &menu);
  // The modifiers are bits: 0x1 shows as Ctrl, 0x2 as Shift and 0x8 as Alt. The text lists them in
  // a fixed order with Alt first, whatever the order they are combined in.
  save->SetShortcut('X', 0x8 | 0x1);
  auto* plain = new NimUIMenuItem(u"Close", &menu);
  PGtkMenuItemImp* saveImp = PGtkMenuItemImp::FromItem(save);
  ASSERT_NE(nullptr, saveImp);
  EXPECT_EQ("Save", saveImp->GetShownText());
  EXPECT_EQ("Alt+Ctrl+X", saveImp->GetShownShortcut());
  EXPECT_EQ(u"Ctrl+Shift+S", PGtkMenuItemImp::ShortcutText('S', 0x1 | 0x2));
  EXPECT_EQ("", PGtkMenuItemImp::FromItem(plain)->GetShownShortcut());

  save->SetMarkCharacter(18);
  EXPECT_TRUE(saveImp->ShowsCheck());
  save->SetMarkCharacter(0);
  EXPECT_FALSE(saveImp->ShowsCheck());
  save->SetEnabled(false);
  EXPECT_FALSE(gtk_widget_get_sensitive(saveImp->GetWidget()));

  // The items sit in the GTK menu in the menu's order; a separator is one.
  new NimUIMenuItemSeparator(&menu, plain);
  // The separator was created with the Close item as its second argument and lands before it:
  // Save, separator, Close.
  GList* children = gtk_container_get_children(GTK_CONTAINER(PGtkMenuImp::FromMenu(&menu)->GetGtkMenu()));
  ASSERT_EQ(3u, g_list_length(children));
  EXPECT_EQ(saveImp->GetWidget(), g_list_nth_data(children, 0));
  EXPECT_TRUE(GTK_IS_SEPARATOR_MENU_ITEM(g_list_nth_data(children, 1)));
  g_list_free(children);
}

TEST_F(PGtkMenuImpsTest, TheAccessKeyMarkerBecomesTheMnemonicAndIsNotShown) {
  // A single & becomes GTK's underscore, && stands for a real ampersand, and an underscore in the
  // text is doubled, or GTK would take it for a mnemonic. A & at the end marks no letter and is
  // dropped.
  const std::vector<std::pair<std::u16string, std::string>> cases = {
      {u"&File", "_File"}, {u"Save && Close", "Save & Close"}, {u"Page_Setup", "Page__Setup"}, {u"End&", "End"}};
  for (const auto& entry : cases) EXPECT_EQ(entry.second, PGtkText::ToMnemonic(entry.first));

  NimUIMenuBar bar(0);
  auto* file = new NimUIMenu(u"&File");
  auto* save = new NimUIMenuItem(u"&Save && Close", file);
  bar.AppendMenu(file);
  EXPECT_EQ("Save & Close", PGtkMenuItemImp::FromItem(save)->GetShownText());
  GList* items = gtk_container_get_children(GTK_CONTAINER(dynamic_cast<PGtkMenuBarImp*>(bar.GetImp())->GetWidget()));
  ASSERT_EQ(1u, g_list_length(items));
  EXPECT_STREQ("_File", gtk_menu_item_get_label(GTK_MENU_ITEM(g_list_nth_data(items, 0))));
  EXPECT_TRUE(gtk_menu_item_get_use_underline(GTK_MENU_ITEM(g_list_nth_data(items, 0))));
  g_list_free(items);
  // A title changed after the menu was appended must reach the item already in the bar, marker
  // included.
  file->SetTitle(u"F&ile");
  items = gtk_container_get_children(GTK_CONTAINER(dynamic_cast<PGtkMenuBarImp*>(bar.GetImp())->GetWidget()));
  EXPECT_STREQ("F_ile", gtk_menu_item_get_label(GTK_MENU_ITEM(g_list_nth_data(items, 0))));
  g_list_free(items);
}

TEST_F(PGtkMenuImpsTest, TheHelpMenuGetsTheAboutItemAndStaysLast) {
  // Built with 1, the bar shows a help menu beside the appended ones; the bar built with 0 in the
  // test before showed only its own menu.
  NimUIMenuBar bar(1);
  auto* imp = dynamic_cast<PGtkMenuBarImp*>(bar.GetImp());
  ASSERT_NE(nullptr, imp);
  NimUIMenu* help = imp->GetHelpMenu();
  ASSERT_NE(nullptr, help);
  // An empty help menu gets the about item without a separator before it.
  ASSERT_EQ(1, help->CountItems());
  EXPECT_EQ(FourCharCode("abou"), help->GetItem(0)->GetCommand());

  auto* file = new NimUIMenu(u"File");
  auto* edit = new NimUIMenu(u"Edit");
  bar.AppendMenu(file);
  // The second argument is the menu to insert before. File was appended yet stays ahead of the
  // help menu, so the bar reads Edit, File, help.
  bar.InsertMenu(edit, file);
  const std::vector<NimUIMenu*> shown = imp->GetShownMenus();
  ASSERT_EQ(3u, shown.size());
  EXPECT_EQ(edit, shown[0]);
  EXPECT_EQ(file, shown[1]);
  EXPECT_EQ(help, shown[2]);
  GList* children = gtk_container_get_children(GTK_CONTAINER(imp->GetWidget()));
  EXPECT_STREQ("File", gtk_menu_item_get_label(GTK_MENU_ITEM(g_list_nth_data(children, 1))));
  g_list_free(children);

  file->SetTitle(u"Document");
  bar.Refresh();
  children = gtk_container_get_children(GTK_CONTAINER(imp->GetWidget()));
  EXPECT_STREQ("Document", gtk_menu_item_get_label(GTK_MENU_ITEM(g_list_nth_data(children, 1))));
  g_list_free(children);
}

TEST_F(PGtkMenuImpsTest, APopupAnswersTheChosenItemWithoutRunningItAndNothingWhenDismissed) {
  auto* window = new NimUIWindow(0, FourCharCode("popu"));
  window->SetContentSize(200, 100);
  window->MoveTo(NimUIPoint{100.0, 100.0});
  ASSERT_TRUE(ShowAndWait(window));
  NimUIPopupMenu menu;
  auto* first = new CountingItem(u"First", &menu);
  auto* second = new CountingItem(u"Second", &menu);
  second->SetCommand(FourCharCode("secd"));
  ChooseInPopup(1);
  // Popup only answers the item; running it is left to the caller, hence the counts of 0 below.
  EXPECT_EQ(second, menu.Popup(120, 120));
  EXPECT_EQ(0, second->executed);
  EXPECT_EQ(0, first->executed);
  Pump();
  ChooseInPopup(-1);
  EXPECT_EQ(nullptr, menu.Popup(120, 120));
  Pump();
  ChooseInPopup(1);
  EXPECT_EQ(FourCharCode("secd"), menu.PopupCommand(120, 120));
}

// A pane whose context menu offers two commands and records the one executed.
class MenuPane : public NimUIPaneContaining {
 public:
  MenuPane(NimUIPane* superPane, const NimUIRect& frame) : NimUIPaneContaining(superPane, frame) {}
  void SetupContextMenu(NimUIContextualMenu* menu, const NimUIPoint&) override {
    if (!offer) return;
    menu->AddCommand(u"Copy", FourCharCode("copy"));
    menu->AddCommand(u"Paste", FourCharCode("past"));
  }
  void ExecuteContextMenu(uint32_t command) override { executed.push_back(command); }
  bool offer = true;
  std::vector<uint32_t> executed;
};

TEST_F(PGtkMenuImpsTest, ARightClickShowsTheContextMenuThePanesFilledAndRunsTheChoice) {
  auto* window = new NimUIWindow(0, FourCharCode("ctxm"));
  window->SetContentSize(200, 150);
  window->MoveTo(NimUIPoint{100.0, 100.0});
  // A rectangle is top, left, bottom, right, so this pane is 180 wide and 100 high. The window's
  // content starts at 100, 100 on the screen, so the click at 150, 150 lands at 50, 50, inside the
  // pane.
  auto* pane = new MenuPane(window->GetRootPane(), NimUIRect{10, 10, 110, 190});
  pane->Show();
  ASSERT_TRUE(ShowAndWait(window));
  ChooseInPopup(1);
  ClickAt(150, 150, 3);
  ASSERT_TRUE(WaitUntil([&] { return !pane->executed.empty(); }));
  EXPECT_EQ(FourCharCode("past"), pane->executed[0]);

  // With nothing offered no menu shows.
  pane->offer = false;
  ClickAt(150, 150, 3);
  Pump();
  EXPECT_EQ(nullptr, PGtkMenuImp::GetShownPopup());
  EXPECT_EQ(1u, pane->executed.size());
}

TEST_F(PGtkMenuImpsTest, AShortcutOfTheInstalledBarRunsItsItemFromTheKeyboard) {
  auto* frame = new NimUIWindow(0x1000, FourCharCode("fram"));
  frame->SetContentSize(300, 200);
  frame->MoveTo(NimUIPoint{80.0, 80.0});
  mApplication->RegisterWindow(frame);
  auto* bar = new NimUIMenuBar(0);
  auto* file = new NimUIMenu(u"File");
  auto* save = new CountingItem(u"Save", file);
  save->SetShortcut('S', 0x1);
  save->SetEnabled(true);
  bar->AppendMenu(file);
  NimUIMenuBar::SetCurrent(bar);
  PGtkWindowImp* frameImp = PGtkWindowImp::FromWindow(frame);
  // Making the bar current has already put its widget into the registered frame, before the frame
  // is shown.
  EXPECT_EQ(dynamic_cast<PGtkMenuBarImp*>(bar->GetImp())->GetWidget(), frameImp->GetMenuBarWidget());
  // The content keeps its place below the bar.
  EXPECT_EQ((NimUIRect{80, 80, 280, 380}), frame->GetContentRect());
  ASSERT_TRUE(ShowAndWait(frame));
  frame->Select();
  ASSERT_TRUE(WaitUntil([&] { return frame->IsActive(); }));
  PressKey(GDK_KEY_Control_L, true);
  PressKey(GDK_KEY_s, true);
  PressKey(GDK_KEY_s, false);
  PressKey(GDK_KEY_Control_L, false);
  ASSERT_TRUE(WaitUntil([&] { return save->executed == 1; }));
  // The bar is taken out of use first, so that no current bar is left pointing at a deleted one.
  NimUIMenuBar::SetCurrent(nullptr);
  delete bar;
}
TEST_F(PGtkMenuImpsTest, OnlyAMarkedItemShowsACheck) {
  auto* window = new NimUIWindow(0, FourCharCode("chek"));
  window->SetContentSize(200, 100);
  window->MoveTo(NimUIPoint{100.0, 100.0});
  ASSERT_TRUE(ShowAndWait(window));
  // Keeps the pointer away from where the popup opens, so that it does not highlight an item.
  MovePointer(5, 5);
  NimUIPopupMenu menu;
  auto* plain = new CountingItem(u"Plain", &menu);
  auto* marked = new CountingItem(u"Marked", &menu);
  marked->SetMarkCharacter(18);
  // Both start as the opposite of what is expected, so the test fails if the timer never reads the
  // columns.
  bool plainDrawn = true;
  bool markedDrawn = false;
  struct Look {
    NimUIMenuItem* plain;
    NimUIMenuItem* marked;
    bool* plainDrawn;
    bool* markedDrawn;
    bool watching = false;
    int drawn = 0;
  } look{plain, marked, &plainDrawn, &markedDrawn};
  // Once both items were drawn on the shown menu, their check columns are read back.
  g_timeout_add_full(
      G_PRIORITY_DEFAULT, 20,
      [](gpointer data) -> gboolean {
        auto* look = static_cast<Look*>(data);
        GtkMenu* shown = PGtkMenuImp::GetShownPopup();
        if (shown == nullptr || !gtk_widget_get_mapped(GTK_WIDGET(shown))) return G_SOURCE_CONTINUE;
        // The first round with the menu mapped only hooks the draw signals and asks for a redraw.
        // It must return before reading, since GTK draws from the same main loop.
        if (!look->watching) {
          look->watching = true;
          for (NimUIMenuItem* item : {look->plain, look->marked}) {
            GtkWidget* widget = PGtkMenuItemImp::FromItem(item)->GetWidget();
            g_signal_connect_after(widget, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer data) {
                                     ++static_cast<Look*>(data)->drawn;
                                     return FALSE;
                                   }),
                                   look);
            gtk_widget_queue_draw(widget);
          }
          return G_SOURCE_CONTINUE;
        }
        if (look->drawn < 2) return G_SOURCE_CONTINUE;
        // Waits until the display has carried out the drawing requests; otherwise the pixels could
        // be read before they are there.
        gdk_display_sync(gdk_display_get_default());
        *look->plainDrawn = DrawsInCheckColumn(look->plain);
        *look->markedDrawn = DrawsInCheckColumn(look->marked);
        for (NimUIMenuItem* item : {look->plain, look->marked}) {
          // The handlers are found by their data pointer. They must go while look still exists, as
          // it lives on the test's stack and the items could be drawn again.
          g_signal_handlers_disconnect_matched(PGtkMenuItemImp::FromItem(item)->GetWidget(), G_SIGNAL_MATCH_DATA, 0, 0,
                                               nullptr, nullptr, look);
        }
        gtk_menu_shell_cancel(GTK_MENU_SHELL(shown));
        return G_SOURCE_REMOVE;
      },
      &look, nullptr);
  EXPECT_EQ(nullptr, menu.Popup(120, 120));
  EXPECT_FALSE(plainDrawn);
  EXPECT_TRUE(markedDrawn);
}

TEST_F(PGtkMenuImpsTest, AltWithTheMarkedLetterAndF10OpenTheMenuBar) {
  auto* bar = new NimUIMenuBar(0);
  auto* file = new NimUIMenu(u"&File");
  new CountingItem(u"Open", file);
  auto* edit = new NimUIMenu(u"&Edit");
  new CountingItem(u"Copy", edit);
  bar->AppendMenu(file);
  bar->AppendMenu(edit);
  ASSERT_NE(nullptr, MakeActiveFrame(bar));
  // The letter comes from the marker in "&Edit", so Alt+E must open that menu and leave File
  // closed.
  Type(GDK_KEY_e, GDK_KEY_Alt_L);
  ASSERT_TRUE(WaitUntil([&] { return IsOpen(edit); }));
  EXPECT_FALSE(IsOpen(file));
  // The second Escape leaves the menu bar, should it still be active once its menu has closed, so
  // that F10 starts afresh.
  Type(GDK_KEY_Escape);
  Type(GDK_KEY_Escape);
  ASSERT_TRUE(WaitUntil([&] { return !IsOpen(edit); }));
  Type(GDK_KEY_F10);
  ASSERT_TRUE(WaitUntil([&] { return IsOpen(file); }));
  Type(GDK_KEY_Escape);
  Type(GDK_KEY_Escape);
  ASSERT_TRUE(WaitUntil([&] { return !IsOpen(file); }));
  NimUIMenuBar::SetCurrent(nullptr);
  delete bar;
}

TEST_F(PGtkMenuImpsTest, ATextFieldKeepsItsEditingKeysButOtherShortcutsStillRun) {
  auto* bar = new NimUIMenuBar(0);
  auto* menu = new NimUIMenu(u"Edit");
  auto* selectAll = new CountingItem(u"Select All", menu);
  selectAll->SetShortcut('A', 0x1);
  auto* copy = new CountingItem(u"Copy", menu);
  copy->SetShortcut('C', 0x1);
  auto* save = new CountingItem(u"Save", menu);
  save->SetShortcut('S', 0x1);
  bar->AppendMenu(menu);
  NimUIWindow* frame = MakeActiveFrame(bar);
  ASSERT_NE(nullptr, frame);
  auto* field = new NimUIPaneDataEntry(frame->GetRootPane(), FourCharCode("fild"));
  field->SetFrame(NimUIRect{20, 20, 46, 220});
  field->Show();
  field->GetImp()->SetText(u"hello");
  field->TakeFocus();
  GtkWidget* entry = WidgetOf(field);
  ASSERT_TRUE(WaitUntil([&] { return gtk_widget_has_focus(entry) && gtk_widget_get_mapped(entry); }));
  // Puts the caret inside the text with nothing selected, so the wait below succeeds only once
  // Ctrl+A has selected something: 0 to 5, the whole of "hello".
  gtk_editable_select_region(GTK_EDITABLE(entry), 2, 2);

  Type(GDK_KEY_a, GDK_KEY_Control_L);
  int start = 0;
  int end = 0;
  ASSERT_TRUE(WaitUntil([&] { return gtk_editable_get_selection_bounds(GTK_EDITABLE(entry), &start, &end); }));
  EXPECT_EQ(0, start);
  EXPECT_EQ(5, end);
  Type(GDK_KEY_c, GDK_KEY_Control_L);
  // Typed last, so once Save has run the two earlier shortcuts have been dealt with, and the
  // counts of 0 for Select All and Copy are final.
  Type(GDK_KEY_s, GDK_KEY_Control_L);
  ASSERT_TRUE(WaitUntil([&] { return save->executed == 1; }));
  EXPECT_EQ(0, selectAll->executed);
  EXPECT_EQ(0, copy->executed);

  // Without a text field in focus the shortcut is the menu's.
  field->ReleaseFocus();
  Type(GDK_KEY_a, GDK_KEY_Control_L);
  EXPECT_TRUE(WaitUntil([&] { return selectAll->executed == 1; }));
  NimUIMenuBar::SetCurrent(nullptr);
  delete bar;
}
}  // namespace
