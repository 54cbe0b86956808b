#pragma once

#include <cstdint>
#include <string>

class NimUIMenu;
class NimUIMenuItem;

// The platform menu of a NimUIMenu.
class NimUIMenuImp {
 public:
  explicit NimUIMenuImp(NimUIMenu* menu) : mMenu(menu) {}
  NimUIMenuImp(const NimUIMenuImp&) = delete;
  NimUIMenuImp& operator=(const NimUIMenuImp&) = delete;
  virtual ~NimUIMenuImp() = default;

  // Inserts the item at the position; the item then applies its state to its own platform item.
  virtual void InsertItem(int32_t index, NimUIMenuItem* item) = 0;
  virtual void RemoveItem(int32_t index) = 0;
  virtual void SetTitle(const std::u16string& title) = 0;
  virtual std::u16string GetTitle() const = 0;
  // Shows the menu at a point and answers the chosen item without running it; null when the menu
  // was dismissed.
  virtual NimUIMenuItem* Popup(int32_t v, int32_t h) = 0;

  NimUIMenu* GetMenu() const { return mMenu; }

 private:
  NimUIMenu* mMenu;
};

// The platform item of a NimUIMenuItem.
class NimUIMenuItemImp {
 public:
  explicit NimUIMenuItemImp(NimUIMenuItem* item) : mItem(item) {}
  NimUIMenuItemImp(const NimUIMenuItemImp&) = delete;
  NimUIMenuItemImp& operator=(const NimUIMenuItemImp&) = delete;
  virtual ~NimUIMenuItemImp() = default;

  virtual void SetText(const std::u16string& text) = 0;
  virtual void SetShortcut(uint16_t key, uint32_t modifiers) = 0;
  virtual void SetMark(uint16_t mark) = 0;
  virtual void SetSubMenu(NimUIMenu* subMenu) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool IsSeparator() const { return false; }

  NimUIMenuItem* GetItem() const { return mItem; }

 private:
  NimUIMenuItem* mItem;
};
