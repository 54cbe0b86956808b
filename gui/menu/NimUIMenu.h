#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class NimUIMenuBar;
class NimUIMenuImp;
class NimUIMenuItem;

// A menu: its items in display order (owned), a title and a platform menu. Items that no handler
// and no commander claims take the menu's default enabled state.
class NimUIMenu {
 public:
  NimUIMenu();
  explicit NimUIMenu(const std::u16string& title);
  NimUIMenu(const NimUIMenu&) = delete;
  NimUIMenu& operator=(const NimUIMenu&) = delete;
  // Leaves the current menu bar, deletes the items (last first) and the platform menu.
  virtual ~NimUIMenu();

  // The menu's own handling of a command that its item did not execute.
  virtual bool HandleCommand(NimUIMenuItem* item);
  // The menu's own decision on an item's state; true keeps the item as it is.
  virtual bool UpdateItem(NimUIMenuItem* item);
  // Updates every item; true when any item's update answered true.
  virtual bool UpdateItems();

  // Inserts the item before `before` (at the end when it is null or not in this menu).
  void AddItem(NimUIMenuItem* item, NimUIMenuItem* before = nullptr);
  void AppendItem(NimUIMenuItem* item) { AddItem(item, nullptr); }
  // Takes the item out without deleting it.
  void RemoveItem(NimUIMenuItem* item);
  void DeleteAllItems();
  NimUIMenuItem* AppendSubMenu(NimUIMenu* subMenu, NimUIMenuItem* before = nullptr);
  // Depth first in display order; an item with a submenu is searched through the submenu only.
  NimUIMenuItem* FindItem(uint32_t command) const;
  bool HasEnabledItem() const;
  int32_t CountItems() const { return static_cast<int32_t>(mItems.size()); }
  NimUIMenuItem* GetItem(int32_t index) const;
  int32_t IndexOf(const NimUIMenuItem* item) const;
  std::u16string GetTitle() const;
  void SetTitle(const std::u16string& title);

  void SetLocalization(uint32_t code, int32_t value, const char* stringTable);
  uint32_t GetLocalizationCode() const { return mLocalizationCode; }
  // The text under 'menu', the localisation code and the key, in the menu's string table or the
  // default one.
  std::u16string LocalizedText(const std::string& key) const;

  // HandleCommand, else the command chain.
  bool DispatchCommand(NimUIMenuItem* item);
  // The menu's UpdateItem, else the command chain, else the default enabled state (false).
  bool UpdateItemThroughChain(NimUIMenuItem* item);
  // One of the items changed its state.
  void ItemChanged(NimUIMenuItem* item);
  static void RefreshMenuBar();
  NimUIMenuImp* GetImp() const { return mImp.get(); }
  // The bar that holds the menu; kept by the bar.
  NimUIMenuBar* GetMenuBar() const { return mMenuBar; }
  void SetMenuBar(NimUIMenuBar* bar) { mMenuBar = bar; }

 protected:
  struct NoImpTag {};
  // For subclasses that make their platform menu themselves.
  explicit NimUIMenu(NoImpTag);
  void SetImp(NimUIMenuImp* imp);

 private:
  std::vector<NimUIMenuItem*> mItems;
  bool mDefaultEnabled;
  uint32_t mLocalizationCode;
  std::string mStringTable;
  std::unique_ptr<NimUIMenuImp> mImp;
  NimUIMenuBar* mMenuBar = nullptr;
};
