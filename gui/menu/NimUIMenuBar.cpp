/*
 * Holds the ordered menus of a menu bar, mirrors them by position into the platform bar, and
 * tracks which bar is current. Listeners on one broadcaster shared by all bars hear when the
 * current bar goes and when a new one comes. Menus carry a back pointer to their bar, so that a
 * menu deleted on its own can take itself out. Shortcut lookup walks the menus and their submenus.
 */
#include "gui/menu/NimUIMenuBar.h"

#include <algorithm>

#include "gui/core/NimUIApplication.h"
#include "gui/menu/NimUIMenu.h"
#include "gui/menu/NimUIMenuBarImp.h"
#include "gui/menu/NimUIMenuImpFactory.h"
#include "gui/menu/NimUIMenuItem.h"
#include "sysframework/broadcast/Broadcaster.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
// Not owned; null when no bar is current. The destructor of the current bar clears it.
NimUIMenuBar* gCurrentBar = nullptr;
}  // namespace

// Create is a separate step, so that mImp is already set if menus are inserted while it runs.
NimUIMenuBar::NimUIMenuBar(uint32_t flags) : mImp(NimUIMenuImpFactory::Get()->CreateMenuBarImp(this)) {
  mImp->Create(flags);
}

NimUIMenuBar::~NimUIMenuBar() {
  if (gCurrentBar == this) {
    // Sent while the bar is still current and its menus still exist, so listeners can let go of
    // them.
    GetBroadcaster()->BroadcastMessage(FourCharCode("ucmb"), nullptr);
    gCurrentBar = nullptr;
  }
  // The platform bar goes first, while the menus it shows still live: it detaches each of them.
  mImp.reset();
  // With the list emptied and each back pointer cleared, a menu's destructor does not come back
  // through RemoveMenu, which would use the mImp just reset.
  std::vector<NimUIMenu*> menus;
  menus.swap(mMenus);
  for (NimUIMenu* menu : menus) {
    menu->SetMenuBar(nullptr);
    delete menu;
  }
}

void NimUIMenuBar::InsertMenu(NimUIMenu* menu, NimUIMenu* before) {
  // A menu already in this bar keeps its place; to move it, remove it first.
  if (menu == nullptr || Contains(menu)) return;
  auto position = std::find(mMenus.begin(), mMenus.end(), before);
  const int32_t index = static_cast<int32_t>(position - mMenus.begin());
  // This is another bar, since Contains answered false, so its removal leaves the position in this
  // bar's list valid.
  if (menu->GetMenuBar() != nullptr) menu->GetMenuBar()->RemoveMenu(menu);
  mMenus.insert(position, menu);
  menu->SetMenuBar(this);
  mImp->InsertMenu(index, menu);
  Refresh();
}

void NimUIMenuBar::RemoveMenu(NimUIMenu* menu) {
  auto found = std::find(mMenus.begin(), mMenus.end(), menu);
  if (found == mMenus.end()) return;
  // The platform bar goes by position, so it must be told before the list closes the gap.
  mImp->RemoveMenu(static_cast<int32_t>(found - mMenus.begin()));
  mMenus.erase(found);
  if (menu->GetMenuBar() == this) menu->SetMenuBar(nullptr);
}

bool NimUIMenuBar::Contains(const NimUIMenu* menu) const {
  return std::find(mMenus.begin(), mMenus.end(), menu) != mMenus.end();
}

NimUIMenu* NimUIMenuBar::GetMenu(int32_t index) const {
  if (index < 0 || index >= CountMenus()) return nullptr;
  return mMenus[static_cast<size_t>(index)];
}

namespace {
// An item with a submenu stands only for its submenu; its own shortcut is not considered. The
// enabled state is not checked either, so a disabled item can be returned.
NimUIMenuItem* FindShortcutIn(const NimUIMenu* menu, uint32_t key, uint32_t modifiers) {
  for (int32_t index = 0; index < menu->CountItems(); ++index) {
    NimUIMenuItem* item = menu->GetItem(index);
    if (item->GetSubMenu() != nullptr) {
      NimUIMenuItem* found = FindShortcutIn(item->GetSubMenu(), key, modifiers);
      if (found != nullptr) return found;
      continue;
    }
    uint16_t itemKey = 0;
    uint32_t itemModifiers = 0;
    item->GetShortcut(&itemKey, &itemModifiers);
    // Key 0 marks an item without a shortcut. The item's key has 16 bits and is compared as a
    // wider number, so 0x10041 does not match 0x41.
    if (itemKey != 0 && itemKey == key && itemModifiers == modifiers) return item;
  }
  return nullptr;
}
}  // namespace

NimUIMenuItem* NimUIMenuBar::FindShortcutItem(uint32_t key, uint32_t modifiers) const {
  if (key == 0) return nullptr;
  for (const NimUIMenu* menu : mMenus) {
    NimUIMenuItem* found = FindShortcutIn(menu, key, modifiers);
    if (found != nullptr) return found;
  }
  return nullptr;
}

void NimUIMenuBar::Refresh() { mImp->Refresh(); }

NimSys::Broadcaster* NimUIMenuBar::GetBroadcaster() {
  // Built on first use, so it is ready however early a listener is added.
  static NimSys::Broadcaster broadcaster;
  return &broadcaster;
}

// The old bar is not deleted. Its 'ucmb' goes out while GetCurrent still answers it; 'uomb'
// follows once the new bar is current and, if there is an application, installed.
void NimUIMenuBar::SetCurrent(NimUIMenuBar* bar) {
  NimUIApplication* application = NimUIApplication::Get();
  if (bar == nullptr && application != nullptr && application->IsRunning()) return;
  // Setting the same bar again neither installs it anew nor sends a message.
  if (bar == gCurrentBar) return;
  if (gCurrentBar != nullptr) GetBroadcaster()->BroadcastMessage(FourCharCode("ucmb"), nullptr);
  gCurrentBar = bar;
  if (bar != nullptr) {
    if (application != nullptr) bar->mImp->Install();
    GetBroadcaster()->BroadcastMessage(FourCharCode("uomb"), nullptr);
  }
}

NimUIMenuBar* NimUIMenuBar::GetCurrent() { return gCurrentBar; }

void NimUIMenuBar::RefreshCurrent() {
  if (gCurrentBar != nullptr) gCurrentBar->Refresh();
}

void NimUIMenuBar::AddMenuBarListener(NimSys::Listener* listener) { GetBroadcaster()->AddListener(listener); }
