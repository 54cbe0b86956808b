#pragma once

#include <memory>

class NimUIMenu;
class NimUIMenuBar;
class NimUIMenuBarImp;
class NimUIMenuImp;
class NimUIMenuItem;
class NimUIMenuItemImp;

// The factory of platform menus, menu items and menu bars of the installed back end.
class NimUIMenuImpFactory {
 public:
  virtual ~NimUIMenuImpFactory() = default;

  virtual NimUIMenuImp* CreateMenuImp(NimUIMenu* menu) = 0;
  virtual NimUIMenuItemImp* CreateItemImp(NimUIMenuItem* item) = 0;
  virtual NimUIMenuItemImp* CreateSeparatorImp(NimUIMenuItem* item) = 0;
  virtual NimUIMenuBarImp* CreateMenuBarImp(NimUIMenuBar* bar) = 0;

  // Throws std::logic_error when no back end was installed.
  static NimUIMenuImpFactory* Get();
  static void Install(std::unique_ptr<NimUIMenuImpFactory> factory);
};
