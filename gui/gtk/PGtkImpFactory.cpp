/*
 * Each method wraps the framework object it is given, if any, in a newly allocated GTK imp and
 * returns it as the base type the portable code works with; nothing is cached here, so two calls
 * make two separate imps.
 */
#include "gui/gtk/PGtkImpFactory.h"

#include "gui/cursor/NimUIDragManagerImp.h"
#include "gui/gtk/PGtkApplicationImp.h"
#include "gui/gtk/PGtkCursorImp.h"
#include "gui/gtk/PGtkPaneContainingImp.h"
#include "gui/gtk/PGtkPaneWindowPaneImp.h"
#include "gui/gtk/PGtkScreenImp.h"
#include "gui/gtk/PGtkWindowImp.h"
#include "gui/gtk/transfer/PGtkDragManagerImp.h"

NimUIApplicationImp* PGtkImpFactory::CreateApplicationImp(NimUIApplication* application) {
  return new PGtkApplicationImp(application);
}

NimUIWindowImp* PGtkImpFactory::CreateWindowImp(NimUIWindow* window) { return new PGtkWindowImp(window); }

// A plain pane makes its widget when the pane asks for one; until then it has none.
NimUIPaneImp* PGtkImpFactory::CreatePaneImp(NimUIPane* pane) { return new PGtkPaneImp(pane); }

// The method called, not the pane passed in, decides the kind of imp: all three pane methods take
// and return the same types.
NimUIPaneImp* PGtkImpFactory::CreateContainingImp(NimUIPane* pane) { return new PGtkPaneContainingImp(pane); }

NimUIPaneImp* PGtkImpFactory::CreateWindowPaneImp(NimUIPane* pane) { return new PGtkPaneWindowPaneImp(pane); }

NimUICursorImp* PGtkImpFactory::CreateCursorImp() { return new PGtkCursorImp(); }

NimUIDragManagerImp* PGtkImpFactory::CreateDragManagerImp(NimUIDragManager* manager) {
  return new PGtkDragManagerImp(manager);
}

NimUIScreenImp* PGtkImpFactory::CreateScreenImp() { return new PGtkScreenImp(); }
