#include "gui/gtk/PGtkImpFactory.h"

#include "gui/cursor/NimUIDragManagerImp.h"
#include "gui/gtk/PGtkApplicationImp.h"
#include "gui/gtk/PGtkCursorImp.h"
#include "gui/gtk/PGtkPaneContainingImp.h"
#include "gui/gtk/PGtkPaneWindowPaneImp.h"
#include "gui/gtk/PGtkScreenImp.h"
#include "gui/gtk/PGtkWindowImp.h"

namespace {
// Until panes can take drops from GTK's drag and drop, registering one makes no native target.
class PGtkNoDropTargetsImp : public NimUIDragManagerImp {
 public:
  explicit PGtkNoDropTargetsImp(NimUIDragManager* manager) : NimUIDragManagerImp(manager) {}
  void RegisterPane(NimUIPane*) override {}
  void RevokePane(NimUIPane*) override {}
};
}  // namespace

NimUIApplicationImp* PGtkImpFactory::CreateApplicationImp(NimUIApplication* application) {
  return new PGtkApplicationImp(application);
}

NimUIWindowImp* PGtkImpFactory::CreateWindowImp(NimUIWindow* window) { return new PGtkWindowImp(window); }

// A plain pane makes its widget when the pane asks for one; until then it has none.
NimUIPaneImp* PGtkImpFactory::CreatePaneImp(NimUIPane* pane) { return new PGtkPaneImp(pane); }

NimUIPaneImp* PGtkImpFactory::CreateContainingImp(NimUIPane* pane) { return new PGtkPaneContainingImp(pane); }

NimUIPaneImp* PGtkImpFactory::CreateWindowPaneImp(NimUIPane* pane) { return new PGtkPaneWindowPaneImp(pane); }

NimUICursorImp* PGtkImpFactory::CreateCursorImp() { return new PGtkCursorImp(); }

NimUIDragManagerImp* PGtkImpFactory::CreateDragManagerImp(NimUIDragManager* manager) {
  return new PGtkNoDropTargetsImp(manager);
}

NimUIScreenImp* PGtkImpFactory::CreateScreenImp() { return new PGtkScreenImp(); }
