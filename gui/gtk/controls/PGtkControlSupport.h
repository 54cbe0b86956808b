#pragma once

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "gui/core/NimUIGeometry.h"

class NimUIPane;

// Small shared steps of the native controls.
namespace PGtkControlSupport {
// The control's natural size as {0, 0, height, width}.
NimUIRect NaturalRect(GtkWidget* widget);
// Reports a hit (item 0) to the pane.
void ReportHit(NimUIPane* pane, uint32_t modifiers = 0);
// A label's attributes with the weight set (0 normal, 1 bold), other attributes kept.
PangoAttrList* WeightAttributes(PangoAttrList* current, int32_t weight);
// Takes the theme's padding and minimum size off a small button (an arrow, a field's icon
// button), so that it fits the few pixels its control gives it.
void MakeCompact(GtkWidget* button);
// The widget's children, a composite widget's inner parts included (a button's box and label, a
// column title's arrow); none for a widget that holds none.
std::vector<GtkWidget*> Children(GtkWidget* widget);
}  // namespace PGtkControlSupport
