#pragma once

#include <gtk/gtk.h>

// The native container of a pane: a fixed-position container with a window of its own (so that it
// receives input and can be focused) that gives every child exactly the rectangle the framework
// placed it at. Panes keep their geometry themselves; a child's own minimum size must not grow
// it, and the box asks nothing of its own size from its children.
GtkWidget* PGtkPaneBoxNew();
bool PGtkIsPaneBox(GtkWidget* widget);
// Places a child at a rectangle of the box's coordinates (added when it is not a child yet).
void PGtkPaneBoxPlace(GtkWidget* box, GtkWidget* child, int x, int y, int width, int height);
