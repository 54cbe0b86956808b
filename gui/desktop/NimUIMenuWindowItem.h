#pragma once

#include "gui/menu/NimUIMenuItem.h"

class NimUIWindow;

// The item of the Window menu that stands for one window: it shows the window's menu title, a
// check while the window is the active one (a floating window: while it is visible), and is
// disabled while a modal window blocks the application.
class NimUIMenuWindowItem : public NimUIMenuItem {
 public:
  explicit NimUIMenuWindowItem(NimUIWindow* window);

  // A floating window is hidden when visible and shown and brought to the front when hidden; any
  // other window is brought to the front and activated. Choosing may rebuild the Window menu,
  // which deletes this item: nothing of the item is touched after the window was acted on.
  bool Execute() override;
  bool UpdateState() override;

  NimUIWindow* GetWindow() const { return mWindow; }

 private:
  // False once the window left the window list: the item then acts on nothing.
  bool WindowExists() const;

  NimUIWindow* mWindow;
};
