#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class NimUIMenu;
class NimUIMenuBarImp;
class NimUIMenuItem;
namespace NimSys {
class Broadcaster;
class Listener;
}  // namespace NimSys

// The menus installed on the application's frame window; its shortcuts drive the main loop's
// accelerator translation.
class NimUIMenuBar {
 public:
  // Flags 1 and 2 add the framework's help menu; 1 also its about item.
  explicit NimUIMenuBar(uint32_t flags = 0);
  NimUIMenuBar(const NimUIMenuBar&) = delete;
  NimUIMenuBar& operator=(const NimUIMenuBar&) = delete;
  // Deletes its menus, first to last; a bar that is current stops being current and says so with
  // 'ucmb' first, so that nobody keeps one of its menus.
  virtual ~NimUIMenuBar();

  // Before `before` (at the end when it is null or absent); the bar owns the menu.
  void InsertMenu(NimUIMenu* menu, NimUIMenu* before = nullptr);
  void AppendMenu(NimUIMenu* menu) { InsertMenu(menu, nullptr); }
  // Takes the menu out without deleting it.
  void RemoveMenu(NimUIMenu* menu);
  bool Contains(const NimUIMenu* menu) const;
  int32_t CountMenus() const { return static_cast<int32_t>(mMenus.size()); }
  NimUIMenu* GetMenu(int32_t index) const;
  // The first item, menus in order and submenus depth first, whose shortcut is the key with exactly
  // these modifiers; null when none is (key 0 never matches).
  NimUIMenuItem* FindShortcutItem(uint32_t key, uint32_t modifiers) const;
  void Refresh();
  NimUIMenuBarImp* GetImp() const { return mImp.get(); }

  // A null bar is ignored while the application runs; replacing the bar broadcasts 'ucmb', a
  // new bar 'uomb'.
  static void SetCurrent(NimUIMenuBar* bar);
  static NimUIMenuBar* GetCurrent();
  static void RefreshCurrent();
  static void AddMenuBarListener(NimSys::Listener* listener);
  static NimSys::Broadcaster* GetBroadcaster();

 private:
  std::vector<NimUIMenu*> mMenus;
  std::unique_ptr<NimUIMenuBarImp> mImp;
};
