/*
 * Creates a drop target when a pane with a widget is registered and destroys it on revocation.
 */
#include "gui/gtk/transfer/PGtkDragManagerImp.h"

#include "gui/gtk/PGtkPaneImp.h"
#include "gui/gtk/transfer/PGtkDropTarget.h"

PGtkDragManagerImp::PGtkDragManagerImp(NimUIDragManager* manager) : NimUIDragManagerImp(manager) {}

PGtkDragManagerImp::~PGtkDragManagerImp() = default;

void PGtkDragManagerImp::RegisterPane(NimUIPane* pane) {
  if (pane == nullptr || IsRegistered(pane)) return;
  PGtkPaneImp* imp = PGtkPaneImp::FromPane(pane);
  GtkWidget* widget = imp != nullptr ? imp->GetWidget() : nullptr;
  if (widget == nullptr) return;
  mTargets[pane] = std::make_unique<PGtkDropTarget>(pane, widget);
}

void PGtkDragManagerImp::RevokePane(NimUIPane* pane) {
  if (pane == nullptr) return;
  // Destroying the PGtkDropTarget disconnects its signal handlers and cancels a pending leave; a
  // pane that was not registered is ignored.
  mTargets.erase(pane);
}
