#pragma once

#include "gui/core/NimUIImpFactory.h"

// The factory of the GTK imps of applications, windows, panes, cursors, screens and the drag
// manager.
class PGtkImpFactory : public NimUIImpFactory {
 public:
  NimUIApplicationImp* CreateApplicationImp(NimUIApplication* application) override;
  NimUIWindowImp* CreateWindowImp(NimUIWindow* window) override;
  NimUIPaneImp* CreatePaneImp(NimUIPane* pane) override;
  NimUIPaneImp* CreateContainingImp(NimUIPane* pane) override;
  NimUIPaneImp* CreateWindowPaneImp(NimUIPane* pane) override;
  NimUICursorImp* CreateCursorImp() override;
  NimUIDragManagerImp* CreateDragManagerImp(NimUIDragManager* manager) override;
  NimUIScreenImp* CreateScreenImp() override;
};
