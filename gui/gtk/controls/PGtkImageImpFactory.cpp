/*
 * Answers each request for an image button with a new native one.
 */
#include "gui/gtk/controls/PGtkImageImpFactory.h"

#include "gui/gtk/controls/PGtkPaneImageButtonImp.h"

NimUIPaneImp* PGtkImageImpFactory::CreateImageButtonImp(NimUIPane* pane) { return new PGtkPaneImageButtonImp(pane); }
