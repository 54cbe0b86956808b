#pragma once

#include <cstdint>

#include "gui/menu/NimUIMenu.h"

// A menu shown at a point. Its items keep the state their owner gives them: they are never
// offered to the command chain.
class NimUIPopupMenu : public NimUIMenu {
 public:
  NimUIPopupMenu();

  bool UpdateItem(NimUIMenuItem* item) override;

  bool HasItems() const { return CountItems() > 0; }
  // Shows the menu at the point and answers the chosen item without running it; null when the
  // menu was dismissed or has no items.
  NimUIMenuItem* Popup(int32_t v, int32_t h);
  // The chosen item's command; 0 when none was chosen.
  uint32_t PopupCommand(int32_t v, int32_t h);
};

// The menu that context-menu hooks fill (panes, then their window); shown only when one of them
// added an item.
class NimUIContextualMenu : public NimUIPopupMenu {
 public:
  NimUIContextualMenu();

  // Shows the menu at a screen point; the chosen command, 0 for none.
  uint32_t Show(int32_t v, int32_t h) { return PopupCommand(v, h); }
  // Adds an item with a title, a command and an enabled state.
  NimUIMenuItem* AddCommand(const std::u16string& title, uint32_t command, bool enabled = true);
};
