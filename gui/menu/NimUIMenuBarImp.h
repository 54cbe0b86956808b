#pragma once

#include <cstdint>

class NimUIMenu;
class NimUIMenuBar;

// The platform menu bar of the application's frame window with its keyboard shortcuts.
class NimUIMenuBarImp {
 public:
  explicit NimUIMenuBarImp(NimUIMenuBar* bar) : mBar(bar) {}
  NimUIMenuBarImp(const NimUIMenuBarImp&) = delete;
  NimUIMenuBarImp& operator=(const NimUIMenuBarImp&) = delete;
  virtual ~NimUIMenuBarImp() = default;

  // Flags 1 and 2 add the framework's help menu; 1 also its about item.
  virtual void Create(uint32_t flags) = 0;
  virtual void InsertMenu(int32_t index, NimUIMenu* menu) = 0;
  virtual void RemoveMenu(int32_t index) = 0;
  // Installs the bar on the application's frame window.
  virtual void Install() = 0;
  // Redraws the bar and rebuilds the shortcut table from every item with a shortcut.
  virtual void Refresh() = 0;

  NimUIMenuBar* GetBar() const { return mBar; }

 private:
  NimUIMenuBar* mBar;
};
