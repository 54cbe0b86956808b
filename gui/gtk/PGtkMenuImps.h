#pragma once

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "gui/menu/NimUIMenuBarImp.h"
#include "gui/menu/NimUIMenuImp.h"
#include "gui/menu/NimUIMenuImpFactory.h"

// A menu: a GtkMenu whose children are its items' widgets, in the menu's order. Before it opens
// the portable menu decides its items' state afresh. Shown as a popup it runs a loop of its own
// until it closes and answers the chosen item without running it; chosen from the menu bar, an
// item runs.
class PGtkMenuImp : public NimUIMenuImp {
 public:
  explicit PGtkMenuImp(NimUIMenu* menu);
  ~PGtkMenuImp() override;

  void InsertItem(int32_t index, NimUIMenuItem* item) override;
  void RemoveItem(int32_t index) override;
  void SetTitle(const std::u16string& title) override;
  std::u16string GetTitle() const override { return mTitle; }
  NimUIMenuItem* Popup(int32_t v, int32_t h) override;

  GtkWidget* GetGtkMenu() const { return mGtkMenu; }
  // The item that shows this menu in a menu bar (its label follows the title), null for none.
  void SetBarItem(GtkWidget* barItem);
  static PGtkMenuImp* FromMenu(const NimUIMenu* menu);
  // The menu popped up now, null when none is (a test plays the user through it).
  static GtkMenu* GetShownPopup();

 private:
  static void HandleShow(GtkWidget* widget, gpointer data);
  static void HandleSelectionDone(GtkMenuShell* shell, gpointer data);

  GtkWidget* mGtkMenu;
  GtkWidget* mBarItem;
  std::u16string mTitle;
  GMainLoop* mPopupLoop;
};

// An item: a check menu item whose check shows the item's mark (an unmarked item shows no check
// box, only the room for one), with the item's text and, at the right, its shortcut
// ("Alt+Ctrl+Shift+" and the key, in that order); a separator is a separator item.
class PGtkMenuItemImp : public NimUIMenuItemImp {
 public:
  PGtkMenuItemImp(NimUIMenuItem* item, bool separator);
  ~PGtkMenuItemImp() override;

  void SetText(const std::u16string& text) override;
  void SetShortcut(uint16_t key, uint32_t modifiers) override;
  void SetMark(uint16_t mark) override;
  void SetSubMenu(NimUIMenu* subMenu) override;
  void SetEnabled(bool enabled) override;
  bool IsSeparator() const override { return mSeparator; }

  GtkWidget* GetWidget() const { return mWidget; }
  // What the item shows: its text and its shortcut.
  std::string GetShownText() const;
  std::string GetShownShortcut() const;
  bool ShowsCheck() const;
  GtkWidget* GetTextLabel() const { return mTextLabel; }
  static PGtkMenuItemImp* FromItem(const NimUIMenuItem* item);
  // The shortcut as the item shows it; empty for key 0.
  static std::u16string ShortcutText(uint16_t key, uint32_t modifiers);

 private:
  static void HandleActivate(GtkMenuItem* widget, gpointer data);

  bool mSeparator;
  GtkWidget* mWidget;
  GtkWidget* mTextLabel;
  GtkWidget* mShortcutLabel;
  uint16_t mMark;
  gulong mActivateHandler;
};

// The frame window's menu bar. A help menu the bar makes itself stays the last menu: a menu
// appended after it goes before it.
class PGtkMenuBarImp : public NimUIMenuBarImp {
 public:
  explicit PGtkMenuBarImp(NimUIMenuBar* bar);
  ~PGtkMenuBarImp() override;

  void Create(uint32_t flags) override;
  void InsertMenu(int32_t index, NimUIMenu* menu) override;
  void RemoveMenu(int32_t index) override;
  void Install() override;
  void Refresh() override;

  GtkWidget* GetWidget() const { return mWidget; }
  NimUIMenu* GetHelpMenu() const { return mHelpMenu; }
  // The menus in the order the bar shows them.
  std::vector<NimUIMenu*> GetShownMenus() const;

 private:
  void MakeHelpMenu();
  void AddAboutItem();

  GtkWidget* mWidget;
  struct Entry {
    NimUIMenu* menu;
    GtkWidget* item;
  };
  std::vector<Entry> mEntries;
  NimUIMenu* mHelpMenu;
};

class PGtkMenuImpFactory : public NimUIMenuImpFactory {
 public:
  NimUIMenuImp* CreateMenuImp(NimUIMenu* menu) override { return new PGtkMenuImp(menu); }
  NimUIMenuItemImp* CreateItemImp(NimUIMenuItem* item) override { return new PGtkMenuItemImp(item, false); }
  NimUIMenuItemImp* CreateSeparatorImp(NimUIMenuItem* item) override { return new PGtkMenuItemImp(item, true); }
  NimUIMenuBarImp* CreateMenuBarImp(NimUIMenuBar* bar) override { return new PGtkMenuBarImp(bar); }
};
