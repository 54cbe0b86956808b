#pragma once

#include <gtk/gtk.h>

// What assistive technologies read of a pane the framework draws itself (a pane box): the role,
// name and states GTK's own widgets of the same kind give. A list or tree view's rows part is a
// table (several columns), a list, or a tree (rows that open); its row panes are rows, selectable
// and selected as the view shows them, named by the text of their cells; a tree's cells are table
// cells. A name set for the pane comes first. Every other pane box is a panel that only groups.
GType PGtkPaneAccessibleGetType();

class NimUIPane;

// The words the pane shows changed. Where they are part of a list's or tree's row, the row and
// its cell tell assistive technologies that their names changed and the list that what it shows
// did, as GTK's own tree view tells of a changed row: a screen reader that follows the list hears
// a row move on. They tell it once the change is whole (every cell the rebuild refilled), and
// only where a name was read before: nobody else knows the old one.
void PGtkPaneAccessibleTextChanged(NimUIPane* pane);

// A drop-down choice (a combo box on the model) that says it holds the keyboard while the button
// inside it does: GTK's own combo box keeps that button out of what assistive technologies see,
// and with it the focus.
GtkWidget* PGtkChoiceBoxNew(GtkTreeModel* model);

// A link (the framework's hyperlink pane): an event box around the label of its text, which
// takes the keyboard and shows a focus ring while it holds it. Assistive technologies read it as
// GTK's own link button: the role link, named by its text, focusable and focused as it is, with
// one action, "click", that activates it as a click does. Activating the widget emits its
// "activate" signal, which the pane's imp answers.
GtkWidget* PGtkLinkBoxNew();
