/*
 * Makes a window's root pane from a new pane box, provided the window already has its GTK window.
 */
#include "gui/gtk/PGtkPaneWindowPaneImp.h"

#include "gui/gtk/PGtkPaneBox.h"
#include "gui/gtk/PGtkWindowImp.h"

PGtkPaneWindowPaneImp::PGtkPaneWindowPaneImp(NimUIPane* pane) : PGtkPaneContainingImp(pane) {}

void PGtkPaneWindowPaneImp::Create(NimUIPane*, const NimUIRect&) {}

void PGtkPaneWindowPaneImp::Create(NimUIWindow* window, const NimUIRect& rect) {
  PGtkWindowImp* windowImp = PGtkWindowImp::FromWindow(window);
  if (windowImp == nullptr || windowImp->GetGtkWindow() == nullptr) return;
  if (!AdoptWidget(PGtkPaneBoxNew(), nullptr, rect)) return;
  SetCaptureMouse(true);
  // GetWidget only returns the box once AdoptWidget has taken it, so this comes last.
  windowImp->SetContentWidget(GetWidget());
}
