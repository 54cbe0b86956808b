/*
 * Shows a menu at a point and hands the chosen item back to the caller instead of running it. The
 * contextual kind has its own localization code and a helper that builds items.
 */
#include "gui/menu/NimUIPopupMenu.h"

#include "gui/menu/NimUIMenuImp.h"
#include "gui/menu/NimUIMenuItem.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

NimUIPopupMenu::NimUIPopupMenu() { SetLocalization(FourCharCode("popm"), 0, nullptr); }

// True claims the item without touching it, so the enabled state its owner set stays.
bool NimUIPopupMenu::UpdateItem(NimUIMenuItem*) { return true; }

NimUIMenuItem* NimUIPopupMenu::Popup(int32_t v, int32_t h) {
  if (!HasItems() || GetImp() == nullptr) return nullptr;
  return GetImp()->Popup(v, h);
}

uint32_t NimUIPopupMenu::PopupCommand(int32_t v, int32_t h) {
  NimUIMenuItem* chosen = Popup(v, h);
  // An item whose own command is 0 gives the same answer as a dismissed menu.
  return chosen != nullptr ? chosen->GetCommand() : 0;
}

NimUIContextualMenu::NimUIContextualMenu() { SetLocalization(FourCharCode("ctxm"), 0, nullptr); }

NimUIMenuItem* NimUIContextualMenu::AddCommand(const std::u16string& title, uint32_t command, bool enabled) {
  auto* item = new NimUIMenuItem(title, this);
  item->SetCommand(command);
  item->SetEnabled(enabled);
  return item;
}
