/*
 * Makes a new GTK list header for the given pane.
 */
#include "gui/gtk/controls/PGtkViewImpFactory.h"

#include "gui/gtk/controls/PGtkPaneListHeaderImp.h"

NimUIPaneImp* PGtkViewImpFactory::CreateListHeaderImp(NimUIPane* pane) { return new PGtkPaneListHeaderImp(pane); }
